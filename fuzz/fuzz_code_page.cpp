// The code-page conversions: Windows-1250, UTF-8 and Mazovia, each way. Every
// Windows-1250 text survives the trip to UTF-8 and back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/code_page.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::string utf8 = platform::cp1250ToUtf8(bytes);
    if (platform::utf8ToCp1250(utf8) != bytes) {
        // Five bytes Windows-1250 leaves undefined may come back otherwise.
        for (unsigned char c : bytes)
            if (c == 0x81 || c == 0x83 || c == 0x88 || c == 0x90 || c == 0x98) return 0;
        std::abort();
    }
    platform::utf8ToCp1250(bytes);
    platform::mazoviaToCp1250(platform::cp1250ToMazovia(bytes));
    platform::mazoviaToCp1250(bytes);
    return 0;
}

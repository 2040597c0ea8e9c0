#include "ui/application_title.h"

#include <errno.h>  // program_invocation_short_name (glibc)

#include "platform/code_page.h"

namespace ui {

std::string applicationTitle() {
    const char* name = program_invocation_short_name;
    if (name == nullptr || *name == '\0') return "ledgix";
    // File names are UTF-8 here; captions travel as Windows-1250.
    return platform::utf8ToCp1250(name);
}

}  // namespace ui

// The printer's code page: Mazovia bytes of the Polish letters to UTF-8, for
// what the emulator prints on its paper. Kept separate from the platform's
// table on purpose, so that a wrong byte in either is caught by the other.
#pragma once

#include <string>
#include <string_view>

namespace emulator {

// Printable ASCII passes unchanged, the eighteen Polish letters become their
// UTF-8 form, every other byte (control bytes, other upper-half bytes) '?'.
std::string mazoviaToUtf8(std::string_view bytes);

}  // namespace emulator

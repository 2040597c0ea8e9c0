// Standard error for the console backend and the facade's notes. Each block
// goes out in one write(), so lines from several libraries or processes
// sharing the descriptor do not interleave.
#pragma once

#include <string_view>

namespace ui {

void writeToStderr(std::string_view utf8);

}  // namespace ui

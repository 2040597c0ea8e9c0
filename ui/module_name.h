// The name this library shows itself under in the UI log and on the console
// ("ledgix", "sodrin", "kavrel"); set once by setModuleName (ui.h). Each
// library carries its own copy, hence its own name.
#pragma once

#include <string>

namespace ui {

// The name given to setModuleName, else the application's title.
std::string moduleName();

}  // namespace ui

// The application's title: what Windows shows as the program's own name (the
// caption of plain message boxes and of custom-kind dialogs).
#pragma once

#include <string>

namespace ui {

// The running program's file name without directory, in Windows-1250.
std::string applicationTitle();

}  // namespace ui

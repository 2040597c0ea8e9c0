// TfrmOpcje: lists the sections of ledgix.ini and makes one of them the
// active printer without testing it (dfOpcjeDrukarek).
#pragma once

#include <filesystem>

#include "ui/form.h"

namespace ledgix::forms {

ui::FormDescription activePrinterForm();
// Shows the form modally on the configuration file; returns its modal result.
int showActivePrinterForm(const std::filesystem::path& configFile);

}  // namespace ledgix::forms

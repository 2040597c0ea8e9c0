// The manager's forms, opened through the UI facade by name.
#pragma once

namespace ledgix::forms {

// Names of the manager's forms.
inline constexpr const char* kConfiguration = "TfrmLedgixKonfig";
inline constexpr const char* kActivePrinter = "TfrmOpcje";
inline constexpr const char* kPeriodicReport = "TfrmRaportFiskalnyOkresowy";

}  // namespace ledgix::forms

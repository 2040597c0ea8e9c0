#include "driver/printer_status_check.h"

#include "driver/driver_object.h"
#include "platform/cp1250_literal.h"
#include "ui/ui.h"

using namespace platform::literals;

namespace driver {

std::string statusCheckLine(const EnqStatus& status) {
    std::string line;
    if (!status.commandOk) line = "Ostatnie polecenie nie zostało wykonane poprawnie.\r"_cp1250;
    if (status.inTransaction) line = "Drukarka jest w trybie transakcji.\r"_cp1250;
    if (!status.transactionOk)
        line = "Ostatnia transakcja nie została sfinalizowana poprawnie\r"_cp1250;
    return line;
}

std::string statusCheckMessage(const std::string& line) {
    return "Błąd drukarki!\r"_cp1250 + line;
}

// When the query itself fails the status bits say nothing; the failure is
// the problem to report (the printer does not answer, the port is closed).
int32_t TDfThermal::CheckPrinterStatus() {
    EnqStatus status;
    std::string line;
    if (QueryEnq(status) == code::kOk)
        line = statusCheckLine(status);
    else
        line = ErrorText(LastError) + "\r";
    if (line.empty()) return code::kOk;
    ui::showMessageDialog(statusCheckMessage(line), ui::MessageKind::Error, ui::OK);
    return kProblemShown;
}

}  // namespace driver

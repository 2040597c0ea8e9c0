/*
 * Builds the status check's message from one ENQ status: each later condition overwrites the line
 * an earlier one set, so an unfinalised transaction wins over an open one, which wins over a
 * failed command.
 */
#include "driver/printer_status_check.h"

#include "platform/cp1250_literal.h"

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

}  // namespace driver

// Calls to the loaded driver that the manager's dialogs make; never exported
// and never sent to a terminal. No driver, or a driver without the entry
// point, gives 200.
#pragma once

#include <cstdint>
#include <string>

namespace ledgix::internal {

// The printer's name; on 200 the name is left unchanged.
int32_t printerName(std::string& name);
// Tax rates in the integer form (drivers of six integer rates).
int32_t taxRatesInteger(int32_t (&rates)[6]);
// Tax rates in the real form (drivers of seven real rates).
int32_t taxRatesReal(double (&rates)[7]);
int32_t periodicReportSummary(int32_t fromYear, int32_t fromMonth, int32_t fromDay, int32_t toYear,
                              int32_t toMonth, int32_t toDay);
int32_t periodicReportDetailed(int32_t fromYear, int32_t fromMonth, int32_t fromDay, int32_t toYear,
                               int32_t toMonth, int32_t toDay);

}  // namespace ledgix::internal

// TfrmRaportFiskalnyOkresowy: asks for a period and a report kind and orders
// the periodic fiscal report from the loaded driver (dfRaportFiskalnyOkresowy
// for a driver without a report dialog of its own).
#pragma once

#include <cstdint>

#include "ui/form.h"

namespace ledgix::forms {

// The pickers show the current month: from its first day to today.
ui::FormDescription periodicReportForm(const ui::CalendarDate& today);
// Shows the form modally; the report's result, 0 when no report was ordered.
int32_t showPeriodicReportForm();

}  // namespace ledgix::forms

// TfrmLedgixKonfig, the printer configuration dialog: port, speed, time-outs,
// error mode and driver; applying a driver's template, testing drivers,
// comparing clocks, reading tax rates, removing the active printer.
#pragma once

#include <string>
#include <vector>

#include "platform/serial_port_list.h"
#include "ui/form.h"

namespace ledgix::forms {

// The driver list, in template order: file name, a no-break space, alignment
// and the description.
const std::vector<std::string>& driverEntries();
// The driver file of an entry: its text before the first no-break space.
std::string driverFileOf(const std::string& entry);

ui::FormDescription configurationForm();

// Shows the dialog modally on the process's configuration. `identified`: the
// configured printer has just been identified (its clock and tax rates can be
// read; applying a template waits for a change).
void showConfigDialog(bool identified);

// What the port list says of a port that did not open: another program holds
// it, or this user may not open it (and what to do); empty for the rest.
std::string portProblemText(const std::string& name, const platform::SerialPortProbe& probe);

// The rates of the tax-rate button's message for rates in
// hundredths of a percent: one line per lettered rate, then the exempt one.
std::string ratesText(const std::vector<double>& hundredths, const std::string& letters);

}  // namespace ledgix::forms

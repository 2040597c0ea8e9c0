// Remote-terminal mode: while a terminal address is set, the forwarded exports
// become remote calls over the process's link to that terminal. The remote
// backend is the manager's table of entry points (manager/entry_table.h)
// filled with those calls.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "manager/entry_table.h"
#include "manager/remote_protocol.h"

namespace ledgix::remote {

// dfUstawIPTerminala: sets the address; a non-empty one starts a new link
// (the link of an earlier address is stopped first), an empty one switches
// remote mode off.
void setTerminalAddress(const std::string& address);
std::string terminalAddress();
bool remoteModeOn();

// Performs a remote call. Returns the result code, or 101 when no reply came,
// or 107 when the reply's result or an output value cannot be read. When the
// reply carries output values they replace the parameters' values.
// `returnsValues`: a call that succeeds must bring its parameters' values.
int32_t call(const std::string& name, std::vector<CallParameter>& params, bool returnsValues);
int32_t call(const std::string& name);

// The forwarded entry points as remote calls: the export's name (the entry
// point's without its underscore), one parameter per argument. Text and
// integer variables are sent and, on 0, take the values that came back; a
// value that is not a number gives 107 and leaves every variable as it was.
// Entry points that are never forwarded stay empty.
const Backend& backend();

// Tells the link to stop (dfZwolnijSterownik); remote mode stays on and
// every later call answers 101 at once.
void stopLink();
// Stops the link and waits for its thread (library unload).
void shutdown();
// Status text of the current link (empty without one).
std::string linkStatus();

}  // namespace ledgix::remote

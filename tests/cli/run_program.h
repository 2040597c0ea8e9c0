// Programs run to their end by the command-line tests (tests/support).
#pragma once

#include "tests/support/child_process.h"

namespace cli_test {

using Outcome = test_support::ProcessResult;
using test_support::runProgram;

}  // namespace cli_test

// The Optimus VIVO printer's error texts beside the shared tables: its own
// texts for 15 and 114, and its numbers 1000 to 1032 and 9999.
#pragma once

#include <span>

#include "contract/records.h"

namespace kavrel {

std::span<const TBlad> vivoErrorTable();

}  // namespace kavrel

// The configuration server's parameter values as the exporter reads them.
#pragma once

#include <cstdint>
#include <string>

#include "exporter/server_plugin.h"

namespace dornval {

// Nothing reads as 0, a number is rounded, a text must hold a decimal whole
// number; anything else throws std::runtime_error.
int32_t valueToInteger(const plugin::Value& value);
// The value as UTF-8 text; nothing reads as "".
std::string valueToText(const plugin::Value& value);

}  // namespace dornval

/*
 * Hands out an environment variable's comma-separated values one per call, writing the rest back
 * into the variable.
 */
#include "ui/scripted_answers.h"

#include <cstdlib>

namespace ui {

std::optional<std::string> takeNextValue(const char* variable) {
    const char* value = std::getenv(variable);
    if (value == nullptr || *value == '\0') return std::nullopt;
    const std::string all(value);  // copied: setenv may replace the storage
    const auto comma = all.find(',');
    // "2,6" returns "2" and leaves "6"; "6" or "6," returns "6" and unsets the variable.
    if (comma == std::string::npos || comma + 1 == all.size())
        unsetenv(variable);
    else
        setenv(variable, all.c_str() + comma + 1, 1);
    return all.substr(0, comma);
}

std::optional<std::string> takeScriptedAnswer() {
    return takeNextValue(kAnswersVariable);
}

}  // namespace ui

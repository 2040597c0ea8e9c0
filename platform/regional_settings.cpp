#include "platform/regional_settings.h"

#include <cstdlib>

namespace platform {
namespace {
RegionalSettings g_settings;
}
const RegionalSettings& regionalSettings() { return g_settings; }
void reloadRegionalSettings() {}
std::string withSystemSeparator(std::string text) { return text; }
bool parseSystemNumber(const std::string& text, double& value) {
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    return end != text.c_str() && *end == '\0';
}
}  // namespace platform

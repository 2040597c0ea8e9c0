// The seven built-in configuration files, one per entry of the driver list of
// the configuration dialog and in that order; each is stored byte for byte as
// the file it becomes (Windows-1250, CR LF).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ledgix {

constexpr int kTemplateCount = 7;

// Resource name of the template at list index 0..6 ("LEDGIX_PEMLO", ...);
// empty for any other index.
std::string_view templateName(int index);
// The whole resource, or nothing when no template has that name.
std::optional<std::string_view> findTemplate(std::string_view resourceName);
// The whole resource as 8-bit text; an unknown name throws std::runtime_error
// with "Błąd podczas odczytu zasobu aplikacji.".
std::string loadTemplate(std::string_view resourceName);

}  // namespace ledgix

// The sequence log "Sekw.txt": one line per logged command, the command's
// frame exactly as it goes to the printer.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace driver {

// The tag cut or padded to 19 characters, "-", the date and time (short date,
// long time; no time at midnight), all trimmed and cut or padded to 40; then
// " ===> |  ", the data byte for byte, CR LF.
std::string sequenceLogLine(std::string_view tag, std::string_view data, double dateTime);

// Appends the line for the current date and time, creating the file when
// missing. False when the file cannot be written.
bool appendSequenceLog(const std::filesystem::path& file, std::string_view tag,
                       std::string_view data);

}  // namespace driver

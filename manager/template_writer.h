// Writing a template: the apply step of the configuration dialog replaces the
// whole configuration file by a template carrying the values chosen.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace ledgix {

// The values entered in the dialog, as entered.
struct TemplateValues {
    std::string portName;  // "COM2"
    std::string baudRate;
    std::string sendTimeout;
    std::string receiveTimeout;
    std::string errorMode;
};

// Lines of a text ended by CR LF, LF or CR; a final line break adds no line.
std::vector<std::string> splitLines(std::string_view text);

// Replaces the first line of the list, in any section, whose part before '='
// equals key (letter case ignored), keeping its place; appends "key=value"
// when no line has the key; an empty value deletes the line instead.
void setListValue(std::vector<std::string>& lines, std::string_view key, std::string_view value);

// The file a template of list index 0..6 becomes with the values set in the
// order port (every "COM" removed), speed, send and receive time-out, mode;
// each line ended by CR LF. Throws std::runtime_error for a bad index.
std::string templateWithValues(int index, const TemplateValues& values);

// Saves templateWithValues over the whole configuration file; everything the
// file held before is lost. Throws std::runtime_error when it cannot be saved
// (the old file then stays whole).
void writeTemplate(int index, const TemplateValues& values,
                   const std::filesystem::path& configFile);

}  // namespace ledgix

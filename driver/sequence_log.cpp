/*
 * Formats one sequence-log line and appends it to the log file, with the time taken at the moment
 * of the append.
 */
#include "driver/sequence_log.h"

#include <fstream>

#include "driver/frame_codec.h"
#include "platform/date_time.h"
#include "platform/regional_settings.h"

namespace driver {

std::string sequenceLogLine(std::string_view tag, std::string_view data, double dateTime) {
    std::string head = fixedField(tag, 19) + "-" + platform::formatShortDateLongTime(dateTime);
    std::string line = fixedField(head, 40);
    line += " ===> |  ";
    line += data;
    line += "\r\n";
    return line;
}

bool appendSequenceLog(const std::filesystem::path& file, std::string_view tag,
                       std::string_view data) {
    std::string line = sequenceLogLine(tag, data, platform::now());
    std::ofstream out(file, std::ios::binary | std::ios::app);
    if (!out) return false;
    out.write(line.data(), static_cast<std::streamsize>(line.size()));
    out.close();
    // Closing flushes the buffer, so a failed write or flush also shows up here as false.
    return !out.fail();
}

}  // namespace driver

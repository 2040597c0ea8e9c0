/*
 * Tests the log: LogBuffer either stamps a line with the time its clock callback returns or
 * indents it to the same column, and appendLinesToFile writes each line with a CRLF ending,
 * appending or overwriting.
 */
#include <gtest/gtest.h>

#include "exporter/log_buffer.h"
#include "platform/date_time.h"
#include "test_support.h"

namespace dornval {
namespace {

namespace fs = std::filesystem;

TEST(ExporterLogBuffer, StampedAndPlainLinesStartTheirTextInTheSameColumn) {
    // The 640 milliseconds never reach the text, because the stamp stops at seconds.
    platform::CivilDateTime at{2024, 3, 5, 14, 7, 9, 640};
    LogBuffer log([&] { return platform::encodeDateTime(at); });
    log.addLine("tekst", true);
    log.addLine("dalej", false);
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_EQ(log.lines()[0], "2024.03.05 14:07:09  tekst");
    // The 19-character stamp plus two spaces makes 21, which is the indent of a plain line.
    EXPECT_EQ(log.lines()[1], std::string(21, ' ') + "dalej");
    log.clear();
    EXPECT_TRUE(log.lines().empty());
}

TEST(ExporterLogFile, AppendsCrLfLinesAndNeverTruncates) {
    test::TempDir dir;
    fs::path file = dir / "log.txt";
    appendLinesToFile({"a", "\xB1\xEA"}, file, true);
    appendLinesToFile({"b"}, file, true);
    appendLinesToFile({}, file, true);
    EXPECT_EQ(test::readFile(file), "a\r\n\xB1\xEA\r\nb\r\n");
    appendLinesToFile({"c"}, file, false);
    EXPECT_EQ(test::readFile(file), "c\r\n");
    EXPECT_THROW(appendLinesToFile({"x"}, dir / "brak" / "log.txt", true), std::runtime_error);
}

}  // namespace
}  // namespace dornval

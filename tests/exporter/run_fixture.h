// A program directory with serwery.ini, a script for the test servers and a
// trace of their calls, and runs of the exporter's main routine in it at a
// fixed moment (2024.05.06 10:20:30).
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "exporter/main_routine.h"
#include "test_support.h"

namespace dornval::test {

constexpr const char* kStamp = "2024.05.06 10:20:30  ";
// A plain log line's indent.
inline std::string plain(const std::string& text) {
    return std::string(21, ' ') + text;
}
inline std::string stamped(const std::string& text) {
    return kStamp + text;
}

class ExporterRun : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    fs::path ini() const { return dir_ / "serwery.ini"; }
    fs::path logFile() const { return dir_ / "Eksport_Marvento_Auto.log"; }
    std::string work(const std::string& name) const { return (dir_ / name).string() + "/"; }

    // serwery.ini: the mail section (SerwerPocztowy = `mailServer`) and the
    // given server sections.
    void writeIni(const std::vector<std::string>& serverLines,
                  const std::string& mailServer = "127.0.0.1:1",
                  const std::vector<std::string>& extraMailLines = {});
    // A server section with every task switched on and the export state given;
    // `extra` ("Key=value") replaces the line of its key or is added.
    std::vector<std::string> serverSection(const std::string& name, const std::string& serwer,
                                           const std::string& baza,
                                           const std::string& zamknietyMiesiac = "",
                                           const std::string& extra = "") const;
    // The test servers' script (UTF-8 lines; section [*] first).
    void writeScript(const std::vector<std::string>& lines);

    // Runs the main routine; stdout and stderr are kept in out_ and err_.
    void run(const std::vector<std::string>& arguments);

    std::vector<std::string> logLines() const { return readLines(logFile()); }
    std::vector<std::string> traceLines() const;
    std::vector<std::string> outLines() const;
    bool traced(const std::string& line) const;

    TempDir dir_;
    SmtpOptions smtp_;
    std::ostringstream out_, err_;
};

}  // namespace dornval::test

// LEDGIX_TRACE=<file>: port bytes, export and entry-point calls with their
// arguments' kinds and results, exceptions caught at the boundary.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

#include "manager/dispatch.h"
#include "tests/manager/sodrin_fixture.h"
#include "tests/support/child_process.h"

namespace {

using ledgix_test::binDir;
using ledgix_test::Emulator;
using ledgix_test::readFile;
using ledgix_test::TempDir;
using ledgix_test::writeFile;

// This process traces into a file of its own, switched on before anything in
// it asks whether tracing is on.
const std::filesystem::path& processTrace() {
    static const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("ledgix-trace-test-" + std::to_string(getpid()));
    return path;
}
const bool traceSwitchedOn = [] {
    std::filesystem::remove(processTrace());
    return setenv("LEDGIX_TRACE", processTrace().c_str(), 1) == 0;
}();

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return lines;
}

bool hasLineEndingWith(const std::vector<std::string>& lines, const std::string& tail) {
    for (const auto& line : lines)
        if (line.ends_with(tail)) return true;
    return false;
}

// The trace of one ledgix-cli command against the emulator.
class ManagerTraceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        emulator.exportAsPort(ledgix_test::kEmulatorPort);
        std::filesystem::create_symlink(binDir() + "/sodrin.so", dir / "sodrin.so");
        writeFile(dir / "ledgix.ini", ledgix_test::sodrinConfig(dir.dir()));
    }
    std::vector<std::string> traceOf(std::vector<std::string> command) {
        const auto trace = dir / "trace.txt";
        command.insert(command.begin(), {binDir() + "/ledgix-cli", "--dir", dir.dir(), "--library",
                                         binDir() + "/ledgix.so"});
        auto run = test_support::runProgram(
            command, {"LEDGIX_TRACE=" + trace.string(), "LEDGIX_UI=console"});
        EXPECT_EQ(run.exitCode, 0) << run.err;
        return linesOf(readFile(trace));
    }

    Emulator emulator;
    TempDir dir;
};

TEST_F(ManagerTraceTest, ExportsEntryPointsAndPortBytesOfACommand) {
    const std::vector<std::string> lines = traceOf({"clock"});
    ASSERT_FALSE(lines.empty());
    // Every line: local time to the microsecond, the thread, then what happened.
    const std::regex stamped(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{6} \[\d+\] .+)");
    for (const auto& line : lines) EXPECT_TRUE(std::regex_match(line, stamped)) << line;
    const std::vector<std::string> expected = {
        "] _dfInicjujPort() = 0",
        "] entry _dfPobierzDate",
        "] entry _dfPobierzDate(int variable, int variable, int variable) = 0",
        "] _dfPobierzDate(int variable, int variable, int variable) = 0",
        "] dfPobierzDate(int variable, int variable, int variable) = 0",
        "] dfPobierzCzas(int variable, int variable) = 0",
    };
    for (const auto& tail : expected) EXPECT_TRUE(hasLineEndingWith(lines, tail)) << tail;
    // The directory's length depends on the scratch directory; the bytes go
    // both ways in hex: the clock query as a frame that begins with ESC P.
    for (const char* pattern :
         {R"(.*\] dfZaladujSterownik\(text of \d+ bytes\) = 0)",
          R"(.*\] _dfUstawBiezKatalogSterownika\(text of \d+ bytes\) = 0)",
          R"(.* write COM7: 1B 50( [0-9A-F]{2})+)", R"(.* read COM7:( [0-9A-F]{2})+)"}) {
        const std::regex wanted(pattern);
        bool seen = false;
        for (const auto& line : lines) seen = seen || std::regex_match(line, wanted);
        EXPECT_TRUE(seen) << pattern;
    }
}

TEST_F(ManagerTraceTest, TheReceiptDocumentsExportsAndTheReceiptsEntryPoint) {
    const std::vector<std::string> lines =
        traceOf({"receipt", std::string(LEDGIX_SOURCE_DIR) + "/tools/cli/sample-receipt.ini",
                 "--date", "2024-05-03"});
    // 3 May 2024 is day 45415 after 30 December 1899; the date is not checked.
    for (const char* tail :
         {"] dfUtworzDokument()", "] dfWczytajDokument(document, string) = 0",
          "] _dfDrukujParagon(document) = 0", "] dfDrukujParagon(document, real 45415, int 0) = 0",
          "] dfZwolnijDokument(document)"})
        EXPECT_TRUE(hasLineEndingWith(lines, tail)) << tail;
}

TEST(ManagerTraceGuardTest, ExceptionCaughtByTheGuardAndTheResultItGives) {
    ASSERT_TRUE(traceSwitchedOn);
    int32_t hour = 0;
    int32_t rc = ledgix::guarded(
        "dfTestowy", []() -> int32_t { throw std::runtime_error("no such thing"); }, &hour,
        int32_t{5}, static_cast<DfText*>(nullptr));
    EXPECT_EQ(rc, 104);
    const std::vector<std::string> lines = linesOf(readFile(processTrace()));
    EXPECT_TRUE(hasLineEndingWith(lines, "] exception in dfTestowy: no such thing"));
    EXPECT_TRUE(
        hasLineEndingWith(lines, "] dfTestowy(int variable, int 5, text variable NULL) = 104"));
    std::filesystem::remove(processTrace());
}

}  // namespace

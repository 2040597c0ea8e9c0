// ledgix-cli ports, detect and health against the printer emulator.
#include <fcntl.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/serial_port.h"
#include "tests/cli/run_program.h"
#include "tests/manager/test_support.h"
#include "tests/support/emulator_harness.h"

namespace cli_test {
namespace {

using ledgix_test::Emulator;
using ledgix_test::EmulatorOptions;

class DiagnosticsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // These variables are set in the test process before any program is started, and the
        // serial port list file is given a path that cannot exist.
        setenv("LEDGIX_SERIAL_PORTS_FILE", "/nonexistent/serial-ports.conf", 1);
        setenv("LEDGIX_UI", "console", 1);
    }
    // Puts the binary and "--dir <scratch directory>" in front of the arguments, so every run
    // reads and writes ledgix.ini in this test's own directory; {"ports"} becomes
    // {"<bin>/ledgix-cli", "--dir", <dir>, "ports"}.
    Outcome cli(std::vector<std::string> args) {
        args.insert(args.begin(), {ledgix_test::binDir() + "/ledgix-cli", "--dir", dir.dir()});
        return runProgram(args);
    }
    // gtest builds a new fixture object for each test, so no test sees a directory, or a
    // ledgix.ini, that another test left behind.
    ledgix_test::TempDir dir;
};

TEST_F(DiagnosticsTest, PortsShowsEachPortItsDeviceAndWhetherItOpens) {
    Emulator emu;
    // Port number 7 is the one the expected output names, both as "COM7" and as "Nr portu=7".
    emu.exportAsPort(7);
    Outcome free = cli({"ports"});
    EXPECT_EQ(free.exitCode, 0);
    EXPECT_NE(free.out.find("COM7  " + emu.device() + "  open: yes\n"), std::string::npos)
        << free.out;
    // Held by a program (this test) as the drivers hold it: exclusively.
    platform::SerialPort held;
    held.setPortName("COM7");
    // The port stays open for the rest of the test, so the second "ports" run must report it as
    // busy and name this test's own process id as the holder.
    held.open();
    Outcome busy = cli({"ports"});
    EXPECT_NE(
        busy.out.find("COM7  " + emu.device() + "  open: in use by " + std::to_string(getpid())),
        std::string::npos)
        << busy.out;
}

TEST_F(DiagnosticsTest, DetectFindsThePrinterAndWritesItsConfiguration) {
    // Each case gives the emulator's model, the printer name that detect must print, and the
    // driver file that its printed configuration must name.
    const struct {
        const char* model;
        const char* name;
        const char* file;
    } cases[] = {
        {"thermal", "POSNET THERMAL", "sodrin.dll"},
        {"vivo", "OPTIMUS VIVO", "kavrel.dll"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.model);
        // Each case gets a new emulator, which is exported as COM7 in turn.
        Emulator emu(EmulatorOptions{.model = c.model});
        emu.exportAsPort(7);
        Outcome found = cli({"detect"});
        EXPECT_EQ(found.exitCode, 0) << found.out << found.err;
        EXPECT_NE(found.out.find("COM7 (" + emu.device() + "): " + c.name), std::string::npos)
            << found.out;
        EXPECT_NE(found.out.find(std::string("[") + c.name + "]\nNr portu=7\n"), std::string::npos)
            << found.out;
        EXPECT_NE(found.out.find(std::string("Plik sterownika=") + c.file), std::string::npos);
        // The configuration it prints is one the health check (and the
        // drivers) can use as it stands.
        ledgix_test::writeFile(dir / "ledgix.ini", found.out.substr(found.out.find("[Aktywna")));
        Outcome health = cli({"health"});
        EXPECT_EQ(health.exitCode, 0) << health.out << health.err;
        // rfind(prefix, 0) == 0 tests for a prefix only, because the clock offset that follows
        // depends on the moment the test runs.
        EXPECT_EQ(health.out.rfind("OK: answering yes; fiscal yes; paper ok; transaction none; "
                                   "clock offset ",
                                   0),
                  0u)
            << health.out;
    }
}

TEST_F(DiagnosticsTest, DetectWithoutAPrinterSaysSo) {
    // With the "silent" fault the emulator answers nothing, so detect must report the port, print
    // "no printer found" and exit with 1.
    Emulator emu(EmulatorOptions{.faults = {"silent"}});
    emu.exportAsPort(7);
    Outcome none = cli({"detect"});
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_NE(none.out.find("COM7 (" + emu.device() + "): no printer answers"), std::string::npos)
        << none.out;
    EXPECT_NE(none.out.find("no printer found"), std::string::npos);
}

TEST_F(DiagnosticsTest, HealthLineAndExitStatusForMonitoring) {
    // Uses CRLF line ends and the same sections and keys that detect prints, here for the thermal
    // model on port 7.
    const std::string config =
        "[Aktywna drukarka]\r\nNazwa=POSNET THERMAL\r\nPlik sterownika=sodrin.dll\r\n"
        "[POSNET THERMAL]\r\nNr portu=7\r\nSzybkosc transmisji=9600\r\nTime out wysylania=2\r\n"
        "Time out odbierania=2\r\nTryb obslugi bledow=1\r\n";
    // Each case gives the emulator's options, the exit code and the start of the single line
    // printed; the codes run OK 0, WARNING 1, CRITICAL 2 and UNKNOWN 3.
    const struct {
        EmulatorOptions emulator;
        int exitCode;
        const char* line;
    } cases[] = {
        {{}, 0, "OK: answering yes; fiscal yes; paper ok; transaction none; clock offset "},
        {{.faults = {"paper-out"}}, 2, "CRITICAL: answering yes; fiscal yes; paper out;"},
        {{.clock = "2020-01-01 12:00:00"},
         1,
         "WARNING: answering yes; fiscal yes; paper ok; "
         "transaction none; clock offset -"},
        {{.faults = {"silent"}}, 2, "CRITICAL: printer not answering on COM7"},
        {{.faults = {"offline"}}, 2, "CRITICAL: answering off-line;"},
    };
    // The file is written once, before the loop, and every case reads the same configuration.
    ledgix_test::writeFile(dir / "ledgix.ini", config);
    for (const auto& c : cases) {
        Emulator emu(c.emulator);
        emu.exportAsPort(7);
        Outcome health = cli({"health"});
        // Placed after the run, so that any failure in this case shows the program's whole output
        // and error text.
        SCOPED_TRACE(health.out + health.err);
        EXPECT_EQ(health.exitCode, c.exitCode);
        EXPECT_EQ(health.out.rfind(c.line, 0), 0u);
        // The only newline must be the last character, so monitoring reads exactly one line.
        EXPECT_EQ(health.out.find('\n'), health.out.size() - 1);  // one line
    }
    // An empty configuration names no active printer, which is reported as UNKNOWN with exit 3.
    ledgix_test::writeFile(dir / "ledgix.ini", "");
    Outcome unknown = cli({"health"});
    EXPECT_EQ(unknown.exitCode, 3);
    EXPECT_EQ(unknown.out.rfind("UNKNOWN: no active printer in ", 0), 0u) << unknown.out;
}

}  // namespace
}  // namespace cli_test

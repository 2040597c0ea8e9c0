// Start-up, settings, the sequence log, and unloading with the port open.
#include <dlfcn.h>
#include <fcntl.h>  // run_program.h opens files

#include "platform/serial_port.h"
#include "tests/cli/run_program.h"
#include "tests/kavrel/kavrel_fixture.h"

namespace kavreltest {
namespace {

TEST_F(KavrelTest, StartUpChecksThePrinterAndLogsEveryExchangeWithItsReply) {
    ASSERT_EQ(lib->_dfInicjujPort(), 0);
    expectReceived(kDle + checked("1#e") + kEnq);
    // The error-mode frame goes with Send alone: not logged, and no tag of its own.
    using Entry = std::pair<std::string, std::string>;
    EXPECT_EQ(logEntries(), (std::vector<Entry>{{"wyslijOdbierz", kDle},
                                                {"odpowiedz", "\x74"},
                                                {"wyslijOdbierz", kEnq},
                                                {"odpowiedz", "\x6D"}}));
    EXPECT_EQ(sequenceLog().substr(0, 20), "wyslijOdbierz      -");
}

TEST_F(KavrelTest, ATimedOutExchangeLogsAnEmptyReply) {
    start();
    emu->fault("silent");
    int32_t year = 0;
    EXPECT_EQ(lib->_dfPobierzDate(&year, nullptr, nullptr), 101);
    const auto entries = logEntries();
    ASSERT_GE(entries.size(), 2u);
    EXPECT_EQ(entries[entries.size() - 2],
              std::make_pair(std::string("wyslijOdbierz"), checked("#c")));
    EXPECT_EQ(entries.back(), std::make_pair(std::string("odpowiedz"), std::string()));
}

class KavrelDefaults : public KavrelTest {
  protected:
    // Only the other printer's section: every value is the VIVO's default.
    KavrelDefaults() { setup.ini = "[POSNET THERMAL]\r\nNr portu=7\r\n"; }
};

TEST_F(KavrelDefaults, WithoutItsSectionTheDriverUsesCom1) {
    emu->exportAsPort(1);
    ASSERT_EQ(lib->_dfInicjujPort(), 0);
    expectReceived(kDle + checked("1#e") + kEnq);
    EXPECT_EQ(sequenceLog(), "");  // "to_file" defaults to 0
}

class KavrelMissingIni : public KavrelTest {
  protected:
    KavrelMissingIni() { setup.ini.clear(); }
};

TEST_F(KavrelMissingIni, TheInitFailureNamesKavrel) {
    EXPECT_EQ(lib->_dfInicjujPort(), -1);
    EXPECT_NE(uiLog().find("[kavrel.dll] Nie mo\u017cna zainicjowa\u0107 obiektu."),
              std::string::npos);
}

TEST_F(KavrelTest, WithoutADriverObject) {
    platform::text::Holder name;
    lib->_dfZwrocNazweDrukarki(name.out());
    EXPECT_EQ(name.view(), "OPTIMUS VIVO");
    EXPECT_EQ(_dfSprawdzStatusyDrukarki(), 105);  // as every printer entry point
    EXPECT_EQ(lib->_dfRaportDobowy(), 105);
    // No display: these do nothing and answer 0 in any state.
    platform::text::Holder text("Witamy");
    EXPECT_EQ(lib->_dfWyswietlNapisNaWyswietlaczu(text.get()), 0);
    EXPECT_EQ(lib->_dfWyswietlKwoteNaWyswietlaczu(12.5), 0);
    emu->sync();
    EXPECT_EQ(emu->received(), "");
    EXPECT_EQ(uiLog(), "");
}

TEST_F(KavrelTest, TheNameAfterClosing) {
    start();
    lib->_dfZamknijPort();
    platform::text::Holder name;
    lib->_dfZwrocNazweDrukarki(name.out());
    EXPECT_EQ(name.view(), "OPTIMUS VIVO");
}

// The unload leaves an open port open. The library stays mapped (it is linked
// resident), so the port's receive thread, which runs the library's code,
// cannot crash the host; loading the library again finds the same driver
// object on the same open port.
TEST_F(KavrelTest, UnloadingWithThePortOpenKeepsThePortAndTheLibrary) {
    ASSERT_EQ(lib->_dfInicjujPort(), 0);
    emu->sync();
    platform::SerialPort other;
    other.setPortName("COM7");
    // A reply that comes after its exchange gave up, and after the unload.
    emu->fault("delay 2500");  // the receive time-out is 2 s
    int32_t year = 0;
    EXPECT_EQ(lib->_dfPobierzDate(&year, nullptr, nullptr), 101);
    lib->unload();
    EXPECT_THROW(other.open(), platform::SerialPortError);  // still held
    const std::string path = std::string(LEDGIX_BIN_DIR) + "/kavrel.so";
    void* resident = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    EXPECT_NE(resident, nullptr);
    if (resident != nullptr) dlclose(resident);
    // The late reply reaches the receive thread while the host holds no handle.
    ASSERT_TRUE(emu->waitFor([&] { return emu->sent().find("\x1BP1#C") != std::string::npos; }));
    emu->clearFaults();

    lib = std::make_unique<sodrintest::Sodrin>("kavrel.so");
    year = 0;
    EXPECT_EQ(lib->_dfPobierzDate(&year, nullptr, nullptr), 0);  // no _dfInicjujPort
    EXPECT_EQ(year, 24);
    lib->_dfZamknijPort();
    EXPECT_NO_THROW(other.open());
    other.close();
}

// A host may end with the port open: at process end the port is closed
// before the library's state goes, and the device is free again.
TEST_F(KavrelTest, AHostEndsCleanlyWithThePortOpen) {
    const cli_test::Outcome outcome =
        cli_test::runProgram({std::string(LEDGIX_BIN_DIR) + "/kavrel_exit_host",
                              std::string(LEDGIX_BIN_DIR) + "/kavrel.so", dir().string() + "/"});
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
    EXPECT_EQ(outcome.out, "port left open\n");
    expectReceived(kDle + checked("1#e") + kEnq);
    platform::SerialPort other;
    other.setPortName("COM7");
    EXPECT_NO_THROW(other.open());
    other.close();
}

}  // namespace
}  // namespace kavreltest

// Start-up, settings, closing and unloading.
#include "platform/serial_port.h"
#include "sodrin_fixture.h"

namespace sodrintest {
namespace {

// The fixture INI names no error mode, so mode 1 is sent, framed between DLE and ENQ, and the
// emulator records it.
TEST_F(SodrinTest, StartUpChecksThePrinterAndSendsTheErrorMode) {
    ASSERT_EQ(lib->_dfInicjujPort(), 0);
    expectReceived(kDle + checked("1#e") + kEnq);
    EXPECT_EQ(emu->command("error-mode"), "1");
}

class SodrinConfiguredErrorMode : public SodrinTest {
  protected:
    // The setup is changed in the constructor so SetUp writes this INI instead of the fixture's.
    SodrinConfiguredErrorMode() {
        setup.ini = "[POSNET THERMAL]\r\nNr portu=263\r\nTryb obslugi bledow=3\r\n";
    }
};

TEST_F(SodrinConfiguredErrorMode, ThePortNumberIsCutTo8BitsAndTheModeSentAsConfigured) {
    // 263 is 256 + 7, and its low 8 bits are 7, so the driver opens COM7 and sends mode 3 as
    // configured.
    ASSERT_EQ(lib->_dfInicjujPort(), 0);  // 263 is COM7
    expectReceived(kDle + checked("3#e") + kEnq);
}

// The second start reads the INI again and repeats the whole start-up sequence on the port already
// open, with result 0.
TEST_F(SodrinTest, ASecondStartReadsTheSettingsAgainOnTheOpenPort) {
    ASSERT_EQ(lib->_dfInicjujPort(), 0);
    ASSERT_EQ(lib->_dfInicjujPort(), 0);
    expectReceived(kDle + checked("1#e") + kEnq + kDle + checked("1#e") + kEnq);
}

// Without _dfInicjujPort there is no driver object: these calls return 105 and leave their output
// untouched, as year keeps 77.
TEST_F(SodrinTest, WithoutADriverObjectNothingIsSent) {
    int32_t year = 77;
    EXPECT_EQ(lib->_dfPobierzDate(&year, nullptr, nullptr), 105);
    EXPECT_EQ(year, 77);
    EXPECT_EQ(lib->_dfRaportDobowy(), 105);
    EXPECT_EQ(lib->_dfNumerStanowiska(nullptr), 105);
    EXPECT_EQ(lib->_dfSTAN_DRUKARKI(nullptr), 105);
    // These answer without one.
    EXPECT_EQ(lib->_dfPonowDrukowanieDokumentu(), 0);
    EXPECT_EQ(lib->_dfDrukujTowaryZablokowane(), 0);
    EXPECT_EQ(lib->_dfWyswietlZegarNaWyswietlaczu(), 0);
    EXPECT_EQ(lib->_dfPrzestawCzas(5), 0);
    EXPECT_EQ(lib->_dfRaportyOkresoweDialog(), 0);
    // The printer name is returned without a driver object.
    platform::text::Holder name;
    lib->_dfZwrocNazweDrukarki(name.out());
    EXPECT_EQ(name.view(), "POSNET THERMAL");
    // Closing twice with no port open is allowed and sends nothing.
    lib->_dfZamknijPort();
    lib->_dfZamknijPort();
    emu->sync();
    EXPECT_EQ(emu->received(), "");
    // _dfRaportyOkresoweDialog shows its form through the UI, which writes TfrmRaporty to the UI
    // log.
    EXPECT_NE(uiLog().find("\"form\": \"TfrmRaporty\""), std::string::npos);
}

// After a start these calls return 0 and send nothing; _dfSTAN_DRUKARKI leaves the text it was
// given as it was.
TEST_F(SodrinTest, ZeroAnswersWithADriverObject) {
    start();
    EXPECT_EQ(lib->_dfNumerStanowiska(nullptr), 0);
    EXPECT_EQ(lib->_dfKodObslugujacego(nullptr), 0);
    EXPECT_EQ(lib->_dfWyswietlacz(1, nullptr, 2), 0);
    platform::text::Holder unused("x");
    EXPECT_EQ(lib->_dfSTAN_DRUKARKI(unused.out()), 0);
    EXPECT_EQ(unused.view(), "x");
    EXPECT_EQ(lib->_dfOpcje(), 0);
    EXPECT_NE(uiLog().find("\"form\": \"TfrmThermal_Opcje\""), std::string::npos);
    emu->sync();
    EXPECT_EQ(emu->received(), "");
}

class SodrinMissingIni : public SodrinTest {
  protected:
    SodrinMissingIni() { setup.ini.clear(); }
};

// Without the INI the start fails with -1 and two UI messages, and later calls still find no
// driver object (105).
TEST_F(SodrinMissingIni, StartFailsWithMinusOneAndLeavesNoDriverObject) {
    EXPECT_EQ(lib->_dfInicjujPort(), -1);
    const std::string log = uiLog();
    EXPECT_NE(log.find("Brak pliku konfiguracyjnego w podanej \u015bcie\u017cce."),
              std::string::npos);
    EXPECT_NE(log.find("[sodrin.dll] Nie mo\u017cna zainicjowa\u0107 obiektu."), std::string::npos);
    EXPECT_EQ(lib->_dfRaportDobowy(), 105);
    emu->sync();
    EXPECT_EQ(emu->received(), "");
}

class SodrinNoPrinter : public SodrinTest {
  protected:
    SodrinNoPrinter() { setup.startEmulator = false; }
    // Set before the base SetUp so that, with no emulator exported, COM7 names a device that does
    // not exist when the library opens it.
    void SetUp() override {
        setenv("LEDGIX_COM7", "/dev/ledgix-no-such-port", 1);
        SodrinTest::SetUp();
    }
    void TearDown() override {
        SodrinTest::TearDown();
        unsetenv("LEDGIX_COM7");
    }
};

// A failed open returns 111; later calls return 105, but _dfPobierzDate now writes -1 to year,
// unlike the case without a driver object.
TEST_F(SodrinNoPrinter, APortThatCannotBeOpenedIs111AndLaterCallsFindItClosed) {
    EXPECT_EQ(lib->_dfInicjujPort(), 111);
    EXPECT_NE(uiLog().find("B\u0142\u0105d podczas inicjowania portu drukarki."),
              std::string::npos);
    int32_t year = 0;
    EXPECT_EQ(lib->_dfPobierzDate(&year, nullptr, nullptr), 105);
    EXPECT_EQ(year, -1);
    EXPECT_EQ(lib->_dfDrukujParagon(nullptr), -400);
}

class SodrinZeroTimeout : public SodrinTest {
  protected:
    SodrinZeroTimeout() {
        setup.ini = "[POSNET THERMAL]\r\nNr portu=7\r\nTime out odbierania=0\r\n";
    }
};

// With a zero receive timeout the first exchange fails: only DLE goes out and the start returns
// 101.
TEST_F(SodrinZeroTimeout, EveryExchangeFailsAtOnceWith101) {
    EXPECT_EQ(lib->_dfInicjujPort(), 101);
    expectReceived(kDle);
}

// While the driver holds COM7 a second open throws; _dfZamknijPort releases it, and so does
// unloading the library without a close.
TEST_F(SodrinTest, ClosingAndUnloadingReleaseThePort) {
    ASSERT_EQ(lib->_dfInicjujPort(), 0);
    platform::SerialPort other;
    other.setPortName("COM7");
    EXPECT_THROW(other.open(), platform::SerialPortError);  // held by the driver
    lib->_dfZamknijPort();
    EXPECT_NO_THROW(other.open());
    other.close();

    ASSERT_EQ(lib->_dfInicjujPort(), 0);
    EXPECT_THROW(other.open(), platform::SerialPortError);
    lib->unload();  // no _dfZamknijPort: the unload closes the port
    EXPECT_NO_THROW(other.open());
    other.close();
    // The handle is already cleared by unload, so the destructor's unload does nothing.
    lib.reset();
}

}  // namespace
}  // namespace sodrintest

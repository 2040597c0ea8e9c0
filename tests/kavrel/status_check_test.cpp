// The printer status check (_dfSprawdzStatusyDrukarki): one ENQ query, at
// most one line, the last that applies, in an error message box.
#include "platform/ini_document.h"
#include "tests/kavrel/kavrel_fixture.h"

namespace kavreltest {
namespace {

// The lines as the UI log shows them (UTF-8, CR escaped).
const std::string kCommandFailed = "Ostatnie polecenie nie zosta\u0142o wykonane poprawnie.\\r";
const std::string kInTransaction = "Drukarka jest w trybie transakcji.\\r";
const std::string kTransactionFailed =
    "Ostatnia transakcja nie zosta\u0142a sfinalizowana poprawnie\\r";
const std::string kHead = "\"B\u0142\u0105d drukarki!\\r";

class KavrelStatusCheckTest : public KavrelTest {
  protected:
    // A receipt whose item the printer refuses; when the cancel is refused
    // too the transaction stays open, else it ends as not finalised.
    void leaveReceipt(bool open) {
        emu->fault("refuse $l 18 0 1");
        if (open) emu->fault("refuse $e 21 0 1");
        platform::IniDocument doc;
        doc.load("[NAGLOWEK]\nSUMA=1\n[1]\nTOWAR=A\nVAT_NR=1\nCENA=1\nILOSC=1\nWART=1\n");
        ASSERT_EQ(lib->_dfDrukujParagon(&doc), 18);
        ASSERT_TRUE(emu->waitForReceived(kCan + checked("0$e")));
        emu->sync();
        emu->command("error set 0");  // the last command done
    }
    // The message the check showed (from the head on), empty when none.
    std::string message() const {
        const std::string log = uiLog();
        const size_t at = log.find(kHead);
        return at == std::string::npos ? "" : log.substr(at, log.find('"', at + 1) - at + 1);
    }
};

TEST_F(KavrelStatusCheckTest, AHealthyPrinterShowsNothing) {
    start();
    EXPECT_EQ(_dfSprawdzStatusyDrukarki(), 0);
    expectReceived(kEnq);
    EXPECT_EQ(uiLog(), "");
}

TEST_F(KavrelStatusCheckTest, AFailedCommand) {
    start();
    emu->command("error set 5");
    EXPECT_EQ(_dfSprawdzStatusyDrukarki(), 1);
    EXPECT_EQ(message(), kHead + kCommandFailed + "\"");
    EXPECT_NE(uiLog().find("\"kind\": \"error\""), std::string::npos);
    EXPECT_NE(uiLog().find("\"buttons\": [\"OK\"]"), std::string::npos);
}

TEST_F(KavrelStatusCheckTest, AnOpenTransaction) {
    start();
    leaveReceipt(true);
    ASSERT_EQ(emu->command("status"), "enq=6F dle=74");
    EXPECT_EQ(_dfSprawdzStatusyDrukarki(), 1);
    EXPECT_EQ(message(), kHead + kInTransaction + "\"");
}

TEST_F(KavrelStatusCheckTest, AnOpenTransactionAfterAFailedOneShowsOnlyTheLastLine) {
    start();
    leaveReceipt(false);
    leaveReceipt(true);
    ASSERT_EQ(emu->command("status"), "enq=6E dle=74");
    EXPECT_EQ(_dfSprawdzStatusyDrukarki(), 1);
    EXPECT_EQ(message(), kHead + kTransactionFailed + "\"");
}

// The query itself failing is a problem too: the message names it.
TEST_F(KavrelStatusCheckTest, APrinterThatDoesNotAnswer) {
    start();
    emu->fault("silent");
    EXPECT_EQ(_dfSprawdzStatusyDrukarki(), 1);
    EXPECT_EQ(message(),
              kHead +
                  "Kod b\u0142\u0119du: 101.  TIMEOUT  .Brak komunikacji z drukark\u0105 "
                  "\\r\\nlub ustawiono za ma\u0142y limit czasu odpowiedzi.\\r\\n"
                  "Sprawd\u017a stan drukarki i po\u0142acze\u0144\\r\\nlub ustaw "
                  "wi\u0119kszy limit czasu odpowiedzi\\r\"");
}

class KavrelStatusCheckNoPort : public KavrelStatusCheckTest {
  protected:
    KavrelStatusCheckNoPort() { setup.startEmulator = false; }
    void SetUp() override {
        setenv("LEDGIX_COM7", "/dev/ledgix-no-such-port", 1);
        KavrelStatusCheckTest::SetUp();
    }
    void TearDown() override {
        KavrelStatusCheckTest::TearDown();
        unsetenv("LEDGIX_COM7");
    }
};

TEST_F(KavrelStatusCheckNoPort, APortThatDidNotOpen) {
    EXPECT_EQ(lib->_dfInicjujPort(), 111);
    EXPECT_EQ(_dfSprawdzStatusyDrukarki(), 1);
    EXPECT_EQ(message(), kHead + "Kod b\u0142\u0119du: 105.  Niezainicjowany port drukarki\\r\"");
}

}  // namespace
}  // namespace kavreltest

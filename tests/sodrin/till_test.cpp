// Till operations on the wire and in the sequence log.
#include "sodrin_fixture.h"

namespace sodrintest {
namespace {

// The daily report is one frame with no ENQ after it; the printer's keyboard must confirm it, as
// the UI message says.
TEST_F(SodrinTest, DailyReport) {
    start();
    EXPECT_EQ(lib->_dfRaportDobowy(), 0);
    expectReceived(checked("0#r"));
    EXPECT_NE(uiLog().find("Drukowanie Raportu dobowego nale\u017cy potwierdzi\u0107 z klawiatury "
                           "drukarki."),
              std::string::npos);
    const std::string log = sequenceLog();
    const size_t line = log.find("RaportDobowy       -");
    ASSERT_NE(line, std::string::npos);
    // 40 characters past the start of the log line come " ===> |  " (9 characters), the 9-byte
    // frame (ESC P, "0#r", two check digits, ESC backslash) and CR LF, 20 in all.
    EXPECT_EQ(log.substr(line + 40, 9 + 9 + 2), " ===> |  " + checked("0#r") + "\r\n");
}

TEST_F(SodrinTest, CashInAndOut) {
    start();
    // Amounts go out in their shortest form: 12.5 as "12.5/" and 100 as "100/".
    lib->_dfWplataDoKasy(12.5);
    lib->_dfWyplataZKasy(100);
    expectReceived(checked("0#i12.5/") + checked("0#d100/"));
    const std::string log = sequenceLog();
    EXPECT_NE(log.find("WplataDoKasy"), std::string::npos);
    EXPECT_NE(log.find("WyplataZKasy"), std::string::npos);
}

class SodrinCommaLocale : public SodrinTest {
  protected:
    // LC_ALL is set after the base SetUp has set "C", and the library reads it at its first
    // number, so the decimal separator becomes a comma.
    void SetUp() override {
        SodrinTest::SetUp();
        setenv("LC_ALL", "pl_PL.UTF-8", 1);  // read by the library at its first number
    }
};

TEST_F(SodrinCommaLocale, CashInUsesTheSystemSeparator) {
    start();
    lib->_dfWplataDoKasy(12.5);
    expectReceived(checked("0#i12,5/"));
}

TEST_F(SodrinTest, CashierLoginAndLogout) {
    start();
    platform::text::Holder name(cp("Jan Kowalski")), till("1"), empty;
    lib->_dfLogowanieKasjera(name.out(), till.out());
    lib->_dfWylogowanieKasjera(name.out(), till.out());
    lib->_dfLogowanieKasjera(empty.out(), till.out());  // refused before anything is sent
    // The name is padded with spaces to 32 characters (12 letters + 20) and the till to 8 (1 + 7),
    // each field ended by CR.
    const std::string fields =
        "Jan Kowalski" + std::string(20, ' ') + "\r1" + std::string(7, ' ') + "\r";
    expectReceived(checked("0#p" + fields) + checked("0#q" + fields));
    EXPECT_EQ(name.view(), "Jan Kowalski");  // only read
    EXPECT_NE(uiLog().find("Nieprawid\u0142owe dane."), std::string::npos);
    const std::string log = sequenceLog();
    EXPECT_NE(log.find("LogowanieKasjera"), std::string::npos);
    EXPECT_NE(log.find("WylogowanieKasjera"), std::string::npos);
}

TEST_F(SodrinTest, VatRates) {
    start();
    // Rates go out with two decimals, each -1 as 101, followed by one more field, 100, and then
    // ENQ.
    EXPECT_EQ(lib->_dfWyslijStawkiPodatkowe(23, 8, 5, 0, -1, -1), 0);
    expectReceived(checked("7$p23.00/8.00/5.00/0.00/101/101/100/") + kEnq);
    EXPECT_NE(uiLog().find("Zapisanie nowych stawek VAT"), std::string::npos);
    EXPECT_NE(sequenceLog().find("WyslijStawkiVAT"), std::string::npos);
    EXPECT_NE(sequenceLog().find("UstawKontroleBledow"), std::string::npos);  // at start-up
}

// After _dfZamknijPort the rates call returns 105 and nothing is sent.
TEST_F(SodrinTest, VatRatesWithThePortClosedSendNothing) {
    start();
    lib->_dfZamknijPort();
    EXPECT_EQ(lib->_dfWyslijStawkiPodatkowe(23, 8, 5, 0, -1, -1), 105);
    emu->sync();
    EXPECT_EQ(emu->received(), "");
}

}  // namespace
}  // namespace sodrintest

// Receipts on the wire as the Optimus VIVO driver sends them.
#include "platform/ini_document.h"
#include "tests/kavrel/kavrel_fixture.h"

namespace kavreltest {
namespace {

// Mazovia bytes of the letters used below.
const std::string kLstrokeCap = "\x9C", kNacuteCap = "\xA5", kZdotCap = "\xA1";

class KavrelReceiptTest : public KavrelTest {
  protected:
    int32_t print(const std::string& iniUtf8) {
        platform::IniDocument doc;
        doc.load(cp(iniUtf8));
        return lib->_dfDrukujParagon(&doc);
    }
    static std::string item(const std::string& payload) { return checked(payload) + kEnq; }
    static std::string opening(const std::string& start) {
        return kDle + kEnq + checked("1#e") + kEnq + item(start);
    }
};

TEST_F(KavrelReceiptTest, ThreeItemsWithChangeAndALongNumber) {
    start();
    ASSERT_EQ(print("[NAGLOWEK]\nSUMA=17.50\n"
                    "[1]\nTOWAR=SŁOŃ PLUSZOWY\nVAT_NR=1\nCENA=10\nILOSC=1\nWART=10\n"
                    "[2]\nTOWAR=Kreda\nVAT_NR=2\nCENA=2.50\nILOSC=2\nWART=5\n"
                    "[3]\nTOWAR=Gumka\nVAT_NR=3\nCENA=2.50\nILOSC=1\nWART=2.50\n"
                    "[STOPKA]\nZAPLACONO=20.00\nRESZTA=2.50\nNUMER=FV/000123/2005\n"
                    "STANOWISKO=Kasa 1\nOBSLUGUJACY=Anna Żak\n"),
              0);
    // The start frame announces the items; the names reach the printer in
    // Mazovia (Ń as its one byte) and the checksum is over those bytes; the
    // closing frame flags the change (parameter 10) and sends it (amount 6),
    // and the number is cut from its first digit to ten characters.
    expectReceived(
        opening("3$h") +
        item("1$lS" + kLstrokeCap + "O" + kNacuteCap + " PLUSZOWY\r1.0000\rA/10.00/10.00/") +
        item("2$lKreda\r2.0000\rB/2.50/5.00/") + item("3$lGumka\r1.0000\rC/2.50/2.50/") +
        checked("0;0;1;1;0;0;0;1;0;1;1;0$yKasa 1\rAnna " + kZdotCap +
                "ak\r000123/200\r17.50/0/0/20.00/2.50/") +
        kDle + kEnq);
    EXPECT_TRUE(emu->waitForPaper("S\u0141O\u0143 PLUSZOWY"));
    EXPECT_EQ(emu->command("transaction"), "none");
}

TEST_F(KavrelReceiptTest, DepositsGoAsTheirAmountsAndAShortNumberAsItStands) {
    start();
    ASSERT_EQ(print("[NAGLOWEK]\nSUMA=1\n[1]\nTOWAR=A\nVAT_NR=1\nCENA=1\nILOSC=1\nWART=1\n"
                    "[K1]\nTYP=P\nKWOTA=1.50\nILOSC=3\n[STOPKA]\nNUMER=A/12\n"),
              0);
    // No "RESZTA": parameter 10 and amount 6 are 0.
    expectReceived(opening("1$h") + item("1$lA\r1.0000\rA/1.00/1.00/") +
                   checked("0;0;1;1;0;1;0;1;0;0;1;0$y\r\rA/12\r1\r3\r1.00/0/0/1.00/0/1.50/") +
                   kDle + kEnq);
    EXPECT_TRUE(emu->waitForPaper("KAUCJA POBRANA nr 1 x3"));
}

TEST_F(KavrelReceiptTest, AReceiptWithoutItemsStartsWithZeroAndIsCancelledUnlogged) {
    start();
    EXPECT_EQ(print("[NAGLOWEK]\nSUMA=0\n"), 23);
    expectReceived(opening("0$h") + checked("0;0;1;1;0;0;0;1;0;0;1;0$y\r\r\r0/0/0/0/0/") + kDle +
                   kEnq + checked("0#n") + kCan + checked("0$e"));
    EXPECT_TRUE(emu->waitForPaper("PARAGON ANULOWANY"));
    const auto entries = logEntries();
    ASSERT_FALSE(entries.empty());
    for (const auto& [tag, data] : entries)
        EXPECT_TRUE(tag == "wyslijOdbierz" || tag == "odpowiedz") << tag;
}

TEST_F(KavrelReceiptTest, PaperOutDuringTheClosingFrameShowsTheVivoWarning) {
    start();
    emu->fault("paper-out-after 4");  // 1#e, 1$h, the item, the closing frame
    EXPECT_EQ(print("[NAGLOWEK]\nSUMA=1\n[1]\nTOWAR=A\nVAT_NR=1\nCENA=1\nILOSC=1\nWART=1\n"), 0);
    expectReceived(opening("1$h") + item("1$lA\r1.0000\rA/1.00/1.00/") +
                   checked("0;0;1;1;0;0;0;1;0;0;1;0$y\r\r\r1.00/0/0/1.00/0/") + kDle);
    const std::string log = uiLog();
    EXPECT_NE(log.find("W drukarce zabrak\u0142o papieru.\\r\\nParagon zostanie dodrukowany na "
                       "nast\u0119pnej rolce papieru.\\r\\nProsz\u0119 za\u0142o\u017cy\u0107 "
                       "now\u0105 rolk\u0119 papieru w drukarce."),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("\"kind\": \"warning\""), std::string::npos);
}

TEST_F(KavrelReceiptTest, CancelOnRequestIsNotLogged) {
    start();
    EXPECT_EQ(lib->_dfAnulujParagon(), 0);
    expectReceived(kCan + checked("0$e"));
    EXPECT_EQ(sequenceLog().find("AnulujParagon"), std::string::npos);
}

}  // namespace
}  // namespace kavreltest

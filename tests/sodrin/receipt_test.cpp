// Receipts on the wire.
#include "platform/ini_document.h"
#include "sodrin_fixture.h"

namespace sodrintest {
namespace {

// Mazovia bytes of the letters used below.
const std::string kZdot = "\xA1", kOacute = "\xA2", kLstroke = "\x92", kSacute = "\x98",
                  kZacute = "\xA6";

// Adds helpers that build the exact byte sequences the printer should receive for each step of a
// receipt.
class SodrinReceiptTest : public SodrinTest {
  protected:
    // The UTF-8 text is converted to CP1250 with cp before loading, then the document goes to
    // _dfDrukujParagon, whose result code is returned; the document lives only for this call.
    int32_t print(const std::string& iniUtf8) {
        platform::IniDocument doc;
        doc.load(cp(iniUtf8));
        return lib->_dfDrukujParagon(&doc);
    }
    // The sequence of one item line: its frame and the ENQ that judges it.
    static std::string item(const std::string& payload) { return checked(payload) + kEnq; }
    // The bytes that begin a receipt when no earlier transaction is left open: DLE, ENQ, error
    // mode 1 with its ENQ, then the "0$h" frame with its ENQ.
    static std::string opening() { return kDle + kEnq + checked("1#e") + kEnq + item("0$h"); }
    // A cancel is CAN and the "0$e" frame, with no ENQ after it.
    static std::string cancel() { return kCan + checked("0$e"); }
};

// SUMA 11.50 is the sum of the item values 7.50 and 4; the two K sections, one per TYP, are the
// deposits whose amounts 1.00 and 0.50 appear again in the closing frame.
const char* kFullReceipt =
    "[NAGLOWEK]\nSUMA=11.50\n"
    "[1]\nTOWAR=Żółta kreda\nVAT_NR=1\nCENA=2.50\nILOSC=3\nWART=7.50\n"
    "[2]\nTOWAR=Śledź\nVAT_NR=2\nCENA=4\nILOSC=1\nWART=4\n"
    "[K1]\nTYP=P\nKWOTA=1.00\nILOSC=2\n"
    "[K2]\nTYP=z\nKWOTA=0.50\nILOSC=1\n"
    "[P1]\nKWOTA PLATN=10.00\nTYP PLATN=2\nNAZWA PLATN=Karta płatnicza\n"
    "[STOPKA]\nZAPLACONO=20\nRESZTA=8\nNUMER=FV/1/2024\nSTANOWISKO=Kasa 1\nOBSLUGUJACY=Anna Żak\n";

TEST_F(SodrinReceiptTest, ItemsPaymentsTenderAndDepositsOfBothKinds) {
    start();
    ASSERT_EQ(print(kFullReceipt), 0);
    // Names go out in Mazovia bytes although the INI was CP1250, and the slashes of NUMER
    // "FV/1/2024" arrive as backslashes, since slashes end the amount fields.
    const std::string closing = "0;0;1;0;0;1;1;1;1;0;1;2$yKasa 1\rAnna " + kZdot +
                                "ak\rFV\\1\\2024\r" + "Karta p" + kLstroke +
                                "atnicza\r1\r2\r2\r1\r" + "11.50/0/0/10.00/10.00/0/0.50/0.50/";
    // VAT_NR 1 goes out as A and 2 as B; ILOSC 3 becomes "3.0000" and CENA 4 becomes "4.00". Each
    // item frame is followed by ENQ, and the closing frame by DLE and ENQ.
    expectReceived(opening() +
                   item("1$l" + kZdot + kOacute + kLstroke + "ta kreda\r3.0000\rA/2.50/7.50/") +
                   item("2$l" + kSacute + "led" + kZacute + "\r1.0000\rB/4.00/4.00/") +
                   checked(closing) + kDle + kEnq);
    // The emulator's paper holds UTF-8 text, so the item name is looked for in UTF-8 here, not in
    // Mazovia bytes.
    const std::string paper = emu->paper();
    EXPECT_NE(paper.find("\u017b\u00f3\u0142ta kreda"), std::string::npos);
    EXPECT_NE(paper.find("KAUCJA POBRANA"), std::string::npos);
    EXPECT_NE(paper.find("KAUCJA ZWROCONA"), std::string::npos);
    EXPECT_EQ(emu->command("transaction"), "none");
    // The cancel is the only receipt command of the sequence log.
    EXPECT_EQ(sequenceLog().find("AnulujParagon"), std::string::npos);
}

// The fault code 18 is returned unchanged by print; after the refusal the driver sends the "0#n"
// frame and then the cancel.
TEST_F(SodrinReceiptTest, ARefusedItemCancelsTheReceipt) {
    start();
    emu->fault("refuse $l 18 1 1");  // the second item line
    EXPECT_EQ(print("[NAGLOWEK]\nSUMA=3\n[1]\nTOWAR=A\nVAT_NR=1\nCENA=1\nILOSC=1\nWART=1\n"
                    "[2]\nTOWAR=B\nVAT_NR=1\nCENA=2\nILOSC=1\nWART=2\n"),
              18);
    expectReceived(opening() + item("1$lA\r1.0000\rA/1.00/1.00/") +
                   item("2$lB\r1.0000\rA/2.00/2.00/") + checked("0#n") + cancel());
    EXPECT_TRUE(emu->waitForPaper("PARAGON ANULOWANY"));
    EXPECT_NE(sequenceLog().find("AnulujParagon      -"), std::string::npos);
}

TEST_F(SodrinReceiptTest, ATransactionLeftOpenIsCancelledBeforeTheErrorMode) {
    start();
    // An earlier receipt whose item and cancel were both refused stays open.
    emu->fault("refuse $l 18 0 1");
    emu->fault("refuse $e 21 0 1");
    const char* receipt = "[NAGLOWEK]\nSUMA=1\n[1]\nTOWAR=A\nVAT_NR=1\nCENA=1\nILOSC=1\nWART=1\n";
    EXPECT_EQ(print(receipt), 18);
    // Waits until the refused cancel reached the emulator, and sync lets the emulator finish it,
    // so the transaction state read next is final.
    emu->waitFor([&] { return emu->received().find(cancel()) != std::string::npos; });
    emu->sync();
    ASSERT_NE(emu->command("transaction"), "none");
    // Clears the wire so the second receipt's bytes are compared alone.
    emu->clearWire();

    ASSERT_EQ(print(receipt), 0);
    // The open transaction is cancelled right after DLE ENQ, before the error mode and the usual
    // opening.
    expectReceived(kDle + kEnq + cancel() + checked("1#e") + kEnq + item("0$h") +
                   item("1$lA\r1.0000\rA/1.00/1.00/") +
                   checked("0;0;1;0;0;0;0;1;0;0;1;0$y\r\r\r1.00/0/0/1.00/0/") + kDle + kEnq);
}

TEST_F(SodrinReceiptTest, PaperOutBeforeTheReceiptStopsIt) {
    start();
    emu->fault("paper-out");
    // Paper out is seen at the first DLE, so 102 is returned and nothing else is sent.
    EXPECT_EQ(print("[1]\nTOWAR=A\nVAT_NR=1\nCENA=1\nILOSC=1\nWART=1\n"), 102);
    expectReceived(kDle);
}

TEST_F(SodrinReceiptTest, PaperOutDuringTheClosingFrameIsFinishedOnTheNextRoll) {
    start();
    emu->fault("paper-out-after 4");  // 1#e, 0$h, the item, the closing frame
    // The receipt still returns 0: the closing frame went out, the final DLE gets no ENQ, and the
    // paper warning goes to the UI log.
    EXPECT_EQ(print("[NAGLOWEK]\nSUMA=1\n[1]\nTOWAR=A\nVAT_NR=1\nCENA=1\nILOSC=1\nWART=1\n"), 0);
    expectReceived(opening() + item("1$lA\r1.0000\rA/1.00/1.00/") +
                   checked("0;0;1;0;0;0;0;1;0;0;1;0$y\r\r\r1.00/0/0/1.00/0/") + kDle);
    const std::string log = uiLog();
    EXPECT_NE(log.find("W drukarce zabrak\u0142o papieru."), std::string::npos);
    EXPECT_NE(log.find("\"kind\": \"warning\""), std::string::npos);
}

TEST_F(SodrinReceiptTest, ARefusedClosingFrameCancelsTheReceipt) {
    start();
    // SUMA 5 does not match the single item's value 1; the closing frame carries 5.00 from SUMA,
    // the printer refuses it with 27, and the receipt is cancelled.
    EXPECT_EQ(print("[NAGLOWEK]\nSUMA=5\n[1]\nTOWAR=A\nVAT_NR=1\nCENA=1\nILOSC=1\nWART=1\n"), 27);
    expectReceived(opening() + item("1$lA\r1.0000\rA/1.00/1.00/") +
                   checked("0;0;1;0;0;0;0;1;0;0;1;0$y\r\r\r5.00/0/0/5.00/0/") + kDle + kEnq +
                   checked("0#n") + cancel());
}

// Each of these documents is rejected before any byte reaches the port, as the empty wire at the
// end shows.
TEST_F(SodrinReceiptTest, DocumentsThatCannotBePrintedSendNothing) {
    start();
    EXPECT_EQ(lib->_dfDrukujParagon(nullptr), -400);
    std::string tooMany;
    // Builds 256 item sections, [1] to [256], one past the count accepted, which yields 23.
    for (int i = 1; i <= 256; ++i) tooMany += "[" + std::to_string(i) + "]\nTOWAR=x\n";
    EXPECT_EQ(print(tooMany), 23);
    EXPECT_EQ(print("[1]\nTOWAR=A\n[K1]\nTYP=P\nKWOTA=1\nILOSC=0\n"), 17);
    EXPECT_EQ(print("[1]\nTOWAR=A\n[STOPKA]\nZAPLACONO=dużo\n"), 26);
    emu->sync();
    EXPECT_EQ(emu->received(), "");
}

TEST_F(SodrinReceiptTest, AReceiptWithoutItemsIsRefusedByThePrinterAndCancelled) {
    start();
    // A receipt with no items still opens and sends a zero closing frame; the printer's refusal,
    // 23, leads to "0#n" and a cancel.
    EXPECT_EQ(print("[NAGLOWEK]\nSUMA=0\n"), 23);
    expectReceived(opening() + checked("0;0;1;0;0;0;0;1;0;0;1;0$y\r\r\r0/0/0/0/0/") + kDle + kEnq +
                   checked("0#n") + cancel());
}

TEST_F(SodrinReceiptTest, CancelOnRequest) {
    start();
    // A cancel on request sends only the cancel bytes, without DLE or ENQ.
    EXPECT_EQ(lib->_dfAnulujParagon(), 0);
    expectReceived(cancel());
}

}  // namespace
}  // namespace sodrintest

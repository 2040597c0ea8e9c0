// The receipt reader and the payloads of the receipt sequence.
#include <gtest/gtest.h>

#include <memory>

#include "driver/frame_codec.h"
#include "driver/receipt_document.h"
#include "driver/receipt_printer.h"
#include "driver_test_support.h"
#include "drivers/sodrin/thermal_profile.h"

using namespace driver;
using drvtest::cp;

namespace {

// Each test gets a fresh fixture and so a fresh model, but repeated read calls within one test
// fill the same model.
class DrvReceiptTest : public ::testing::Test {
  protected:
    // Reads an ini text (UTF-8 in the test, Windows-1250 in the document).
    int32_t read(const std::string& iniUtf8,
                 const PrinterProfile& profile = sodrin::thermalProfile()) {
        platform::IniDocument doc;
        doc.load(cp(iniUtf8));
        // The profile defaults to the thermal one, and the return value is the reader's error
        // code, 0 on success.
        return ReadReceipt(&doc, *model, profile);
    }
    std::unique_ptr<TPOSNETParagon> model = std::make_unique<TPOSNETParagon>();
};

// A null document returns -400 before any field of the model is written, so Suma keeps 7.
TEST_F(DrvReceiptTest, NoDocumentLeavesTheModelAlone) {
    model->Suma = 7;
    EXPECT_EQ(ReadReceipt(nullptr, *model, sodrin::thermalProfile()), -400);
    EXPECT_EQ(model->Suma, 7);
}

// Reading stops at section [3], whose TOWAR is empty, so [4] is never read and the count is 2.
// Items are indexed from 1, not 0.
TEST_F(DrvReceiptTest, ReadsItemsUpToTheFirstEmptyName) {
    ASSERT_EQ(
        read("[NAGLOWEK]\nSUMA=12.5\n[1]\nTOWAR=Chleb\nVAT_NR=1\nCENA=2.5\nILOSC=3\nWART=7.5\n"
             "[2]\nTOWAR=Masło\nCENA=5\nILOSC=1\nWART=5\n[3]\nTOWAR=\n[4]\nTOWAR=Ser\n"),
        0);
    EXPECT_EQ(model->LiczbaPozycji, 2);
    EXPECT_EQ(model->Suma, 12.5);
    const TPozycjaParagonu& first = model->Pozycje[1];
    EXPECT_EQ(first.Lp, 1);
    EXPECT_EQ(first.Towar, "Chleb");
    EXPECT_EQ(first.VatNr, 1);
    EXPECT_EQ(first.Cena, 2.5);
    EXPECT_EQ(first.Ilosc, 3);
    EXPECT_EQ(first.Wart, 7.5);
    EXPECT_EQ(model->Pozycje[2].Towar, cp("Masło"));  // Windows-1250 until a frame is built
    EXPECT_EQ(model->Pozycje[2].VatNr, -1);           // no VAT_NR
}

// When ZAPLACONO is absent or blank, the tender falls back to SUMA. Reszta is computed as tender
// minus SUMA, e.g. 20 - 12.5 = 7.5, whatever RESZTA says. A nonzero RESZTA only turns
// ZnacznikReszty into "1;".
TEST_F(DrvReceiptTest, TenderChangeAndNumber) {
    struct Case {
        const char* footer;
        double zaplacono, reszta;
        const char* znacznik;
    };
    // Plain and no-break spaces inside the tender are skipped as thousands separators, so "1 000"
    // reads as 1000 and Reszta is 1000 - 12.5 = 987.5.
    const Case cases[] = {
        {"", 12.5, 0, "0;"},
        {"ZAPLACONO=   \nRESZTA=0\n", 12.5, 0, "0;"},
        {"ZAPLACONO=20\nRESZTA=0.01\n", 20, 7.5, "1;"},
        {"ZAPLACONO=1 000\n", 1000, 987.5, "0;"},
        {"ZAPLACONO=1\xC2\xA0"
         "000.50\n",
         1000.5, 988, "0;"},  // no-break space
    };
    // The same model is reused across cases, so each case must set every field it checks.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.footer);
        ASSERT_EQ(read(std::string("[NAGLOWEK]\nSUMA=12.5\n[STOPKA]\n") + c.footer), 0);
        EXPECT_DOUBLE_EQ(model->Stopka.Zaplacono, c.zaplacono);
        EXPECT_DOUBLE_EQ(model->Stopka.Reszta, c.reszta);
        EXPECT_EQ(model->Stopka.ZnacznikReszty, c.znacznik);
    }
    // This read has no NAGLOWEK, and the slashes of NUMER come back as backslashes.
    ASSERT_EQ(read("[STOPKA]\nNUMER=A/12/2005\nSTANOWISKO=K1\nOBSLUGUJACY=Anna\n"), 0);
    EXPECT_EQ(model->Stopka.Numer, "A\\12\\2005");
    EXPECT_EQ(model->Stopka.Stanowisko, "K1");
    EXPECT_EQ(model->Stopka.Obslugujacy, "Anna");
}

// Under a comma locale the comma is the decimal separator, so "1 234,50" reads as 1234.5.
TEST_F(DrvReceiptTest, TenderWithTheCommaSeparator) {
    drvtest::LocaleScope comma("pl_PL.UTF-8");
    ASSERT_EQ(read("[STOPKA]\nZAPLACONO=1 234,50\n"), 0);
    EXPECT_DOUBLE_EQ(model->Stopka.Zaplacono, 1234.5);
}

// A tender that does not parse fails the whole read with 26.
TEST_F(DrvReceiptTest, ATenderThatIsNotANumberRefusesTheReceipt) {
    EXPECT_EQ(read("[STOPKA]\nZAPLACONO=abc\n"), 26);
}

// Lower-case TYP letters are stored upper-case and counted per kind: K1 and K3 are P, K2 is Z. The
// empty KWOTA PLATN in P2 ends the payments, so P3 is never read.
TEST_F(DrvReceiptTest, DepositsAndPayments) {
    ASSERT_EQ(read("[K1]\nTYP=p\nKWOTA=1.5\nILOSC=3\n[K2]\nTYP=z\nKWOTA=1\nILOSC=2\n[K3]\nTYP=P\n"
                   "KWOTA=0.99\nILOSC=1\n[P1]\nKWOTA PLATN=80\nTYP PLATN=2\nNAZWA PLATN=Karta\n"
                   "[P2]\nKWOTA PLATN=\n[P3]\nKWOTA PLATN=5\n"),
              0);
    EXPECT_EQ(model->Stopka.LiczbaKaucjiP, 2);
    EXPECT_EQ(model->Stopka.LiczbaKaucjiZ, 1);
    EXPECT_EQ(model->Kaucje[1].Typ, 'P');
    EXPECT_EQ(model->Kaucje[2].Typ, 'Z');
    // Each deposit keeps the number from its section name.
    EXPECT_EQ(model->Kaucje[3].Nr, 3);
    EXPECT_EQ(model->Kaucje[1].Ilosc, 3);
    EXPECT_EQ(model->Stopka.LiczbaPlatnosci, 1);
    EXPECT_EQ(model->Platnosci[1].Typ, 2);
    EXPECT_EQ(model->Platnosci[1].Nazwa, "Karta");
    EXPECT_EQ(model->Platnosci[1].Kwota, 80);
}

// The model takes at most 255 items, 32 deposits and 5 payments. One more of any kind fails the
// read with 23.
TEST_F(DrvReceiptTest, MoreEntriesThanTheModelHoldsRefuseTheReceipt) {
    auto numbered = [](const char* prefix, const char* key, int count) {
        std::string ini;
        for (int i = 1; i <= count; ++i)
            ini += std::string("[") + prefix + std::to_string(i) + "]\n" + key + "=1\n";
        return ini;
    };
    // An empty prefix gives sections [1], [2] and so on, which are item sections.
    EXPECT_EQ(read(numbered("", "TOWAR", 255)), 0);
    EXPECT_EQ(model->LiczbaPozycji, 255);
    EXPECT_EQ(read(numbered("", "TOWAR", 256)), 23);
    EXPECT_EQ(read(numbered("K", "TYP", 32)), 0);
    EXPECT_EQ(read(numbered("K", "TYP", 33)), 23);
    EXPECT_EQ(read(numbered("P", "KWOTA PLATN", 5)), 0);
    EXPECT_EQ(read(numbered("P", "KWOTA PLATN", 6)), 23);
}

// Reading accepts a deposit of zero units; only checkPrintable refuses it, with 17. The second
// read overwrites K1 in the same model.
TEST_F(DrvReceiptTest, ADepositOfNoUnitsIsNotPrinted) {
    ASSERT_EQ(read("[K1]\nTYP=P\nKWOTA=1\nILOSC=0\n"), 0);
    EXPECT_EQ(checkPrintable(*model, sodrin::thermalProfile()), 17);
    ASSERT_EQ(read("[K1]\nTYP=P\nKWOTA=1\nILOSC=2\n"), 0);
    EXPECT_EQ(checkPrintable(*model, sodrin::thermalProfile()), 0);
}

// The item line is Lp, "$l", the trimmed name cut to 40 characters, CR, the quantity with four
// decimals, CR, then the VAT letter, price and value, each followed by a slash.
TEST(DrvReceiptPayload, ItemLine) {
    TPozycjaParagonu item;
    item.Lp = 3;
    item.Towar = cp("  Bułka  ");
    item.VatNr = 2;
    item.Cena = 0.6;
    item.Ilosc = 0.25;
    item.Wart = 0.15;
    // VatNr 2 gives 'B' and 0 gives '@', so the letter is '@' plus VatNr; -1 gives '?'.
    EXPECT_EQ(itemLinePayload(item), "3$l" + cp("Bułka") + "\r0.2500\rB/0.60/0.15/");
    item.VatNr = -1;
    item.Towar = std::string(45, 'x');
    EXPECT_EQ(itemLinePayload(item), "3$l" + std::string(40, 'x') + "\r0.2500\r?/0.60/0.15/");
    item.VatNr = 0;
    // Offset 51 is the VAT letter: 3 for "3$l", 40 for the name, 1 for the CR, 6 for "0.2500" and
    // 1 for the next CR.
    EXPECT_EQ(itemLinePayload(item).substr(51, 1), "@");
    item.VatNr = -37;  // would be ESC inside the frame
    item.Towar = "a\x1B\rb";
    // An out-of-range VatNr falls back to '?', and the ESC and CR in the name each become a space.
    EXPECT_EQ(itemLinePayload(item), "3$la  b\r0.2500\r?/0.60/0.15/");
    item.Cena = 0;  // a free item: its amounts keep their two decimals
    item.Wart = -0.0;
    // -0.0 prints as 0.00 without a sign.
    EXPECT_EQ(itemLinePayload(item), "3$la  b\r0.2500\r?/0.00/0.00/");
}

class DrvClosingPayloadTest : public DrvReceiptTest {
  protected:
    std::string closing(const std::string& ini) {
        // EXPECT rather than ASSERT lets the payload still be built and compared when the read
        // reports an error.
        EXPECT_EQ(read(ini), 0);
        return closingPayload(*model, sodrin::thermalProfile());
    }
};

// Without payments, the ninth flag (the payment count) is 0 and the eleventh (cash) is 1, and the
// whole SUMA of 12.50 is the cash amount.
TEST_F(DrvClosingPayloadTest, WithoutPaymentsEverythingIsCash) {
    EXPECT_EQ(closing("[NAGLOWEK]\nSUMA=12.50\n[STOPKA]\nSTANOWISKO=K1\nOBSLUGUJACY=Anna\n"
                      "NUMER=7/2024\n"),
              "0;0;1;0;0;0;0;1;0;0;1;0$yK1\rAnna\r7\\2024\r12.50/0/0/12.50/0/");
}

// A payment equal to the tender clears the cash flag and prints cash as 0. Its type 2 is appended
// to the flags and its name to the texts.
TEST_F(DrvClosingPayloadTest, OnePaymentCoveringTheTender) {
    EXPECT_EQ(closing("[NAGLOWEK]\nSUMA=12.50\n[P1]\nKWOTA PLATN=12.50\nTYP PLATN=2\n"
                      "NAZWA PLATN=Karta\n[STOPKA]\nZAPLACONO=12.50\n"),
              "0;0;1;0;0;0;0;1;1;0;0;2$y\r\r\rKarta\r12.50/0/0/0/12.50/0/");
}

// Cash is the gap between tender and payments: 100 - 80 - 0.1 = 19.90. The types 2 and 3 follow
// the count of 2.
TEST_F(DrvClosingPayloadTest, CashFlagAndAmountFollowTheDifference) {
    EXPECT_EQ(closing("[NAGLOWEK]\nSUMA=100\n[P1]\nKWOTA PLATN=80\nTYP PLATN=2\n[P2]\n"
                      "KWOTA PLATN=0.1\nTYP PLATN=3\n[STOPKA]\nZAPLACONO=100\n"),
              "0;0;1;0;0;0;0;1;2;0;1;2;3$y\r\r\r\r\r100.00/0/0/19.90/80.00/0.10/0/");
    // A payment above the tender also sets the flag, with cash 110 - 100 = 10.00.
    EXPECT_EQ(closing("[NAGLOWEK]\nSUMA=100\n[P1]\nKWOTA PLATN=110\nTYP PLATN=2\n[STOPKA]\n"
                      "ZAPLACONO=100\n"),
              "0;0;1;0;0;0;0;1;1;0;1;2$y\r\r\r\r100.00/0/0/10.00/110.00/0/");
    // Sums that agree to the grosz are equal whatever the binary rounding says.
    EXPECT_EQ(closing("[NAGLOWEK]\nSUMA=0.3\n[P1]\nKWOTA PLATN=0.1\n[P2]\nKWOTA PLATN=0.2\n"
                      "[STOPKA]\nZAPLACONO=0.3\n"),
              "0;0;1;0;0;0;0;1;2;0;0;0;0$y\r\r\r\r\r0.30/0/0/0/0.10/0.20/0/");
}

// P deposits come first, then Z, each written as its number and unit count (1 and 3, 3 and 1, then
// 2 and 2). The printed amount is KWOTA over ILOSC, so 1.50 over 3 units gives 0.50 and 1.00 over
// 2 gives 0.50.
TEST_F(DrvClosingPayloadTest, DepositsOfBothKinds) {
    EXPECT_EQ(closing("[NAGLOWEK]\nSUMA=10\n[K1]\nTYP=P\nILOSC=3\nKWOTA=1.50\n[K2]\nTYP=Z\n"
                      "ILOSC=2\nKWOTA=1.00\n[K3]\nTYP=P\nILOSC=1\nKWOTA=0.99\n"),
              "0;0;1;0;0;2;1;1;0;0;1;0$y\r\r\r1\r3\r3\r1\r2\r2\r10.00/0/0/10.00/0/0.50/0.99/0.50/");
}

// Texts are cut to fixed widths: the station to 8, the operator to 32, the number to 10 and the
// payment name to 16. Zero amounts, such as the missing SUMA, print as a bare 0.
TEST_F(DrvClosingPayloadTest, LongTextsAreCutNotPadded) {
    EXPECT_EQ(closing("[STOPKA]\nSTANOWISKO=123456789\nOBSLUGUJACY=" + std::string(40, 'o') +
                      "\nNUMER=ABCDEFGHIJKL\n[P1]\nKWOTA PLATN=1\nNAZWA PLATN=" +
                      std::string(20, 'n') + "\n"),
              "0;0;1;0;0;0;0;1;1;0;1;0$y12345678\r" + std::string(32, 'o') + "\rABCDEFGHIJ\r" +
                  std::string(16, 'n') + "\r0/0/0/1.00/1.00/0/");
}

TEST(DrvReceiptPayload, StartAndCancel) {
    TPOSNETParagon model;
    model.LiczbaPozycji = 3;
    EXPECT_EQ(startPayload(model, sodrin::thermalProfile()), "0$h");
    // The cancel frame is one leading byte followed by the ESC P frame around "0$e" and its
    // checksum in hex.
    EXPECT_EQ(cancelFrame(sodrin::thermalProfile()),
              "\x18\x1BP0$e" + checksumHex(checksum("0$e")) + "\x1B\\");
}

}  // namespace

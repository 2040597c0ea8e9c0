// The pure pieces the Optimus VIVO profile chooses in the shared driver code:
// settings, the receipt reader's conversion, the receipt payloads, the status
// check's line and the last-error read without its short cut.
#include <gtest/gtest.h>

#include <memory>

#include "driver/driver_settings.h"
#include "driver/frame_codec.h"
#include "driver/printer_session.h"
#include "driver/printer_status_check.h"
#include "driver/receipt_document.h"
#include "driver/receipt_printer.h"
#include "driver/ui_notifier.h"
#include "drivers/kavrel/vivo_profile.h"
#include "drivers/sodrin/thermal_profile.h"
#include "platform/ini_file.h"
#include "tests/driver/driver_test_support.h"
#include "tests/driver/scripted_printer.h"

using namespace driver;
using drvtest::cp;

namespace {

// Tests compare profile addresses against &vivo(), so each call must return the same object.
const PrinterProfile& vivo() {
    return kavrel::vivoProfile();
}

TEST(KavrelSettings, ItsOwnSectionAndDefaults) {
    drvtest::UiCapture ui;
    UiNotifier notifier;
    drvtest::TempDir dir;
    const auto file = dir / "ledgix.ini";
    // The file holds only another printer's section, so its port and name are ignored. The VIVO
    // defaults apply: port 1, timeout 4 and the OPTIMUS VIVO names.
    drvtest::writeBytes(file, "[POSNET THERMAL]\r\nNr portu=7\r\nNazwa=Kasa\r\n");
    DriverSettings loaded;
    ASSERT_EQ(readDriverSettings(file, vivo(), loaded, notifier), 0);
    EXPECT_EQ(loaded.Settings.PortNumber, 1);
    EXPECT_EQ(loaded.Settings.ReceiveTimeout, 4);
    EXPECT_EQ(loaded.Settings.PrinterName, "OPTIMUS VIVO");
    EXPECT_EQ(loaded.Settings.PrinterMaker, "OPTIMUS");
    EXPECT_EQ(loaded.Settings.PrinterModel, "VIVO");

    // Section names match regardless of case, so "[optimus vivo]" is read as the VIVO's section,
    // model line included.
    drvtest::writeBytes(file, "[optimus vivo]\r\nNr portu=3\r\nNazwa=Kasa 2\r\nModel=X\r\n");
    ASSERT_EQ(readDriverSettings(file, vivo(), loaded, notifier), 0);
    EXPECT_EQ(loaded.Settings.PortNumber, 3);
    EXPECT_EQ(loaded.Settings.PrinterName, "Kasa 2");
    // Saving names the printer, whatever the file said.
    ASSERT_EQ(writeDriverSettings(file, vivo(), loaded.Settings), 0);
    platform::IniFile ini(file);
    // The section is written in capitals; it keeps the model "X" and port 3 read from the file.
    EXPECT_EQ(ini.readString("OPTIMUS VIVO", "Nazwa", ""), "OPTIMUS VIVO");
    EXPECT_EQ(ini.readString("OPTIMUS VIVO", "Model", ""), "X");
    EXPECT_EQ(ini.readString("OPTIMUS VIVO", "Nr portu", ""), "3");
}

// Loads UTF-8 INI text, after cp(), into a fresh document and reads it into one receipt model that
// lives for the whole test.
class KavrelReceiptReader : public ::testing::Test {
  protected:
    int32_t read(const std::string& iniUtf8) {
        platform::IniDocument doc;
        doc.load(cp(iniUtf8));
        return ReadReceipt(&doc, *model, vivo());
    }
    // Fails the test unless reading returns 0, then builds the closing payload from the model as
    // read.
    std::string closing(const std::string& iniUtf8) {
        EXPECT_EQ(read(iniUtf8), 0);
        return closingPayload(*model, vivo());
    }
    std::unique_ptr<TPOSNETParagon> model = std::make_unique<TPOSNETParagon>();
};

// The reader converts the listed texts once; the frame builder then leaves
// every byte as it is, so nothing is converted twice.
TEST_F(KavrelReceiptReader, ConvertsTheListedTextsOnceAndKeepsTheNumber) {
    ASSERT_EQ(read("[1]\nTOWAR=KOŃ\nMIARA=szt\n[P1]\nKWOTA PLATN=1\nNAZWA PLATN=Płatność\n"
                   "[STOPKA]\nNUMER=Ł/12/2005\nSTANOWISKO=Łódź\nOBSLUGUJACY=Żaneta\n"
                   "UZYTKOWNIK=Ślązak\n"),
              0);
    EXPECT_EQ(model->Pozycje[1].Towar, "KO\xA5");
    EXPECT_EQ(model->Platnosci[1].Nazwa,
              "P\x92"
              "atno\x9E\x8D");
    EXPECT_EQ(model->Stopka.Stanowisko,
              "\x9C\xA2"
              "d\xA6");
    EXPECT_EQ(model->Stopka.Obslugujacy,
              "\xA1"
              "aneta");
    EXPECT_EQ(model->Stopka.Uzytkownik, "\x98l\x86zak");
    EXPECT_EQ(model->Stopka.Numer, cp("Ł/12/2005"));  // not converted, slashes kept
    // Given bytes that are already converted, the frame builder copies them unchanged between
    // "\x1BP" and the hex checksum, so the converted letter reaches the wire once.
    EXPECT_EQ(buildFrame("1$l" + model->Pozycje[1].Towar, false),
              "\x1BP1$lKO\xA5" + checksumHex(checksum("1$lKO\xA5")) + "\x1B\\");
}

TEST_F(KavrelReceiptReader, StartFrameAnnouncesTheItems) {
    ASSERT_EQ(read("[1]\nTOWAR=a\n[2]\nTOWAR=b\n[3]\nTOWAR=c\n"), 0);
    // The item count leads the start payload: three items give "3$h", and a receipt with none
    // gives "0$h".
    EXPECT_EQ(startPayload(*model, vivo()), "3$h");
    ASSERT_EQ(read("[NAGLOWEK]\nSUMA=0\n"), 0);
    EXPECT_EQ(startPayload(*model, vivo()), "0$h");
}

TEST_F(KavrelReceiptReader, TheNumberLine) {
    struct Case {
        const char* number;
        const char* sent;
    } cases[] = {
        {"FV/000123/2005", "000123/200"},  // long: from its first digit, then ten characters
        {"A/12", "A/12"},                  // ten or fewer: as it stands
        {"FV/0001/20", "FV/0001/20"},
        {"Faktura nr 12", "12"},
        {"ABCDEFGHIJKL", "ABCDEFGHIJ"},  // long without a digit: its first ten characters
    };
    for (const Case& c : cases) {
        // Each case reads only a footer number. Its sent line is the text after "$y\r\r" up to the
        // next CR.
        const std::string payload = closing(std::string("[STOPKA]\nNUMER=") + c.number + "\n");
        // Adding 4 skips the four characters of "$y\r\r".
        const size_t start = payload.find("$y\r\r") + 4;
        EXPECT_EQ(payload.substr(start, payload.find('\r', start) - start), c.sent) << c.number;
    }
}

TEST_F(KavrelReceiptReader, ChangeFlagAndAmount) {
    struct Case {
        const char* footer;
        const char* parameters;  // the parameter part up to "$y"
        const char* amounts;
    } cases[] = {
        {"ZAPLACONO=20.00\nRESZTA=2.50\n", "0;0;1;1;0;0;0;1;0;1;1;0$y", "17.50/0/0/20.00/2.50/"},
        {"ZAPLACONO=20.00\n", "0;0;1;1;0;0;0;1;0;0;1;0$y", "17.50/0/0/20.00/0/"},
        {"ZAPLACONO=20.00\nRESZTA=0\n", "0;0;1;1;0;0;0;1;0;0;1;0$y", "17.50/0/0/20.00/0/"},
        // The amount is the tender less the total, whatever "RESZTA" says.
        {"ZAPLACONO=20.00\nRESZTA=0.01\n", "0;0;1;1;0;0;0;1;0;1;1;0$y", "17.50/0/0/20.00/2.50/"},
    };
    // The total is 17.50 and the tender 20.00, so the amount is 20.00 - 17.50 = 2.50. The tenth
    // parameter is 1 only when RESZTA is present and nonzero, as in the first and last cases.
    for (const Case& c : cases) {
        const std::string payload =
            closing(std::string("[NAGLOWEK]\nSUMA=17.50\n[STOPKA]\n") + c.footer);
        // With no deposits, three CRs separate the parameters from the amounts.
        EXPECT_EQ(payload, std::string(c.parameters) + "\r\r\r" + c.amounts) << c.footer;
    }
}

TEST_F(KavrelReceiptReader, DepositsAreSentAsTheirAmounts) {
    // The sixth and seventh parameters count the deposits by type: 2 of type P and 1 of type Z.
    // Amounts list K1 and K3 before K2, each as its unit amount (1.50, not 3 × 1.50).
    EXPECT_EQ(closing("[NAGLOWEK]\nSUMA=10\n[K1]\nTYP=P\nILOSC=3\nKWOTA=1.50\n[K2]\nTYP=Z\n"
                      "ILOSC=2\nKWOTA=1.00\n[K3]\nTYP=P\nILOSC=1\nKWOTA=0.99\n"),
              "0;0;1;1;0;2;1;1;0;0;1;0$y\r\r\r1\r3\r3\r1\r2\r2\r10.00/0/0/10.00/0/1.50/0.99/1.00/");
    // Nothing is divided, so a deposit of no units is the printer's to judge.
    ASSERT_EQ(read("[K1]\nTYP=P\nKWOTA=1\nILOSC=0\n"), 0);
    // With a count of 0, checkPrintable still returns 0, since nothing is divided by it.
    EXPECT_EQ(checkPrintable(*model, vivo()), 0);
}

TEST(KavrelStatusCheckLine, TheLastLineThatApplies) {
    const std::string failed = cp("Ostatnie polecenie nie zostało wykonane poprawnie.\r");
    const std::string open = cp("Drukarka jest w trybie transakcji.\r");
    const std::string unfinished = cp("Ostatnia transakcja nie została sfinalizowana poprawnie\r");
    struct Case {
        bool commandOk, inTransaction, transactionOk;
        std::string line;
    } cases[] = {
        {true, false, true, ""},          {false, false, true, failed},
        {true, true, true, open},         {false, true, true, open},
        {true, false, false, unfinished}, {false, true, false, unfinished},
        {true, true, false, unfinished},  {false, false, false, unfinished},
    };
    // Going by the table, an unfinished transaction outranks every other flag, and an open
    // transaction outranks a failed command. With all flags fine the line is empty.
    for (const Case& c : cases) {
        EnqStatus status;
        status.commandOk = c.commandOk;
        status.inTransaction = c.inTransaction;
        status.transactionOk = c.transactionOk;
        EXPECT_EQ(statusCheckLine(status), c.line)
            << c.commandOk << c.inTransaction << c.transactionOk;
    }
    // The message is the printer-error heading followed by the line.
    EXPECT_EQ(statusCheckMessage(open), cp("Błąd drukarki!\r") + open);
}

// With sending suppressed the Thermal answers 0 from the log alone; the VIVO
// always asks the printer (and, nothing being sent, gets no answer).
TEST(KavrelLastError, NoShortCutWhileSendingIsSuppressed) {
    drvtest::UiCapture ui;
    drvtest::TempDir dir;
    const std::string directory = dir.dir();
    auto script = std::make_shared<drvtest::Script>();
    // Every session gets a new transport over the one shared script, so script->written gathers
    // writes from both profiles.
    auto factory = [script] { return std::make_unique<drvtest::ScriptedTransport>(script); };
    // The same steps run for each profile. Sekw.txt is removed first so each profile reads only
    // its own log.
    for (const PrinterProfile* profile : {&vivo(), &sodrin::thermalProfile()}) {
        SCOPED_TRACE(profile->moduleName);
        std::filesystem::remove(dir / "Sekw.txt");
        UiNotifier notifier;
        PrinterSession driver(*profile, directory, factory, notifier);
        driver.Settings().ReceiveTimeout = 0;
        driver.SetSendSuppressed(1);
        driver.SetLogToFile(1);
        driver.OpenPort();
        const std::string log = [&] {
            const int32_t result = driver.ReadLastError();
            // With no answer the VIVO returns -1; the Thermal returns 0 without asking.
            EXPECT_EQ(result, profile == &vivo() ? -1 : 0);
            return drvtest::readBytes(dir / "Sekw.txt");
        }();
        if (profile == &vivo()) {
            // The VIVO's log opens with an exchange carrying the "0#n" frame and has no
            // "KodWykonania" entry. The Thermal's log opens with "KodWykonaniaOstatni".
            EXPECT_EQ(log.substr(0, 13), "wyslijOdbierz");
            EXPECT_NE(log.find(" ===> |  " + buildFrame("0#n") + "\r\n"), std::string::npos);
            EXPECT_EQ(log.find("KodWykonania"), std::string::npos);
        } else {
            EXPECT_EQ(log.substr(0, 19), "KodWykonaniaOstatni");
        }
    }
    // With sending suppressed, nothing reaches the transport for either profile.
    EXPECT_EQ(script->written, "");
}

}  // namespace

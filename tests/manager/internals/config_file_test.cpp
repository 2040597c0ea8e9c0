// The configuration file operations and the read-only question.
#include "manager/config_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/ini_file.h"
#include "tests/manager/test_support.h"
#include "ui/ui.h"

namespace ledgix {
namespace {

using ledgix_test::crlf;
using ledgix_test::readFile;
using ledgix_test::TempDir;
using ledgix_test::writeFile;

// The members are initialised in declaration order, so dir must come before file and file before
// config. Each test gets a fresh directory, and no ledgix.ini exists until a test writes one or a
// read creates it.
class ManagerConfigFileTest : public ::testing::Test {
  protected:
    TempDir dir;
    std::filesystem::path file = dir / "ledgix.ini";
    ConfigFile config{file};
};

// The section headers are in lower case here, while the writes below produce "Aktywna drukarka".
// The receive timeout and error-mode keys are left out so the reads show the values used when they
// are missing.
const std::string kComplete = crlf(
    {"[aktywna drukarka]", "Producent=POSNET", "Model=THERMAL", "Nazwa=POSNET THERMAL",
     "Plik sterownika=sodrin.dll", "Pelna sciezka=/opt/drukfisk/", "[posnet thermal]", "Nr portu=2",
     "Szybkosc transmisji=9600", "Time out wysylania=8", "Nazwa=POSNET THERMAL"});

TEST_F(ManagerConfigFileTest, ActivePrinterAndItsSectionAreReadWhateverTheLetterCase) {
    writeFile(file, kComplete);
    // With true, the reader takes the active-printer section first and then reads the section
    // whose name it holds, here "posnet thermal" found as "POSNET THERMAL".
    ASSERT_EQ(config.readPrinterConfig(true, ""), 0);
    EXPECT_EQ(config.active.PrinterName, "POSNET THERMAL");
    EXPECT_EQ(config.active.DriverFile, "sodrin.dll");
    EXPECT_EQ(config.settings.PortNumber, 2);
    EXPECT_EQ(config.settings.BaudRate, 9600);
    EXPECT_EQ(config.settings.SendTimeout, 8);
    EXPECT_EQ(config.settings.ReceiveTimeout, 4);  // the manager's default
    // The file has no error-mode key either, so this 1 also comes from the reader and not from the
    // file.
    EXPECT_EQ(config.settings.ErrorMode, 1);
}

TEST_F(ManagerConfigFileTest, IncompleteActivePrinterIsNotConfigured) {
    std::string noMaker = kComplete;
    // The 18 is the length of "Producent=POSNET" (16 characters) plus the two bytes of "\r\n", so
    // exactly that line is removed.
    noMaker.erase(noMaker.find("Producent=POSNET\r\n"), 18);
    writeFile(file, noMaker);
    // An active section without its maker key gives 112 rather than 0.
    EXPECT_EQ(config.readPrinterConfig(true, ""), 112);
}

TEST_F(ManagerConfigFileTest, MissingPortReadsAs255AndMissingFileIsCreatedEmpty) {
    // With false, only the named section is read. It does not exist and there is no file, yet the
    // result is 0 and the file is created.
    EXPECT_EQ(config.readPrinterConfig(false, "NOWHERE"), 0);
    // The missing port reads as 255 and the missing speed as -1, which differ from the zeroes that
    // deleteConfigFile leaves.
    EXPECT_EQ(config.settings.PortNumber, 255);
    EXPECT_EQ(config.settings.BaudRate, -1);
    EXPECT_TRUE(std::filesystem::exists(file));
    // An empty file fails the active read with the same 112 as an incomplete section.
    EXPECT_EQ(config.readPrinterConfig(true, ""), 112);
}

TEST_F(ManagerConfigFileTest, ReadingAnotherSectionKeepsTheActiveName) {
    writeFile(file, kComplete + crlf({"[OTHER]", "Nr portu=4"}));
    config.active.PrinterName = "KEPT";
    // A read with false fills only the settings, so the active record set just above survives.
    ASSERT_EQ(config.readPrinterConfig(false, "OTHER"), 0);
    EXPECT_EQ(config.settings.PortNumber, 4);
    EXPECT_EQ(config.active.PrinterName, "KEPT");
}

TEST_F(ManagerConfigFileTest, WritesGoIntoTheActivePrintersSectionInOrder) {
    // The values go in the order maker, model, name, driver file, path, which is also the order of
    // the keys written in the active section below.
    config.active = {"POSNET", "THERMAL", "POSNET THERMAL", "sodrin.dll", "/opt/d/"};
    ASSERT_TRUE(config.writeActivePrinter());
    TParametry values;
    values.PortNumber = 3;
    values.BaudRate = 19200;
    values.SendTimeout = 8;
    values.ReceiveTimeout = 8;
    values.ErrorMode = 1;
    values.PrinterName = "POSNET THERMAL";
    values.PrinterMaker = "POSNET";
    values.PrinterModel = "THERMAL";
    values.DriverPath = "/opt/d/";
    values.DriverFile = "sodrin.dll";
    ASSERT_TRUE(config.writePrinterConfig(values));
    ASSERT_TRUE(config.writePortPrinter("COM3", "POSNET THERMAL"));
    // The sections appear in the order they were written. Each write's keys keep their own order,
    // and the active header is written with a capital letter whatever case it was read in.
    EXPECT_EQ(
        readFile(file),
        crlf({"[Aktywna drukarka]", "Producent=POSNET", "Model=THERMAL", "Nazwa=POSNET THERMAL",
              "Plik sterownika=sodrin.dll", "Pelna sciezka=/opt/d/", "[POSNET THERMAL]",
              "Nr portu=3", "Szybkosc transmisji=19200", "Time out wysylania=8",
              "Time out odbierania=8", "Tryb obslugi bledow=1", "Nazwa=POSNET THERMAL",
              "Producent=POSNET", "Model=THERMAL", "Pelna sciezka=/opt/d/",
              "Plik sterownika=sodrin.dll", "[COM3]", "Nazwa=POSNET THERMAL"}));
    // The port section is looked up without regard to letter case, so "com3" finds "[COM3]".
    EXPECT_EQ(config.readPortPrinter("com3"), "POSNET THERMAL");
    // COM1 was never written, but erasing it in the same list still succeeds.
    ASSERT_TRUE(config.erasePortPrinters({"COM1", "COM3"}));
    EXPECT_EQ(config.readPortPrinter("COM3"), "");
    ASSERT_TRUE(config.erasePrinterConfig("POSNET THERMAL"));
    ASSERT_TRUE(config.eraseActivePrinter());
    platform::IniFile ini(file);
    // After erasing, both sections have no keys left.
    EXPECT_TRUE(ini.keys("POSNET THERMAL").empty());
    EXPECT_TRUE(ini.keys("Aktywna drukarka").empty());
}

TEST_F(ManagerConfigFileTest, DeletingTheFileEmptiesBothRecords) {
    writeFile(file, kComplete);
    ASSERT_EQ(config.readPrinterConfig(true, ""), 0);
    // Deleting resets both records. The port becomes 0 here, not the 255 of a missing key.
    config.deleteConfigFile();
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_EQ(config.active.PrinterName, "");
    EXPECT_EQ(config.settings.PortNumber, 0);
    config.deleteConfigFile();  // nothing to delete: no error
}

// Records the kind of every question and answers from a queue in order, answering mrOk once the
// queue is empty. The function from fn() captures this, so the Asked must outlive it.
struct Asked {
    std::vector<int> kinds;
    std::vector<int> answers;
    AskFn fn() {
        return [this](const std::string&, int kind, uint16_t) {
            kinds.push_back(kind);
            int answer = answers.empty() ? ui::mrOk : answers.front();
            if (!answers.empty()) answers.erase(answers.begin());
            return answer;
        };
    }
};

TEST_F(ManagerConfigFileTest, WritableOrMissingFileNeedsNoQuestion) {
    Asked asked;
    // false means the file can be written. A missing file is created empty and no question is put.
    EXPECT_FALSE(checkWritable(file, asked.fn()));  // created empty
    EXPECT_TRUE(std::filesystem::exists(file));
    EXPECT_TRUE(asked.kinds.empty());
}

TEST_F(ManagerConfigFileTest, ReadOnlyFileAsksUntilTheUserGivesUpOrMendsIt) {
    writeFile(file, kComplete);
    chmod(file.c_str(), 0444);
    const int error = static_cast<int>(ui::MessageKind::Error);
    const int warning = static_cast<int>(ui::MessageKind::Warning);
    {
        // Abort on the first Error question is followed by one Warning, which the empty queue
        // answers with mrOk. The result true means the file stays unwritable.
        Asked asked{{}, {ui::mrAbort}};
        EXPECT_TRUE(checkWritable(file, asked.fn()));
        EXPECT_EQ(asked.kinds, (std::vector<int>{error, warning}));
    }
    {
        // Retry checks again and repeats the Error question. Ignore then ends at once with true
        // and no Warning.
        Asked asked{{}, {ui::mrRetry, ui::mrIgnore}};
        EXPECT_TRUE(checkWritable(file, asked.fn()));
        EXPECT_EQ(asked.kinds, (std::vector<int>{error, error}));
    }
    {
        Asked asked;
        asked.answers = {ui::mrRetry};
        // A new function is built from asked on each call, but it points to the same Asked, so the
        // queue and the recorded kinds are shared.
        AskFn mendOnRetry = [&](const std::string& m, int kind, uint16_t b) {
            int answer = asked.fn()(m, kind, b);
            // The file becomes writable while the first question is open, so the check after Retry
            // passes and the result is false after one question.
            chmod(file.c_str(), 0644);
            return answer;
        };
        EXPECT_FALSE(checkWritable(file, mendOnRetry));
        EXPECT_EQ(asked.kinds, (std::vector<int>{error}));
    }
}

TEST_F(ManagerConfigFileTest, UnattendedRetriesEndAndAMissingDirectoryGivesUpAtOnce) {
    writeFile(file, kComplete);
    chmod(file.c_str(), 0444);
    Asked always;
    // Every question is answered with Retry, yet checkWritable still returns true, so the retries
    // have an end.
    AskFn retry = [&](const std::string& m, int kind, uint16_t b) {
        always.fn()(m, kind, b);
        return static_cast<int>(ui::mrRetry);
    };
    EXPECT_TRUE(checkWritable(file, retry));
    Asked asked;
    // A path inside a missing directory gets a single Warning and true, with no Error question
    // first.
    EXPECT_TRUE(checkWritable(dir / "missing" / "ledgix.ini", asked.fn()));
    EXPECT_EQ(asked.kinds, (std::vector<int>{static_cast<int>(ui::MessageKind::Warning)}));
}

}  // namespace
}  // namespace ledgix

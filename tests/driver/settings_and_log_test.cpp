// The driver's section of ledgix.ini and the sequence log.
#include <gtest/gtest.h>

#include "driver/driver_settings.h"
#include "driver/frame_codec.h"
#include "driver/sequence_log.h"
#include "driver/ui_notifier.h"
#include "driver_test_support.h"
#include "drivers/sodrin/thermal_profile.h"
#include "platform/date_time.h"

using namespace driver;
using drvtest::cp;

namespace {

// Each load overwrites ledgix.ini in a temporary directory and reads it back into loaded; ui
// captures what notifier shows.
class DrvSettingsTest : public ::testing::Test {
  protected:
    int32_t load(const std::string& ini) {
        drvtest::writeBytes(file, ini);
        return readDriverSettings(file, sodrin::thermalProfile(), loaded, notifier);
    }
    drvtest::UiCapture ui;
    UiNotifier notifier;
    drvtest::TempDir dir;
    std::filesystem::path file = dir / "ledgix.ini";
    DriverSettings loaded;
};

// A file lacking the printer's section still reads with 0 and yields the defaults, e.g. port 2,
// 9600 baud and TransTimeout 30000.
TEST_F(DrvSettingsTest, AFileWithoutTheSectionGivesTheDefaults) {
    ASSERT_EQ(load("[OTHER]\r\nNr portu=5\r\n"), 0);
    const TParametry& s = loaded.Settings;
    EXPECT_EQ(s.PortNumber, 2);
    EXPECT_EQ(s.BaudRate, 9600);
    EXPECT_EQ(s.SendTimeout, 4);
    EXPECT_EQ(s.ReceiveTimeout, 4);
    EXPECT_EQ(s.ErrorMode, 1);
    EXPECT_EQ(s.PrinterName, "POSNET THERMAL");
    EXPECT_EQ(s.PrinterMaker, "POSNET");
    EXPECT_EQ(s.PrinterModel, "THERMAL");
    EXPECT_EQ(loaded.LogToFile, 0);
    EXPECT_EQ(loaded.SendSuppressed, 0);
    EXPECT_EQ(loaded.TransTimeout, 30000);
}

// The section name matches regardless of case, and lines may end in CRLF or LF.
TEST_F(DrvSettingsTest, ValuesOfTheSection) {
    ASSERT_EQ(load("[posnet thermal]\r\nNr portu=258\r\nSzybkosc transmisji=19200\r\n"
                   "Time out wysylania=8\r\nTime out odbierania=abc\r\nTryb obslugi bledow=3\r\n"
                   "Nazwa=Kasa 1\r\nto_file=1\r\nto_file_only=1\r\ntime_out_trans=5\r\n"),
              0);
    EXPECT_EQ(loaded.Settings.PortNumber, 2);  // 258 cut to 8 bits
    EXPECT_EQ(loaded.Settings.BaudRate, 19200);
    EXPECT_EQ(loaded.Settings.SendTimeout, 8);
    EXPECT_EQ(loaded.Settings.ReceiveTimeout, 4);  // not a number: the default
    EXPECT_EQ(loaded.Settings.ErrorMode, 3);
    EXPECT_EQ(loaded.Settings.PrinterName, "Kasa 1");
    EXPECT_EQ(loaded.LogToFile, 1);
    EXPECT_EQ(loaded.SendSuppressed, 1);
    EXPECT_EQ(loaded.TransTimeout, 5);
    // -1 cut to 8 bits likewise becomes 255.
    EXPECT_EQ(load("[POSNET THERMAL]\nNr portu=-1\n"), 0);
    EXPECT_EQ(loaded.Settings.PortNumber, 255);
}

// A missing file returns 113, resets LogToFile from 7 to 0 and shows a message. A directory in the
// file's place returns 112.
TEST_F(DrvSettingsTest, AMissingFileIsReportedAndAnUnreadableOneFails) {
    loaded.LogToFile = 7;
    EXPECT_EQ(readDriverSettings(dir / "none.ini", sodrin::thermalProfile(), loaded, notifier),
              113);
    EXPECT_EQ(loaded.LogToFile, 0);
    EXPECT_NE(ui.all().find("Brak pliku konfiguracyjnego w podanej \u015bcie\u017cce."),
              std::string::npos);
    std::filesystem::create_directory(dir / "dir.ini");
    EXPECT_EQ(readDriverSettings(dir / "dir.ini", sodrin::thermalProfile(), loaded, notifier), 112);
}

// Saving writes the profile's fixed name over Nazwa and keeps the baud rate. to_file is not
// written, so its 1 survives the round trip.
TEST_F(DrvSettingsTest, SaveWritesTheTransmissionSettingsAndTheFixedName) {
    ASSERT_EQ(load("[POSNET THERMAL]\r\nNazwa=Zmieniona\r\nSzybkosc transmisji=19200\r\n"
                   "to_file=1\r\n"),
              0);
    ASSERT_EQ(writeDriverSettings(file, sodrin::thermalProfile(), loaded.Settings), 0);
    DriverSettings again;
    ASSERT_EQ(readDriverSettings(file, sodrin::thermalProfile(), again, notifier), 0);
    EXPECT_EQ(again.Settings.PrinterName, "POSNET THERMAL");
    EXPECT_EQ(again.Settings.BaudRate, 19200);
    EXPECT_EQ(again.Settings.PortNumber, 2);
    EXPECT_EQ(again.LogToFile, 1);  // never written by the driver, kept
    const std::string text = drvtest::readBytes(file);
    EXPECT_NE(text.find("Nr portu=2\r\n"), std::string::npos);
    EXPECT_NE(text.find("Time out odbierania=4\r\n"), std::string::npos);
    EXPECT_NE(text.find("Producent=POSNET\r\n"), std::string::npos);

    // Saving to a missing file returns 113 and leaves no file behind.
    EXPECT_EQ(writeDriverSettings(dir / "none.ini", sodrin::thermalProfile(), loaded.Settings),
              113);
    EXPECT_FALSE(std::filesystem::exists(dir / "none.ini"));
}

TEST_F(DrvSettingsTest, AFailedSaveIs114) {
    std::filesystem::create_directory(dir / "dir.ini");
    // A directory in the file's place makes the save fail with 114.
    EXPECT_EQ(writeDriverSettings(dir / "dir.ini", sodrin::thermalProfile(), loaded.Settings), 114);
}

// The line is the tag padded or cut to 19, a dash, the short date and long time, spaces up to
// column 40, the arrow, the frame and CRLF. Here 12 tag characters plus 7 spaces, the dash, 8 + 1
// + 8 characters of date and time and 3 spaces make 40.
TEST(DrvSequenceLog, LineLayout) {
    drvtest::LocaleScope c("C");  // short date %m/%d/%y, long time %H:%M:%S
    const double when = platform::encodeDateTime({2024, 5, 3, 14, 30, 5, 0});
    const std::string frame = buildFrame("0#r");
    const std::string line = sequenceLogLine("RaportDobowy", frame, when);
    EXPECT_EQ(line, "RaportDobowy       -05/03/24 14:30:05" + std::string(3, ' ') + " ===> |  " +
                        frame + "\r\n");
    EXPECT_EQ(line.find(" ===> |  "), 40u);

    // Midnight: the date alone; a long tag is cut to 19 characters.
    const double midnight = platform::encodeDate(2024, 5, 3);
    // With no time of day only the date is written: 28 characters plus 12 spaces.
    EXPECT_EQ(sequenceLogLine("RaportOkresowyWgNumerow", "x", midnight),
              "RaportOkresowyWgNum-05/03/24" + std::string(12, ' ') + " ===> |  x\r\n");
}

TEST(DrvSequenceLog, AppendsLinesToTheFile) {
    drvtest::TempDir dir;
    ASSERT_TRUE(appendSequenceLog(dir / "Sekw.txt", "A", "1"));
    ASSERT_TRUE(appendSequenceLog(dir / "Sekw.txt", "B", std::string("\x1BP\x92\x1B\\", 5)));
    const std::string text = drvtest::readBytes(dir / "Sekw.txt");
    // Each line is 40 columns, 9 for the arrow, the frame and 2 for CRLF: 80 + 18 + 1 + 5 + 4. The
    // frame's bytes are written unchanged.
    EXPECT_EQ(text.size(), 2 * 40 + 2 * 9 + 1 + 5 + 4u);
    EXPECT_EQ(text.substr(40, 12), " ===> |  1\r\n");
    // A path inside a missing directory makes the append return false.
    EXPECT_FALSE(appendSequenceLog(dir / "missing" / "Sekw.txt", "A", "1"));
}

}  // namespace

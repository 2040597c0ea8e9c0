// LinkowanieSterownikaDF: binding a driver into the 32-slot table.
#include "manager/test_binding.h"

#include <gtest/gtest.h>

#include "tests/manager/test_support.h"

namespace ledgix {
namespace {

using ledgix_test::binDir;
using ledgix_test::libraryMapped;
using ledgix_test::TempDir;
using ledgix_test::writeFile;

// Every test starts unbound and unbinds at the end. messages holds what the binding passes to its
// callback.
class ManagerTestBindingTest : public ::testing::Test {
  protected:
    std::vector<std::string> messages;
    TestBinding binding{[this](const std::string& text) { messages.push_back(text); }};
    void TearDown() override { binding.unbindDriver(); }
};

TEST_F(ManagerTestBindingTest, DriverWithEveryNameBindsCleanly) {
    // 0 and an empty report come only when every table name resolves.
    EXPECT_EQ(binding.bindDriver(binDir() + "/fake_full.so"), 0);
    EXPECT_EQ(binding.bindReport(), "");
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(binding.printerName(), "FAKE PRINTER");
    std::string number;
    EXPECT_EQ(binding.printerNumber(number), 0);
    // The number comes back through the string parameter, with 0 as the result.
    EXPECT_EQ(number, "1");
}

TEST_F(ManagerTestBindingTest, MissingNamesAreReportedInTableOrder) {
    const std::string path = binDir() + "/fake_partial.so";
    // -302 lists each missing name in table order, one CRLF-ended line each, all prefixed by the
    // path.
    EXPECT_EQ(binding.bindDriver(path), -302);
    EXPECT_EQ(binding.bindReport(),
              path + ": _dfOpcjeDrukarkiDialog - funkcja nie obs\xB3ugiwana!\r\n" + path +
                  ": _dfPobierzNumerParagonu - funkcja nie obs\xB3ugiwana!\r\n" + path +
                  ": _dfZdalneWylaczenieDrukarki - funkcja nie obs\xB3ugiwana!\r\n" + path +
                  ": _dfSprawdzStatusyDrukarki - funkcja nie obs\xB3ugiwana!\r\n" + path +
                  ": _dfOdczytajNumerDrukarki - funkcja nie obs\xB3ugiwana!\r\n");
    // A usable library all the same.
    std::string type, version;
    EXPECT_EQ(binding.printerVersion(type, version), 0);
    EXPECT_EQ(type + "/" + version, "FAKE/1.0");
    std::string number = "kept";
    // A missing entry answers -301 and leaves the output string as it was.
    EXPECT_EQ(binding.printerNumber(number), -301);
    EXPECT_EQ(number, "kept");
}

TEST_F(ManagerTestBindingTest, MissingFileFailsWithBothLinesAndAMessage) {
    TempDir dir;
    const std::string path = (dir / "nothing.dll").string();
    // A missing file gives -300, both report lines, and exactly one message whose text ends with
    // the path.
    EXPECT_EQ(binding.bindDriver(path), -300);
    EXPECT_EQ(binding.bindReport(),
              "Brak pliku w okre\x9Clonej lokalizacji.\r\n"
              "Nie za\xB3"
              "adowano sterownika drukarki fiskalnej.\r\n");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].ends_with(": " + path)) << messages[0];
    // After a failed bind nothing counts as bound.
    EXPECT_FALSE(binding.bound());
}

TEST_F(ManagerTestBindingTest, FileThatIsNotALibraryFailsToLoad) {
    TempDir dir;
    writeFile(dir / "text.so", "not a library\n");
    // A file that exists but will not load also gives -300, but only the second report line.
    EXPECT_EQ(binding.bindDriver((dir / "text.so").string()), -300);
    EXPECT_EQ(binding.bindReport(),
              "Nie za\xB3"
              "adowano sterownika drukarki fiskalnej.\r\n");
}

// With nothing bound, every table call answers -301, string outputs stay untouched, and the
// printer name is empty.
TEST_F(ManagerTestBindingTest, TableCallsOnEmptySlotsAnswer301) {
    std::string text = "kept";
    EXPECT_EQ(binding.initPort(), -301);
    EXPECT_EQ(binding.closePort(), -301);
    EXPECT_EQ(binding.setDriverDirectory("/x/"), -301);
    EXPECT_EQ(binding.uniqueNumber(text), -301);
    EXPECT_EQ(binding.printerVersion(text, text), -301);
    EXPECT_EQ(binding.printerName(), "");
    EXPECT_EQ(text, "kept");
    EXPECT_EQ(binding.tableErrorText(-301),
              "Nie za\xB3"
              "adowano procedury: DF_PROC_IS_NIL");
    // Without a driver, a code other than -301 has no text.
    EXPECT_EQ(binding.tableErrorText(5), "");
}

TEST_F(ManagerTestBindingTest, ErrorTextComesFromTheDriver) {
    ASSERT_EQ(binding.bindDriver(binDir() + "/fake_full.so"), 0);
    // Codes other than -301 are looked up in the driver, while -301 keeps its fixed text.
    EXPECT_EQ(binding.tableErrorText(101), "fake text 101");
    EXPECT_EQ(binding.tableErrorText(-301),
              "Nie za\xB3"
              "adowano procedury: DF_PROC_IS_NIL");
}

TEST_F(ManagerTestBindingTest, BindingAgainUnbindsAndUnbindFreesTheLibrary) {
    ASSERT_EQ(binding.bindDriver(binDir() + "/fake_full.so"), 0);
    // Binding again unloads the first library even when the new bind only partly succeeds.
    ASSERT_EQ(binding.bindDriver(binDir() + "/fake_partial.so"), -302);
    EXPECT_FALSE(libraryMapped("fake_full.so"));
    EXPECT_TRUE(binding.unbindDriver());
    EXPECT_FALSE(libraryMapped("fake_partial.so"));
    EXPECT_EQ(binding.initPort(), -301);
    EXPECT_TRUE(binding.unbindDriver());  // nothing bound: true
}

}  // namespace
}  // namespace ledgix

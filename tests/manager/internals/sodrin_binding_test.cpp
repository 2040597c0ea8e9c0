// The test binding and the identification of the configured printer with the
// real Posnet Thermal driver against the printer emulator.
#include <gtest/gtest.h>

#include <cstdlib>

#include "manager/config_file.h"
#include "manager/printer_identification.h"
#include "manager/test_binding.h"
#include "tests/manager/sodrin_fixture.h"

namespace ledgix {
namespace {

using ledgix_test::binDir;
using ledgix_test::Emulator;
using ledgix_test::TempDir;
using ledgix_test::writeFile;

// Console UI with no preset answers makes every question take its default answer. TearDown unbinds
// so no library stays mapped into the next test, and messages collects what the binding passes to
// its callback.
class ManagerSodrinBindingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("LEDGIX_UI", "console", 1);
        unsetenv("LEDGIX_UI_ANSWERS");
    }
    void TearDown() override { binding.unbindDriver(); }
    std::vector<std::string> messages;
    TestBinding binding{[this](const std::string& text) { messages.push_back(text); }};
};

TEST_F(ManagerSodrinBindingTest, PosnetDriverLacksFiveTableNames) {
    const std::string path = binDir() + "/sodrin.dll";  // as configurations name it
    // -302 means the library loaded but some table names were not found. The report has one
    // CRLF-ended line per missing name, in table order.
    EXPECT_EQ(binding.bindDriver(path), -302);
    std::string expected;
    for (const char* name :
         {"_dfOpcjeDrukarkiDialog", "_dfPobierzNumerParagonu", "_dfZdalneWylaczenieDrukarki",
          "_dfSprawdzStatusyDrukarki", "_dfOdczytajNumerDrukarki"})
        expected += path + ": " + name + " - funkcja nie obs\xB3ugiwana!\r\n";
    EXPECT_EQ(binding.bindReport(), expected);
    EXPECT_EQ(binding.printerName(), "POSNET THERMAL");  // needs no driver object
    std::string number;
    // The printer-number entry is one of the missing names, so its call answers -301.
    EXPECT_EQ(binding.printerNumber(number), -301);
    EXPECT_EQ(binding.tableErrorText(-301),
              "Nie za\xB3"
              "adowano procedury: DF_PROC_IS_NIL");
    // Missing names go only into the report, never to the message callback.
    EXPECT_TRUE(messages.empty());
}

TEST_F(ManagerSodrinBindingTest, TableCallsReachThePrinter) {
    Emulator emulator;
    // The emulator appears as the port number that the written configuration names.
    emulator.exportAsPort(ledgix_test::kEmulatorPort);
    TempDir dir;
    writeFile(dir / "ledgix.ini", ledgix_test::sodrinConfig(dir.dir()));
    // A partly bound driver is still used, and the entries that were found work.
    ASSERT_EQ(binding.bindDriver(binDir() + "/sodrin.so"), -302);
    // The directory is given to the driver before the port is opened, the same order the load
    // uses.
    EXPECT_EQ(binding.setDriverDirectory(dir.dir()), 0);
    ASSERT_EQ(binding.initPort(), 0);
    std::string type, version, unique;
    EXPECT_EQ(binding.printerVersion(type, version), 0);
    EXPECT_EQ(type, "POSNET THERMAL");
    EXPECT_EQ(binding.uniqueNumber(unique), 0);
    EXPECT_FALSE(unique.empty());
    EXPECT_EQ(binding.closePort(), 0);
}

TEST_F(ManagerSodrinBindingTest, ConfiguredPrinterIsIdentified) {
    // The configuration accepts ports 1 to 4 only.
    Emulator emulator;
    emulator.exportAsPort(2);
    TempDir dir;
    writeFile(dir / "ledgix.ini", ledgix_test::sodrinConfig(dir.dir(), 2));
    // The link places the library in the configured directory under the name the check looks for.
    std::filesystem::create_symlink(binDir() + "/sodrin.so", dir / "sodrin.so");
    ConfigFile config(dir / "ledgix.ini");
    ASSERT_EQ(config.readPrinterConfig(true, ""), 0);
    ensureDriverDirectory(config, dir.dir());
    ASSERT_TRUE(validatePortAndSpeed(config));
    // printerIdentified() returns a flag by reference. It is cleared here so the check is seen
    // setting it.
    printerIdentified() = false;
    // The question whether to change the settings is answered by its default, "No".
    EXPECT_EQ(configuredPrinterCheck(config, binding), CheckOutcome::Kept);
    EXPECT_TRUE(printerIdentified());
    // The preset answer "6" to the same question turns the outcome into Change.
    setenv("LEDGIX_UI_ANSWERS", "6", 1);
    EXPECT_EQ(configuredPrinterCheck(config, binding), CheckOutcome::Change);
}

TEST_F(ManagerSodrinBindingTest, MissingDriverOrSilentPrinterIsNotIdentified) {
    Emulator emulator;
    emulator.exportAsPort(ledgix_test::kEmulatorPort);
    TempDir dir;
    writeFile(dir / "ledgix.ini", ledgix_test::sodrinConfig(dir.dir()));
    ConfigFile config(dir / "ledgix.ini");
    ASSERT_EQ(config.readPrinterConfig(true, ""), 0);
    ensureDriverDirectory(config, dir.dir());
    // With no library in the directory yet, the check stops at MissingLibrary.
    EXPECT_EQ(configuredPrinterCheck(config, binding), CheckOutcome::MissingLibrary);
    std::filesystem::create_symlink(binDir() + "/sodrin.so", dir / "sodrin.so");
    // A silent emulator makes the next check give NotIdentified and leaves the flag false.
    emulator.fault("silent");
    printerIdentified() = false;
    EXPECT_EQ(configuredPrinterCheck(config, binding), CheckOutcome::NotIdentified);
    EXPECT_FALSE(printerIdentified());
}

}  // namespace
}  // namespace ledgix

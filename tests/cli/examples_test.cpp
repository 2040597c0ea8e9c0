// The example hosts (C and Python) print their receipts on the emulator.
#include <fcntl.h>

#include "tests/cli/run_program.h"
#include "tests/manager/sodrin_fixture.h"

namespace cli_test {
namespace {

using ledgix_test::binDir;
using ExampleHostsTest = ledgix_test::SodrinTest;

TEST_F(ExampleHostsTest, CExamplePrintsItsReceipt) {
    Outcome r = runProgram({binDir() + "/print_receipt", binDir() + "/ledgix.so", dir.dir()});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    ASSERT_TRUE(emulator->waitForPaper("PARAGON FISKALNY"));
    EXPECT_NE(emulator->paper().find("Ser żółty"), std::string::npos) << emulator->paper();
}

// A host that passes an empty directory gets $LEDGIX_DIR instead of drukfisk/
// beside itself (for the example, beside print_receipt in the build's bin/).
TEST_F(ExampleHostsTest, AnEmptyDirectoryIsLedgixDirWhenSet) {
    Outcome r = runProgram({binDir() + "/print_receipt", binDir() + "/ledgix.so", ""},
                           {"LEDGIX_DIR=" + dir.dir()});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(emulator->waitForPaper("PARAGON FISKALNY"));
}

TEST_F(ExampleHostsTest, PythonExamplePrintsItsReceipt) {
#ifdef LEDGIX_SANITIZED
    GTEST_SKIP() << "python cannot load a library built with AddressSanitizer";
#else
    Outcome r =
        runProgram({"python3", std::string(LEDGIX_SOURCE_DIR) + "/tools/examples/print_receipt.py",
                    "--library", binDir() + "/ledgix.so", "--dir", dir.dir()});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "receipt printed\n");
    ASSERT_TRUE(emulator->waitForPaper("PARAGON FISKALNY"));
    for (const char* text : {"Bułka żytnia", "Woda źródlana", "Łukasz Żółkiewski"})
        EXPECT_NE(emulator->paper().find(text), std::string::npos) << text;
#endif
}

}  // namespace
}  // namespace cli_test

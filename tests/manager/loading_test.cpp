// dfZaladujSterownik and dfZwolnijSterownik with fake drivers: the load codes,
// the directory and path rewrite, a second load, and what a failed load leaves.
#include <sys/stat.h>

#include "platform/ini_file.h"
#include "tests/manager/fake_driver_fixture.h"

namespace ledgix_test {
namespace {

using ManagerLoadingTest = FakeDriverTest;

// One load scenario: its trace label, the ledgix.ini text to write (none when empty), and the code
// the load should return.
struct LoadCase {
    const char* name;
    std::string config;  // ledgix.ini; empty for none
    int32_t expected;
};

TEST_F(ManagerLoadingTest, ConfigurationProblemsGiveTheirCodes) {
    const std::string d = dir.dir();
    // The codes checked are: 201 with no file, 203 with no active section, 202 when the file name
    // or path is missing, 204 for a missing driver file under either name, 205 for a file that
    // will not load, and 0 when only the header's letter case differs.
    const LoadCase cases[] = {
        {"no configuration file", "", 201},
        {"configuration file without sections", "\r\n", 203},
        {"no active-printer section", crlf({"[FAKE PRINTER]", "Nr portu=2"}), 203},
        {"driver file name but no path",
         crlf({"[Aktywna drukarka]", "Plik sterownika=fake_full.so"}), 202},
        {"path but no driver file name", crlf({"[Aktywna drukarka]", "Pelna sciezka=" + d}), 202},
        {"driver file missing", fakeConfig("missing.so", d), 204},
        {"driver file missing, Windows name", fakeConfig("missing.dll", d), 204},
        {"driver file not a library", fakeConfig("not_a_library.so", d), 205},
        {"section name in other letter case",
         crlf({"[AKTYWNA DRUKARKA]", "Plik sterownika=fake_full.so", "Pelna sciezka=" + d}), 0},
    };
    writeFile(dir / "not_a_library.so", "this is text, not a shared library\n");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The old file is removed before each case so a configuration from the previous case
        // cannot leak into one that writes none.
        std::filesystem::remove(dir / "ledgix.ini");
        if (!c.config.empty()) writeFile(dir / "ledgix.ini", c.config);
        Text directory(d);
        EXPECT_EQ(dfZaladujSterownik(directory.get()), c.expected);
        // Unloading after each case stops a successful load from carrying over into the next case.
        dfZwolnijSterownik();
    }
}

TEST_F(ManagerLoadingTest, LoadGivesTheDriverItsDirectoryThenOpensThePort) {
    ASSERT_EQ(load(), 0);
    // The fake logs its calls. The driver gets its directory before the port is opened.
    EXPECT_EQ(fakeCalls("fake_full.so"),
              "_dfUstawBiezKatalogSterownika(" + dir.dir() + ")\n_dfInicjujPort()\n");
}

TEST_F(ManagerLoadingTest, DirectoryWithOrWithoutTrailingSeparatorIsTheSame) {
    // The same directory is given once as the path object and once as the dir() string. Both must
    // store and pass on dir.dir().
    for (std::string given : {dir.path().string(), dir.dir()}) {
        SCOPED_TRACE(given);
        // The file is rewritten each round because the previous load replaced the stored path.
        writeFile(dir / "ledgix.ini", fakeConfig("fake_full.so", "C:\\Pellino\\DRUKFISK\\"));
        Text directory(given);
        ASSERT_EQ(dfZaladujSterownik(directory.get()), 0);
        platform::IniFile ini(dir / "ledgix.ini");
        EXPECT_EQ(ini.readString("Aktywna drukarka", "Pelna sciezka", ""), dir.dir());
        EXPECT_EQ(fakeCalls("fake_full.so"),
                  "_dfUstawBiezKatalogSterownika(" + dir.dir() + ")\n_dfInicjujPort()\n");
        dfZwolnijSterownik();
    }
}

TEST_F(ManagerLoadingTest, StoredPathIsRewrittenInBothSectionsWhenItDiffers) {
    // Differs only in letter case: still rewritten.
    std::string upper = dir.dir();
    // An upper-case copy of the path, which the exact comparison treats as different.
    for (char& c : upper) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    writeFile(dir / "ledgix.ini", fakeConfig("fake_full.so", upper));
    Text directory(dir.dir());
    ASSERT_EQ(dfZaladujSterownik(directory.get()), 0);
    platform::IniFile ini(dir / "ledgix.ini");
    EXPECT_EQ(ini.readString("Aktywna drukarka", "Pelna sciezka", ""), dir.dir());
    EXPECT_EQ(ini.readString("FAKE PRINTER", "Pelna sciezka", ""), dir.dir());
    // Other keys in the printer's section survive the rewrite.
    EXPECT_EQ(ini.readString("FAKE PRINTER", "Nr portu", ""), "2");
}

TEST_F(ManagerLoadingTest, ReadOnlyConfigurationThatNeedsTheRewriteGives207) {
    writeFile(dir / "ledgix.ini", fakeConfig("fake_full.so", "C:\\Pellino\\DRUKFISK\\"));
    chmod((dir / "ledgix.ini").c_str(), 0444);
    Text directory(dir.dir());
    // The stored path differs and the file cannot be written, so the load fails with 207 and
    // leaves no driver, so the port call answers 200.
    EXPECT_EQ(dfZaladujSterownik(directory.get()), 207);
    EXPECT_EQ(dfInicjujPort(), 200);
    // Nothing to rewrite: a read-only file is fine.
    chmod((dir / "ledgix.ini").c_str(), 0644);
    writeFile(dir / "ledgix.ini", fakeConfig("fake_full.so", dir.dir()));
    chmod((dir / "ledgix.ini").c_str(), 0444);
    // The stored path already matches, so nothing is written and the read-only file still loads
    // with 0.
    EXPECT_EQ(dfZaladujSterownik(directory.get()), 0);
}

TEST_F(ManagerLoadingTest, WindowsDriverNameLoadsTheSharedObjectOfTheSameBaseName) {
    EXPECT_EQ(load("fake_full.dll"), 0);
    // The name ending in .dll loads the .so file with the same base name.
    EXPECT_TRUE(libraryMapped("fake_full.so"));
}

TEST_F(ManagerLoadingTest, FailedPortOpeningIsTheResultButTheDriverStaysLoaded) {
    setenv("FAKE_INIT_RESULT", "101", 1);
    // The fake's port opening is set to return 101. The load passes that on, yet keeps the
    // library.
    EXPECT_EQ(load(), 101);
    // The call log is read here only to empty it, so the next check sees just the close.
    fakeCalls("fake_full.so");
    EXPECT_EQ(dfZamknijPort(), 0);
    EXPECT_EQ(fakeCalls("fake_full.so"), "_dfZamknijPort()\n");
}

TEST_F(ManagerLoadingTest, DriverWithoutPortEntryPointLoadsAndAnswers200) {
    // A driver without the port entry point still loads and stays mapped, but the load and later
    // calls answer 200.
    EXPECT_EQ(load("fake_bare.so"), 200);
    EXPECT_TRUE(libraryMapped("fake_bare.so"));
    EXPECT_EQ(dfRaportDobowy(), 200);
}

TEST_F(ManagerLoadingTest, UnloadFreesTheLibraryAndLaterCallsAnswer200) {
    ASSERT_EQ(load(), 0);
    dfZwolnijSterownik();
    EXPECT_FALSE(libraryMapped("fake_full.so"));
    // After unloading, every call answers 200.
    EXPECT_EQ(dfInicjujPort(), 200);
}

TEST_F(ManagerLoadingTest, SecondLoadOfTheSameDriverKeepsOneReference) {
    ASSERT_EQ(load(), 0);
    ASSERT_EQ(load(), 0);
    dfZwolnijSterownik();
    // One unload unmaps the library after two loads, so loading the same driver again adds no
    // extra reference.
    EXPECT_FALSE(libraryMapped("fake_full.so"));
}

TEST_F(ManagerLoadingTest, SecondLoadOfAnotherDriverUnloadsTheFirst) {
    ASSERT_EQ(load("fake_full.so"), 0);
    ASSERT_EQ(load("fake_partial.so"), 0);
    // Loading another driver unmaps the first.
    EXPECT_FALSE(libraryMapped("fake_full.so"));
    EXPECT_TRUE(libraryMapped("fake_partial.so"));
}

TEST_F(ManagerLoadingTest, LoadStoppedBeforeTheLibraryKeepsTheLoadedDriver) {
    ASSERT_EQ(load(), 0);
    std::filesystem::remove(dir / "ledgix.ini");
    Text directory(dir.dir());
    // Failing at 201, before any library is opened, keeps the loaded driver, and it still answers
    // 0.
    EXPECT_EQ(dfZaladujSterownik(directory.get()), 201);
    EXPECT_EQ(dfRaportDobowy(), 0);
}

TEST_F(ManagerLoadingTest, LoadThatFailsAtTheLibraryLeavesNoDriver) {
    ASSERT_EQ(load(), 0);
    writeFile(dir / "not_a_library.so", "text\n");
    // Failing at 205, when opening the new library, also drops the driver loaded before, so calls
    // answer 200.
    EXPECT_EQ(load("not_a_library.so"), 205);
    EXPECT_FALSE(libraryMapped("fake_full.so"));
    EXPECT_EQ(dfRaportDobowy(), 200);
}

}  // namespace
}  // namespace ledgix_test

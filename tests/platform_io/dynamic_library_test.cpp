/*
 * Tests how a library path with a ".dll" name is resolved to a file on this system, and how
 * DynamicLibrary opens a file, looks up symbols, reports failures and passes an open library on by
 * move. A fixture gives each test its own directory under the system temp directory and removes it
 * afterwards. In that directory it creates placeholder files whose text is not loadable code. The
 * last test loads the real driver library from the build's binary directory and calls two of its
 * exports by name.
 */
#include "platform/dynamic_library.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>

namespace fs = std::filesystem;
using platform::DynamicLibrary;

namespace {

class LibraryFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id and the test name keep parallel test processes, and tests within one
        // process, from sharing a directory.
        dir_ = fs::temp_directory_path() /
               ("ledgix-lib-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // By default the content is plain text, so the file exists to be found but cannot be loaded.
    fs::path make(const std::string& name, const std::string& content = "not a library") {
        // The temporary ofstream is destroyed at the end of the statement, which flushes and
        // closes the file before the path is returned.
        std::ofstream(dir_ / name) << content;
        return dir_ / name;
    }

    fs::path dir_;
};

// The rules the table expects: a name that exists as a file is used as given. Otherwise a ".dll"
// suffix, in any letter case, becomes ".so", and other names are left alone. A directory named
// ".dll" does not count, so "folder.so" is chosen. When neither file exists, the ".so" path is
// still returned but libraryFileExists reports false. "a.b.dll" shows that only the final suffix
// is replaced.
TEST_F(LibraryFiles, DllNameFallsBackToSoInTheSameDirectory) {
    make("x.so");
    make("both.dll");
    make("both.so");
    make("upper.so");
    make("plain.so");
    fs::create_directory(dir_ / "folder.dll");
    make("folder.so");
    const struct {
        const char* asked;
        const char* resolved;
        bool exists;
    } cases[] = {
        {"x.dll", "x.so", true},
        {"both.dll", "both.dll", true},  // the name as given wins when it exists
        {"upper.DLL", "upper.so", true},
        {"none.dll", "none.so", false},
        {"plain.so", "plain.so", true},
        {"x", "x", false},
        {"folder.dll", "folder.so", true},  // a directory is no library file
        {"a.b.dll", "a.b.so", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::resolveLibraryPath(dir_ / c.asked), dir_ / c.resolved) << c.asked;
        EXPECT_EQ(platform::libraryFileExists(dir_ / c.asked), c.exists) << c.asked;
    }
    // Resolution does not need the file to exist: a relative path where nothing is present still
    // gets the ".so" name.
    EXPECT_EQ(platform::resolveLibraryPath("drukfisk/sodrin.dll"), fs::path("drukfisk/sodrin.so"));
}

// A failed open leaves the object closed. Its errorText names the resolved ".so" path and carries
// the system's message. The second file exists but holds 4096 'z' bytes, so it fails as a library
// rather than as a missing file.
TEST_F(LibraryFiles, OpenFailuresCarryTheSystemText) {
    DynamicLibrary library;
    EXPECT_FALSE(library.open(dir_ / "missing.dll"));
    EXPECT_FALSE(library.isOpen());
    EXPECT_NE(library.errorText().find("missing.so"), std::string::npos) << library.errorText();
    EXPECT_NE(library.errorText().find("No such file"), std::string::npos) << library.errorText();

    const fs::path text = make("text.so", std::string(4096, 'z'));
    EXPECT_FALSE(library.open(text));
    EXPECT_FALSE(library.isOpen());
    EXPECT_NE(library.errorText().find("text.so"), std::string::npos) << library.errorText();
    // Symbol lookup on a library that failed to open gives nullptr rather than failing another
    // way.
    EXPECT_EQ(library.symbol("anything"), nullptr);
}

TEST(DynamicLibrary, DriverLibraryResolvesItsExportsByExactName) {
    DynamicLibrary library;
    // LEDGIX_BIN_DIR must hold the built driver. Asking for "sodrin.dll" reaches it through the
    // ".so" fallback, and a successful open leaves errorText empty.
    ASSERT_TRUE(library.open(fs::path(LEDGIX_BIN_DIR) / "sodrin.dll")) << library.errorText();
    EXPECT_TRUE(library.errorText().empty());

    using Create = char* (*)(const char*, std::int32_t);
    using Release = void (*)(char*);
    // The pointer types are the signatures the test expects of the exports: create takes bytes and
    // a length and returns a buffer that the other export frees.
    const auto create = reinterpret_cast<Create>(library.symbol("dfUtworzTekst"));
    const auto release = reinterpret_cast<Release>(library.symbol("dfZwolnijTekst"));
    ASSERT_NE(create, nullptr);
    ASSERT_NE(release, nullptr);
    char* text = create("abc", 3);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(std::string(text, 3), "abc");
    release(text);

    // A misspelling, a change of letter case and a leading underscore all miss, so lookup matches
    // the exported name exactly.
    EXPECT_EQ(library.symbol("dfUtworzTeskt"), nullptr);
    EXPECT_EQ(library.symbol("dfutworztekst"), nullptr);
    EXPECT_EQ(library.symbol("_dfUtworzTekst"), nullptr);

    // Moving hands the open library over.
    DynamicLibrary moved(std::move(library));
    // The moved-from object reports closed, so only one object owns the open library.
    EXPECT_FALSE(library.isOpen());
    EXPECT_NE(moved.symbol("dfUtworzTekst"), nullptr);
    DynamicLibrary assigned;
    assigned = std::move(moved);
    EXPECT_FALSE(moved.isOpen());
    EXPECT_NE(assigned.symbol("dfUtworzTekst"), nullptr);
    assigned.close();
    EXPECT_FALSE(assigned.isOpen());
    EXPECT_EQ(assigned.symbol("dfUtworzTekst"), nullptr);
    // Closing an already closed library a second time is expected to be harmless.
    assigned.close();
}

}  // namespace

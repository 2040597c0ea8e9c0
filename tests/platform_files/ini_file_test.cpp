/*
 * Tests IniFile, which reads and writes an ini file on disk in the manner of the profile
 * functions. Reads match names without regard to case, trim blanks and quotes, cut long values and
 * fall back to defaults. Each write rewrites the whole file in CRLF form. The tests check that a
 * write keeps the file's permissions and symbolic links, leaves no temporary file, leaves the old
 * content whole on failure, and loses no update when two writers race. Each test works in its own
 * TempDir.
 */
#include "platform/ini_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <thread>

#include "tests/platform_files/temp_dir.h"

using platform::IniError;
using platform::IniFile;

namespace {

class IniFileTest : public ::testing::Test {
  protected:
    std::filesystem::path file() const { return dir_ / "ledgix.ini"; }
    // Writing the raw bytes first lets each test start from exact content, including LF-only or
    // unterminated text.
    IniFile ini(const std::string& content) {
        writeBytes(file(), content);
        return IniFile(file());
    }
    std::string onDisk() const { return readBytes(file()); }
    // The 07777 mask drops the file-type bits and keeps the permission, setuid, setgid and sticky
    // bits.
    mode_t modeOf(const std::filesystem::path& path) const {
        struct stat st {};
        EXPECT_EQ(::stat(path.c_str(), &st), 0);
        return st.st_mode & 07777;
    }
    // Only the ini file itself: no temporary file left behind.
    std::vector<std::string> dirEntries() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(dir_.path()))
            names.push_back(e.path().filename().string());
        return names;
    }

    TempDir dir_;
};

// ---- reading ---------------------------------------------------------------

struct ReadCase {
    const char* name;
    std::string content;
    const char* section;
    const char* key;
    std::string expected;
};

// The sample holds a leading comment, a key and value padded with blanks and a tab, an empty
// value, a commented key, matched and unmatched quotes, a duplicate key and a header written in
// single-byte code-page bytes.
const std::string kSample =
    "; ledgix configuration\r\n"
    "[Aktywna drukarka]\r\n"
    "Producent=POSNET\r\n"
    "  Model  =  THERMAL \t\r\n"
    "Nazwa=\r\n"
    ";Plik sterownika=commented.dll\r\n"
    "Cytat=\"  w cudzys\xB3owie  \"\r\n"
    "Apostrof='x'\r\n"
    "Niedomkniety=\"x\r\n"
    "\r\n"
    "[POSNET THERMAL]\r\n"
    "Nr portu=2\r\n"
    "Nr portu=3\r\n"
    "[\xA3\xD3"
    "D\x8F]\r\n"
    "Miasto=tak\r\n";

class IniReadTest : public IniFileTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(IniReadTest, ReadsAsTheProfileFunctions) {
    const ReadCase& c = GetParam();
    IniFile f = ini(c.content);
    // "<default>" in the expected column means the lookup must fall back to the default.
    EXPECT_EQ(f.readString(c.section, c.key, "<default>"), c.expected);
}

// Worked cases: "  Model  =  THERMAL \t" reads as "THERMAL", and the query " Model " finds it too,
// so both sides are trimmed. Quotes are removed only as a matching pair and keep the blanks inside
// them. The first of two duplicate keys wins. 3000 bytes are cut to 2047, and exactly 2047 are
// kept.
INSTANTIATE_TEST_SUITE_P(
    Cases, IniReadTest,
    ::testing::Values(
        ReadCase{"plain", kSample, "Aktywna drukarka", "Producent", "POSNET"},
        ReadCase{"section_case", kSample, "aktywna DRUKARKA", "Producent", "POSNET"},
        ReadCase{"key_case", kSample, "Aktywna drukarka", "pRODUCENT", "POSNET"},
        ReadCase{"polish_letters_case", kSample,
                 "\xB3\xF3"
                 "d\x9F",
                 "MIASTO", "tak"},
        ReadCase{"blanks_trimmed", kSample, "Aktywna drukarka", "Model", "THERMAL"},
        ReadCase{"key_with_blanks", kSample, "Aktywna drukarka", " Model ", "THERMAL"},
        ReadCase{"empty_value_is_not_default", kSample, "Aktywna drukarka", "Nazwa", ""},
        ReadCase{"comment_is_no_key", kSample, "Aktywna drukarka", "Plik sterownika", "<default>"},
        ReadCase{"double_quotes_removed", kSample, "Aktywna drukarka", "Cytat",
                 "  w cudzys\xB3owie  "},
        ReadCase{"single_quotes_removed", kSample, "Aktywna drukarka", "Apostrof", "x"},
        ReadCase{"unmatched_quote_kept", kSample, "Aktywna drukarka", "Niedomkniety", "\"x"},
        ReadCase{"first_of_duplicates", kSample, "POSNET THERMAL", "Nr portu", "2"},
        ReadCase{"missing_key", kSample, "POSNET THERMAL", "Model", "<default>"},
        ReadCase{"missing_section", kSample, "OPTIMUS VIVO", "Nr portu", "<default>"},
        ReadCase{"key_of_other_section", kSample, "POSNET THERMAL", "Producent", "<default>"},
        ReadCase{"lf_only", "[S]\nA=1\nB=2\n", "S", "B", "2"},
        ReadCase{"no_final_line_break", "[S]\r\nA=1\r\nB=2", "S", "B", "2"},
        ReadCase{"cr_lf_value_has_no_cr", "[S]\r\nA=1\r\n", "S", "A", "1"},
        ReadCase{"key_before_any_section", "A=1\r\n[S]\r\nB=2\r\n", "S", "A", "<default>"},
        ReadCase{"header_with_blanks", "  [ S ]  \r\nA=1\r\n", "S", "A", "1"},
        ReadCase{"value_with_equals", "[S]\r\nA=b=c\r\n", "S", "A", "b=c"},
        ReadCase{"long_value_cut", "[S]\r\nA=" + std::string(3000, 'x') + "\r\n", "S", "A",
                 std::string(2047, 'x')},
        ReadCase{"exactly_2047", "[S]\r\nA=" + std::string(2047, 'y') + "\r\n", "S", "A",
                 std::string(2047, 'y')}),
    [](const auto& info) { return std::string(info.param.name); });

// A missing file is no error: every read gives the default and every listing is empty.
TEST_F(IniFileTest, MissingFileReadsDefaults) {
    IniFile f(dir_ / "none.ini");
    EXPECT_FALSE(f.exists());
    EXPECT_EQ(f.readString("S", "K", "d"), "d");
    EXPECT_EQ(f.readInteger("S", "K", -1), -1);
    EXPECT_TRUE(f.sections().empty());
    EXPECT_FALSE(f.sectionExists("S"));
    EXPECT_FALSE(f.valueExists("S", "K"));
}

struct IntegerCase {
    const char* text;
    int32_t expected;  // default is 777
};

class IniIntegerTest : public IniFileTest, public ::testing::WithParamInterface<IntegerCase> {};

TEST_P(IniIntegerTest, ReadsDecimalAndHexOrDefault) {
    IniFile f = ini(std::string("[S]\r\nN=") + GetParam().text + "\r\n");
    EXPECT_EQ(f.readInteger("S", "N", 777), GetParam().expected) << GetParam().text;
}

// Decimal text may carry a sign and leading zeros, and "007" is 7, not octal. Hex text is read as
// 32 unsigned bits, so 0xFFFFFFFF gives -1, but 0x100000000 overflows. Decimal must fit int32, so
// 2147483648 is refused. Blanks around the number pass, but blanks inside it do not.
INSTANTIATE_TEST_SUITE_P(
    Cases, IniIntegerTest,
    ::testing::Values(IntegerCase{"42", 42}, IntegerCase{"  9600  ", 9600}, IntegerCase{"-1", -1},
                      IntegerCase{"+5", 5}, IntegerCase{"007", 7}, IntegerCase{"0x1F", 31},
                      IntegerCase{"0XfF", 255}, IntegerCase{"0x7FFFFFFF", 2147483647},
                      IntegerCase{"0xFFFFFFFF", -1}, IntegerCase{"0x100000000", 777},
                      IntegerCase{"2147483647", 2147483647}, IntegerCase{"-2147483648", INT32_MIN},
                      IntegerCase{"2147483648", 777}, IntegerCase{"-2147483649", 777},
                      IntegerCase{"", 777}, IntegerCase{"0x", 777}, IntegerCase{"0x-5", 777},
                      IntegerCase{"0x 5", 777}, IntegerCase{"0x1G", 777}, IntegerCase{"-0x10", 777},
                      IntegerCase{"12abc", 777}, IntegerCase{"1.5", 777}, IntegerCase{"1 2", 777},
                      IntegerCase{"abc", 777}, IntegerCase{"-", 777},
                      IntegerCase{"9600    ", 9600}));

TEST_F(IniFileTest, ListsSectionsAndKeysInFileOrder) {
    // [ZETA] joins Zeta, and B=4 is hidden behind the earlier b, so only the first spelling of a
    // key is listed.
    IniFile f =
        ini("[Zeta]\r\nb=1\r\na=2\r\n;c=3\r\nB=4\r\n[alfa]\r\n[Mid]\r\nx=1\r\n[ZETA]\r\nd=5\r\n");
    // Sections are listed in first-appearance order with the spelling of their first header.
    EXPECT_EQ(f.sections(), (std::vector<std::string>{"Zeta", "alfa", "Mid"}));
    EXPECT_EQ(f.keys("zeta"), (std::vector<std::string>{"b", "a", "d"}));
    EXPECT_TRUE(f.keys("alfa").empty());
    EXPECT_TRUE(f.keys("none").empty());
    EXPECT_TRUE(f.sectionExists("MID"));
    // sectionExists needs at least one key under the header.
    EXPECT_FALSE(f.sectionExists("alfa"));  // a header alone holds no key
    EXPECT_TRUE(f.valueExists("Zeta", "D"));
    EXPECT_FALSE(f.valueExists("Zeta", "c"));
}

// ---- writing ---------------------------------------------------------------

struct WriteCase {
    const char* name;
    std::string before;
    const char* section;
    const char* key;
    const char* value;
    std::string after;
};

class IniWriteTest : public IniFileTest, public ::testing::WithParamInterface<WriteCase> {};

TEST_P(IniWriteTest, WritesAsTheProfileFunctions) {
    const WriteCase& c = GetParam();
    IniFile f = ini(c.before);
    f.writeString(c.section, c.key, c.value);
    EXPECT_EQ(onDisk(), c.after);
    // Reading back after the write must give the written value, so the in-memory view follows the
    // disk.
    EXPECT_EQ(f.readString(c.section, c.key, "<default>"), c.value);
}

// An in-place write keeps the line's position and its neighbours, but writes key=value without
// blanks and keeps the file's spelling of the key. A new key goes after the section's last key and
// before its trailing comments and blank lines. The whole file comes out as CRLF with a final
// break, and non-ASCII bytes are written unchanged.
INSTANTIATE_TEST_SUITE_P(
    Cases, IniWriteTest,
    ::testing::Values(
        WriteCase{"in_place_keeps_position_and_comments",
                  "; top\r\n[S]\r\nA=1\r\n; between\r\nB=2\r\n\r\n[T]\r\nB=9\r\n", "s", "b", "20",
                  "; top\r\n[S]\r\nA=1\r\n; between\r\nB=20\r\n\r\n[T]\r\nB=9\r\n"},
        WriteCase{"in_place_keeps_file_spelling", "[S]\r\n  Nr Portu = 1 \r\n", "S", "nr portu",
                  "2", "[S]\r\nNr Portu=2\r\n"},
        WriteCase{"new_key_after_last_key", "[S]\r\nA=1\r\n; note\r\n\r\n[T]\r\nX=1\r\n", "S", "B",
                  "2", "[S]\r\nA=1\r\nB=2\r\n; note\r\n\r\n[T]\r\nX=1\r\n"},
        WriteCase{"new_key_in_empty_section", "[S]\r\n\r\n[T]\r\nX=1\r\n", "S", "B", "2",
                  "[S]\r\nB=2\r\n\r\n[T]\r\nX=1\r\n"},
        WriteCase{"new_key_in_last_section", "[S]\r\nA=1\r\n", "S", "B", "2",
                  "[S]\r\nA=1\r\nB=2\r\n"},
        WriteCase{"new_section_at_end", "[S]\r\nA=1\r\n\r\n", "Nowa", "K", "v",
                  "[S]\r\nA=1\r\n\r\n[Nowa]\r\nK=v\r\n"},
        WriteCase{"empty_file", "", "S", "K", "v", "[S]\r\nK=v\r\n"},
        WriteCase{"lf_file_becomes_cr_lf", "[S]\nA=1\n", "S", "A", "3", "[S]\r\nA=3\r\n"},
        WriteCase{"no_final_line_break", "[S]\r\nA=1", "S", "B", "2", "[S]\r\nA=1\r\nB=2\r\n"},
        WriteCase{"empty_value", "[S]\r\nA=1\r\n", "S", "A", "", "[S]\r\nA=\r\n"},
        WriteCase{"windows_1250_bytes", "[S]\r\n", "S", "U", "Ksi\xEAgowy",
                  "[S]\r\nU=Ksi\xEAgowy\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(IniFileTest, MissingFileIsCreated) {
    // The file does not exist yet. The first write creates it, and writeInteger writes decimal
    // text, including the minus sign.
    IniFile f(dir_ / "new.ini");
    f.writeInteger("Konfiguracja", "Uwierzytelnianie", 0);
    f.writeInteger("Konfiguracja", "Minus", -12);
    EXPECT_EQ(readBytes(dir_ / "new.ini"), "[Konfiguracja]\r\nUwierzytelnianie=0\r\nMinus=-12\r\n");
    EXPECT_TRUE(f.exists());
}

TEST_F(IniFileTest, EraseKeyAndSection) {
    // Sections [A] and [a] match each other, so the erase acts on both of them.
    IniFile f = ini("[A]\r\nx=1\r\ny=2\r\n[B]\r\nx=1\r\n; b note\r\n[a]\r\nX=3\r\n[C]\r\nz=1\r\n");
    // The key is removed from every matching section, here x=1 under [A] and X=3 under [a]. The
    // headers stay.
    f.eraseKey("a", "X");
    EXPECT_EQ(onDisk(), "[A]\r\ny=2\r\n[B]\r\nx=1\r\n; b note\r\n[a]\r\n[C]\r\nz=1\r\n");
    EXPECT_EQ(f.readString("A", "x", "gone"), "gone");
    // Erasing a section removes its header and all its lines, including the comment "; b note".
    f.eraseSection("b");
    EXPECT_EQ(onDisk(), "[A]\r\ny=2\r\n[a]\r\n[C]\r\nz=1\r\n");
    // Both [A] and [a] go, so every section matching without regard to case is removed.
    f.eraseSection("A");
    EXPECT_EQ(onDisk(), "[C]\r\nz=1\r\n");
}

TEST_F(IniFileTest, ErasingWhatIsNotThereLeavesTheFileAlone) {
    // When nothing matches, the file is not rewritten, so it keeps its LF endings and missing
    // final break. A missing file is not created.
    IniFile f = ini("[A]\nx=1");  // not rewritten: still LF and no final break
    f.eraseKey("A", "nope");
    f.eraseKey("nope", "x");
    f.eraseSection("nope");
    EXPECT_EQ(onDisk(), "[A]\nx=1");
    IniFile missing(dir_ / "missing.ini");
    missing.eraseKey("A", "x");
    missing.eraseSection("A");
    EXPECT_FALSE(missing.exists());
}

TEST_F(IniFileTest, UnstorableNamesAndValuesThrowAndChangeNothing) {
    IniFile f = ini("[S]\r\nA=1\r\n");
    struct Bad {
        const char *section, *key, *value;
    } cases[] = {{"S", "A", "1\r\n[Inna]"},
                 {"S", "A", "a\nb"},
                 {"S\n", "A", "1"},
                 {"", "A", "1"},
                 {"S", "", "1"},
                 {"S", "A=B", "1"},
                 {"S", ";A", "1"},
                 {"S", "[A", "1"},
                 {"  ", "A", "1"}};
    for (const auto& c : cases)
        EXPECT_THROW(f.writeString(c.section, c.key, c.value), IniError) << c.section << c.key;
    // No refused write may touch the file.
    EXPECT_EQ(onDisk(), "[S]\r\nA=1\r\n");
}

// ---- permissions, links, failures -----------------------------------------

TEST_F(IniFileTest, RewriteKeepsPermissions) {
    // Two rewrites under two different modes check that the mode is copied from the existing file
    // each time, not fixed once.
    IniFile f = ini("[S]\r\nA=1\r\n");
    ::chmod(file().c_str(), 0640);
    f.writeString("S", "A", "2");
    EXPECT_EQ(modeOf(file()), 0640u);
    ::chmod(file().c_str(), 0600);
    f.writeString("S", "B", "3");
    EXPECT_EQ(modeOf(file()), 0600u);
    // A single entry shows that the rewrites left no temporary file in the directory.
    EXPECT_EQ(dirEntries(), std::vector<std::string>{"ledgix.ini"});
}

TEST_F(IniFileTest, NewFileGetsUmaskOrRequestedPermissions) {
    // With umask 022 a plain new file gets 0644. The old mask is put back at the end.
    mode_t old = ::umask(022);
    IniFile plain(dir_ / "plain.ini");
    plain.writeString("S", "A", "1");
    EXPECT_EQ(modeOf(dir_ / "plain.ini"), 0644u);

    using std::filesystem::perms;
    // The permissions argument gives 0600 to a newly created file only. Later rewrites keep
    // whatever mode the file has by then.
    IniFile secret(dir_ / "serwery.ini", perms::owner_read | perms::owner_write);
    secret.writeString("Konfiguracja", "Haslo", "x");
    EXPECT_EQ(modeOf(dir_ / "serwery.ini"), 0600u);
    // The requested permissions are for a new file only.
    ::chmod((dir_ / "serwery.ini").c_str(), 0640);
    secret.writeString("Konfiguracja", "Haslo", "y");
    EXPECT_EQ(modeOf(dir_ / "serwery.ini"), 0640u);
    ::umask(old);
}

TEST_F(IniFileTest, WritingThroughASymbolicLinkKeepsTheLink) {
    writeBytes(dir_ / "real.ini", "[S]\r\nA=1\r\n");
    // The link is relative, so it resolves inside the test directory.
    std::filesystem::create_symlink("real.ini", file());
    IniFile f(file());
    f.writeString("S", "A", "2");
    // The write goes to the link's target, and the link itself stays a link.
    EXPECT_TRUE(std::filesystem::is_symlink(file()));
    EXPECT_EQ(readBytes(dir_ / "real.ini"), "[S]\r\nA=2\r\n");
}

// The error text must name the path and carry the system message, which is how a missing directory
// is reported.
TEST_F(IniFileTest, WriteIntoMissingDirectoryThrowsWithSystemText) {
    IniFile f(dir_ / "no-such-dir" / "ledgix.ini");
    try {
        f.writeString("S", "A", "1");
        FAIL() << "no error";
    } catch (const IniError& e) {
        std::string what = e.what();
        EXPECT_NE(what.find("no-such-dir/ledgix.ini"), std::string::npos) << what;
        EXPECT_NE(what.find("No such file or directory"), std::string::npos) << what;
    }
}

// A regular file on the path gives "Not a directory", and that file must keep its byte "x".
TEST_F(IniFileTest, WriteThroughARegularFileThrowsWithSystemText) {
    writeBytes(dir_ / "plain", "x");
    IniFile f(dir_ / "plain" / "ledgix.ini");
    try {
        f.writeString("S", "A", "1");
        FAIL() << "no error";
    } catch (const IniError& e) {
        EXPECT_NE(std::string(e.what()).find("Not a directory"), std::string::npos) << e.what();
    }
    EXPECT_EQ(readBytes(dir_ / "plain"), "x");
}

// A write that fails half-way (here: the file size limit, which binds root
// too) leaves the old file whole and no temporary file behind.
TEST_F(IniFileTest, FailedWriteLeavesOldFileWhole) {
    const std::string before = "[S]\r\nA=" + std::string(100, 'a') + "\r\n";
    writeBytes(file(), before);
    // The rlimit is set only in the forked child, so the test process itself keeps its limits.
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Ignoring SIGXFSZ makes an oversized write fail with an error instead of killing the
        // child.
        std::signal(SIGXFSZ, SIG_IGN);
        // The 64-byte limit is below the 200-byte new value, so the new content cannot be written
        // in full.
        rlimit limit{64, 64};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        IniFile f(file());
        int code = 1;
        try {
            f.writeString("S", "A", std::string(200, 'b'));
        } catch (const IniError& e) {
            // Exit 0 is reached only through an IniError that carries the system text "File too
            // large".
            code = std::string(e.what()).find("File too large") != std::string::npos ? 0 : 2;
        } catch (...) {
            code = 3;
        }
        ::_exit(code);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: no error, 2: message without the system text";
    // The parent checks that the 100-byte file is unchanged and that no temporary file remains.
    EXPECT_EQ(onDisk(), before);
    EXPECT_EQ(dirEntries(), std::vector<std::string>{"ledgix.ini"});
}

TEST_F(IniFileTest, ReadOnlyDirectoryRefusesTheWrite) {
    // The process runs as root, which ignores directory permissions, so the refusal cannot be
    // observed.
    if (::geteuid() == 0) GTEST_SKIP() << "root writes into a read-only directory";
    IniFile f = ini("[S]\r\nA=1\r\n");
    ::chmod(dir_.path().c_str(), 0500);
    EXPECT_THROW(f.writeString("S", "A", "2"), IniError);
    ::chmod(dir_.path().c_str(), 0700);
    EXPECT_EQ(onDisk(), "[S]\r\nA=1\r\n");
}

// Writers of different keys must not lose each other's changes.
TEST_F(IniFileTest, ConcurrentWritersLoseNothing) {
    // The shared object only reads after the joins. Each thread owns its own IniFile on the same
    // path and writes 25 keys under its own prefix.
    IniFile shared = ini("[S]\r\n");
    constexpr int kWrites = 25;
    auto writer = [&](const std::string& prefix) {
        IniFile f(file());
        for (int i = 0; i < kWrites; ++i) f.writeInteger("S", prefix + std::to_string(i), i);
    };
    std::thread a(writer, "a"), b(writer, "b");
    a.join();
    b.join();
    // All 50 keys survive only if each read-modify-write excludes the other writer.
    EXPECT_EQ(shared.keys("S").size(), 2u * kWrites);
    EXPECT_EQ(shared.readInteger("S", "b24", -1), 24);
}

}  // namespace

// One way to read options in every program: "--opt value" and "--opt=value"
// alike, malformed numbers refused, a wrong command line exits with 64.
#include "platform/command_line.h"

#include <fcntl.h>
#include <gtest/gtest.h>

#include "tests/cli/run_program.h"
#include "version/version.h"

namespace {

// The ids appear as numbers in parse()'s output: Dir is 0, Json 1 and Help 2.
enum { Dir, Json, Help };
// Each row gives an id, a long name, a short letter (0 for none), a value name (nullptr for a flag
// that takes no value) and a help text, as optionHelp's output below shows.
constexpr platform::OptionSpec kTable[] = {
    {Dir, "dir", 0, "DIR", "a directory"},
    {Json, "json", 0, nullptr, "a flag"},
    {Help, "help", 'h', nullptr, "help"},
};

// One table row: the arguments without a program name, how operands are treated, whether parsing
// must succeed, and the expected text from parse().
struct Parse {
    std::vector<std::string> args;
    platform::Operands operands;
    bool ok;
    std::string shown;  // options as "id=value;" then "| operands;", or the error
};

// Builds a main-style argv, with "program" first and a null pointer last; argc counts the
// arguments but not the null pointer, and the pointers stay valid because args lives until the
// function returns.
std::string parse(std::vector<std::string> args, platform::Operands mode) {
    args.insert(args.begin(), "program");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    platform::CommandLine parsed;
    std::string error;
    if (!platform::parseCommandLine(static_cast<int>(args.size()), argv.data(), kTable, mode,
                                    parsed, error))
        return "error: " + error;
    std::string shown;
    for (const auto& o : parsed.options)
        shown += std::to_string(o.definition->id) + "=" + o.value + ";";
    shown += "|";
    for (const auto& o : parsed.operands) shown += o + ";";
    return shown;
}

TEST(CommandLineTest, ReadsOptionsOfTheTable) {
    using platform::Operands;
    // With Refused, any operand fails, even one after "--". Interleaved keeps operands found among
    // the options. With Trailing, the first operand ends option reading, so "--dir x" after "cmd"
    // are operands too.
    const Parse cases[] = {
        {{"--dir", "a", "--json"}, Operands::Refused, true, "0=a;1=;|"},
        {{"--dir=a=b", "-h"}, Operands::Refused, true, "0=a=b;2=;|"},
        {{"--dir="}, Operands::Refused, true, "0=;|"},
        {{"--dir"}, Operands::Refused, false, "error: --dir needs a value"},
        {{"--json=1"}, Operands::Refused, false, "error: --json takes no value"},
        {{"--jsonx"}, Operands::Refused, false, "error: unknown option --jsonx"},
        {{"-x"}, Operands::Refused, false, "error: unknown option -x"},
        {{"word"}, Operands::Refused, false, "error: unexpected argument word"},
        {{"--", "--json"}, Operands::Refused, false, "error: unexpected argument --json"},
        {{"/EK", "--json", "/RD"}, Operands::Interleaved, true, "1=;|/EK;/RD;"},
        {{"--json", "cmd", "--dir", "x"}, Operands::Trailing, true, "1=;|cmd;--dir;x;"},
        {{"--", "--json"}, Operands::Trailing, true, "|--json;"},
    };
    for (const Parse& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        const std::string shown = parse(c.args, c.operands);
        EXPECT_EQ(shown, c.shown);
        // The ok column must agree with the error prefix, so a row whose expected text contradicts
        // its ok flag fails here.
        EXPECT_EQ(shown.rfind("error: ", 0) != 0, c.ok);
    }
    // A second reading starts afresh.
    EXPECT_EQ(parse({"--json"}, Operands::Refused), "1=;|");
}

// Every number is read with the range 1..65535, both ends included.
TEST(CommandLineTest, WholeNumbersAreWholeAndInRange) {
    const struct {
        const char* text;
        std::optional<long long> value;
    } cases[] = {{"92", 92},
                 {"92x", std::nullopt},
                 {"", std::nullopt},
                 {" 9", std::nullopt},
                 {"+9", std::nullopt},
                 {"0x10", std::nullopt},
                 {"1", 1},
                 {"0", std::nullopt},
                 {"65535", 65535},
                 {"65536", std::nullopt},
                 {"99999999999999999999", std::nullopt}};
    // Trailing letters, empty text, a leading space, a plus sign, hex and a 20-digit overflow are
    // all refused, as are 0 below the range and 65536 above it.
    for (const auto& c : cases)
        EXPECT_EQ(platform::parseWholeNumber(c.text, 1, 65535), c.value) << c.text;
}

TEST(CommandLineTest, HelpListsEveryOptionWithItsValue) {
    // A short form comes before the long one, joined by ", ", and the value name follows the long
    // name; each text is padded so that every description starts in the same column.
    EXPECT_EQ(platform::optionHelp(kTable),
              "  --dir DIR               a directory\n"
              "  --json                  a flag\n"
              "  -h, --help              help\n");
}

// The four programs: the same option read the same way, versions, and a wrong
// command line refused with 64 before anything runs.
TEST(ProgramCommandLineTest, EveryProgramReadsItsOptionsAlike) {
    // LEDGIX_BIN_DIR is a compile-time macro that names the directory holding the four built
    // programs.
    const std::string bin = LEDGIX_BIN_DIR;
    // Each case holds an argument vector with a bare program name, the expected exit code, a
    // prefix of standard output and a piece of standard error; an empty text in either column
    // matches anything.
    const struct {
        std::vector<std::string> args;
        int exitCode;
        std::string out;  // beginning of standard output
        std::string err;  // found in standard error
    } cases[] = {
        {{"ledgix-terminal", "--port", "92x"}, 64, "", "bad port 92x"},
        {{"ledgix-terminal", "--port=0"}, 64, "", "bad port 0"},
        {{"ledgix-terminal", "--port", "65536"}, 64, "", "bad port 65536"},
        {{"ledgix-terminal", "--listen"}, 64, "", "--listen needs a value"},
        {{"ledgix-terminal", "serve"}, 64, "", "unexpected argument serve"},
        {{"ledgix-terminal", "--version"}, 0, "ledgix-terminal " LEDGIX_VERSION "\n", ""},
        {{"ledgix-terminal", "-h"}, 0, "usage: ledgix-terminal", ""},
        {{"ledgix-emulator", "--pace-baud", "96OO"}, 64, "", "bad --pace-baud 96OO"},
        {{"ledgix-emulator", "--model=epson"}, 64, "", "unknown model epson"},
        {{"ledgix-emulator", "--version"}, 0, "ledgix-emulator " LEDGIX_VERSION "\n", ""},
        {{"ledgix-cli", "--wait=5s", "clock"}, 64, "", "--wait takes a number"},
        {{"ledgix-cli", "--nope", "clock"}, 64, "", "unknown option --nope"},
        {{"ledgix-cli"}, 64, "", "no command given"},
        {{"ledgix-cli", "--dir=/nonexistent/", "error-text", "116"}, 0, "Kod błędu: 116.", ""},
        {{"ledgix-cli", "--help", "clock"}, 0, "usage: ledgix-cli [--dir DIR]", ""},
        {{"dornval", "--version"}, 0, "dornval " LEDGIX_VERSION "\n", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        std::vector<std::string> command = c.args;
        // Only the program name gets the directory prefix; the arguments are passed on unchanged.
        command[0] = bin + "/" + command[0];
        // LEDGIX_UI=console is passed as extra environment for each program run.
        cli_test::Outcome r = cli_test::runProgram(command, {"LEDGIX_UI=console"});
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
        EXPECT_EQ(r.out.rfind(c.out, 0), 0u) << r.out;
        EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
    }
}

}  // namespace

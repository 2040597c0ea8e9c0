/*
 * Reads the script file named by the environment and hands each form the block of lines that
 * follows its "form NAME" head. The number of lines used so far is kept in the environment, so the
 * next form's call resumes where the last one stopped. takeFormBlock rereads and trims the whole
 * file on every call, skips comment lines, and gives a block only when the next line is this
 * form's head; otherwise it returns NoBlock with a note and leaves the position as it was. Answers
 * for message dialogs pass through a comma-separated environment variable.
 */
#include "ui/form_script.h"

#include <charconv>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/text_trim.h"
#include "ui/scripted_answers.h"

namespace ui {
namespace {

std::string trimmed(const std::string& s) {
    return std::string(platform::trimmed(s, " \t\r\n"));
}

// Lines reach here already trimmed, so a blank line is empty and a comment's '#' is its first
// character.
bool isComment(const std::string& line) {
    return line.empty() || line[0] == '#';
}

// Lines used so far of the script at `path`.
size_t position(const std::string& path) {
    // The value is "<count> <path>"; no value, no space, another path, or a count that is not
    // positive all give 0, so the script is read from its first line again.
    const char* value = std::getenv(kScriptPositionVariable);
    if (value == nullptr) return 0;
    const std::string all(value);
    const auto space = all.find(' ');
    if (space == std::string::npos || all.substr(space + 1) != path) return 0;
    const auto n = scriptNumber(all.substr(0, space));
    return n && *n > 0 ? static_cast<size_t>(*n) : 0;
}

void setPosition(const std::string& path, size_t used) {
    setenv(kScriptPositionVariable, (std::to_string(used) + " " + path).c_str(), 1);
}

// The form's name on a "form NAME" line, or nullopt for any other line.
std::optional<std::string> formLine(const std::string& line) {
    const ScriptCommand c = splitScriptLine(line);
    if (c.command != "form") return std::nullopt;
    // A name with blanks is rebuilt with a single space after its first word, so "form Edit  Item"
    // gives "Edit Item"; any blanks further on are kept as written.
    return c.argument.empty() ? c.control : c.control + " " + c.argument;
}

}  // namespace

ScriptCommand splitScriptLine(const std::string& text) {
    ScriptCommand c;
    std::string rest = trimmed(text);
    // Takes the text up to the first space or tab and trims what is left, so "select lstA   two
    // words" gives "select", "lstA", and an argument of "two  words".
    auto word = [&rest] {
        const auto end = rest.find_first_of(" \t");
        std::string w = rest.substr(0, end);
        rest = end == std::string::npos ? std::string() : trimmed(rest.substr(end));
        return w;
    };
    c.command = word();
    // `answer N` and `close` take no control.
    if (c.command == "answer" || c.command == "close") {
        // The whole remainder, such as the "6" of "answer 6", is the argument, and the control
        // stays empty.
        c.argument = rest;
        return c;
    }
    c.control = word();
    c.argument = rest;
    return c;
}

std::optional<int> scriptNumber(const std::string& s) {
    int value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // Rejects empty text, trailing characters such as "6x", a leading '+', and values out of int
    // range.
    if (ec != std::errc() || end != s.data() + s.size() || s.empty()) return std::nullopt;
    return value;
}

bool scriptInPlay() {
    const char* variable = std::getenv(kScriptVariable);
    return variable != nullptr && *variable != '\0';
}

ScriptBlock takeFormBlock(const std::string& formName) {
    ScriptBlock block;
    const char* variable = std::getenv(kScriptVariable);
    // Without a script the status stays NoScript; from here on, any failure returns NoBlock with a
    // note.
    if (variable == nullptr || *variable == '\0') return block;
    const std::string path(variable);
    block.status = ScriptBlock::Status::NoBlock;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        block.note = "cannot read the script " + path;
        return block;
    }
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(trimmed(line));
    // A byte-order mark (as some editors write UTF-8) is no part of the first line.
    if (!lines.empty() && lines[0].rfind("\xEF\xBB\xBF", 0) == 0)
        lines[0] = trimmed(lines[0].substr(3));

    size_t at = position(path);
    while (at < lines.size() && isComment(lines[at])) ++at;
    if (at >= lines.size()) {
        block.note = "the script has no more lines";
        return block;
    }
    const auto head = formLine(lines[at]);
    // The position is left unmoved, so this head still waits for the opening of its own form.
    if (!head || *head != formName) {
        block.note =
            "the script's next line is \"" + lines[at] + "\" (line " + std::to_string(at + 1) + ")";
        return block;
    }
    block.status = ScriptBlock::Status::Block;
    size_t next = at + 1;
    // The block runs up to the next "form" line or the end of the file. Numbers are 1-based file
    // lines, and the stored position points at the next head.
    for (; next < lines.size() && !formLine(lines[next]); ++next)
        if (!isComment(lines[next]))
            block.lines.push_back({static_cast<int>(next + 1), lines[next]});
    setPosition(path, next);
    return block;
}

void queueScriptAnswer(int result) {
    const char* value = std::getenv(kScriptAnswersVariable);
    std::string all = value != nullptr ? value : "";
    // Queuing 6 and then -1 gives "6,-1".
    if (!all.empty()) all += ",";
    all += std::to_string(result);
    setenv(kScriptAnswersVariable, all.c_str(), 1);
}

std::optional<int> takeScriptAnswer() {
    const auto value = takeNextValue(kScriptAnswersVariable);
    return value ? scriptNumber(*value) : std::nullopt;
}

}  // namespace ui

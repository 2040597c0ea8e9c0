// LEDGIX_UI_SCRIPT=<file> (UTF-8) plays a person at the forms. Lines:
//   form NAME                 the next lines act on the next opening of NAME
//   select CONTROL TEXT|#N    choose an entry by its text ('&' ignored) or index
//   set CONTROL TEXT          type into an edit or number box; a date yyyy-mm-dd
//                             (a month picker yyyy-mm)
//   check CONTROL 0|1         clear or tick a check box
//   click CONTROL             press a button
//   key CONTROL|form KEY      Enter or Escape on a control or on the form
//   answer N                  the next message dialog is answered with N
//   close                     the window's close box
// A line whose first character other than a blank is '#' is a comment.
//
// Every suite library carries its own copy of this code, so the position in
// the script cannot live in a static variable: like LEDGIX_UI_ANSWERS it
// lives in the environment, in LEDGIX_UI_SCRIPT_POSITION ("<lines used>
// <script path>", ignored when the script named differs), and the answers
// waiting for a message dialog in LEDGIX_UI_SCRIPT_ANSWERS. Host's thread only.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace ui {

inline constexpr const char* kScriptVariable = "LEDGIX_UI_SCRIPT";
inline constexpr const char* kScriptPositionVariable = "LEDGIX_UI_SCRIPT_POSITION";
inline constexpr const char* kScriptAnswersVariable = "LEDGIX_UI_SCRIPT_ANSWERS";

struct ScriptLine {
    int number = 0;    // in the file, from 1
    std::string text;  // UTF-8, without surrounding blanks
};

struct ScriptBlock {
    enum class Status {
        NoScript,  // LEDGIX_UI_SCRIPT not set: a person (if any) runs the form
        NoBlock,   // the script's head is not this form's block: close at once
        Block,     // play `lines`
    };
    Status status = Status::NoScript;
    std::vector<ScriptLine> lines;  // comments and blank lines left out
    std::string note;               // why there is no block, for the console
};

// True while LEDGIX_UI_SCRIPT names a script: the process is played by it,
// so no dialog waits for a person, in any backend.
bool scriptInPlay();

// Takes the block of the form at the script's head (if it is this form's) and
// moves the position past it.
ScriptBlock takeFormBlock(const std::string& formName);

// A whole number as a script writes it ("6", "-1"); nullopt for anything else.
std::optional<int> scriptNumber(const std::string& text);

// One script line split into its words: command, control, and the rest.
struct ScriptCommand {
    std::string command, control, argument;
};
ScriptCommand splitScriptLine(const std::string& text);

// Answers queued by `answer N` lines, taken by the next message dialogs
// before LEDGIX_UI_ANSWERS.
void queueScriptAnswer(int result);
std::optional<int> takeScriptAnswer();

}  // namespace ui

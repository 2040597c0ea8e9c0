/*
 * Serves every UI request on standard error in UTF-8 without opening a window. A dialog is written
 * as its caption, kind, indented text and buttons. It is then answered by answerWithoutAPerson,
 * whose result and source are printed, and that result is returned as the modal result. Forms get
 * in-memory MemoryControls, and canRunForPerson always answers false, so a person never works a
 * form here. Wait-window changes become "wait:" lines, and every line starts with the module name
 * in brackets, converted from Windows-1250.
 */
#include "ui/console_backend.h"

#include "platform/code_page.h"
#include "ui/form_script.h"
#include "ui/memory_controls.h"
#include "ui/module_name.h"
#include "ui/stderr_output.h"
#include "ui/unattended_answer.h"

namespace ui {
namespace {

std::string prefix() {
    return "[" + platform::cp1250ToUtf8(moduleName()) + "] ";
}

std::string utf8Caption(const ButtonInfo& b) {
    return platform::cp1250ToUtf8(displayCaption(b.caption));
}

// Each line of the text indented, CR LF, LF and CR all ending a line.
std::string indented(const std::string& utf8) {
    std::string out = "    ";
    for (size_t i = 0; i < utf8.size(); ++i) {
        const char c = utf8[i];
        if (c == '\r' || c == '\n') {
            // A CR directly followed by LF counts as one line end, so "a\r\nb" gives two indented
            // lines rather than a blank one between them.
            if (c == '\r' && i + 1 < utf8.size() && utf8[i + 1] == '\n') ++i;
            out += "\n    ";
        } else {
            out += c;
        }
    }
    // Text that ends in a line break leaves one indented empty line: "a\n" becomes "    a\n
    // \n", and an empty text gives "    \n".
    return out + "\n";
}

// [sodrin] Potwierdzenie (confirmation)
//     Czy wydrukowac raport?
//     buttons: Tak (6, default) | Nie (7, cancel)
//     answer: 6 Tak (LEDGIX_UI_ANSWERS)
std::string describe(const Dialog& dialog, const UnattendedAnswer& answer) {
    std::string out = prefix() + platform::cp1250ToUtf8(dialog.caption) + " (" +
                      dialogKindName(dialog.kind) + ")\n";
    out += indented(platform::cp1250ToUtf8(dialog.text));
    out += "    buttons:";
    // With no buttons the line reads "buttons: none", and the loop below adds nothing.
    if (dialog.buttons.empty()) out += " none";
    std::string answered;
    for (size_t i = 0; i < dialog.buttons.size(); ++i) {
        const auto& b = dialog.buttons[i];
        out += i == 0 ? " " : " | ";
        out += utf8Caption(b) + " (" + std::to_string(b.modalResult);
        // Default and cancel are matched by position, so a rule position that names no shown
        // button marks none of them.
        if (b.position == dialog.defaultPosition) out += ", default";
        if (b.position == dialog.cancelPosition) out += ", cancel";
        out += ")";
        // Only the first button whose modal result equals the answer names it. If none matches,
        // the answer line shows just the number and its source.
        if (answered.empty() && b.modalResult == answer.result) answered = " " + utf8Caption(b);
    }
    out += "\n    answer: " + std::to_string(answer.result) + answered + " (" + answer.how + ")\n";
    return out;
}

}  // namespace

int ConsoleBackend::showDialog(const Dialog& dialog) {
    const UnattendedAnswer answer = answerWithoutAPerson(dialog);
    std::string out;
    // The warning line is built ahead of the description so that both go out in the single write
    // below.
    if (!answer.warning.empty()) out = prefix() + "warning: " + answer.warning + "\n";
    writeToStderr(out + describe(dialog, answer));
    return answer.result;
}

std::unique_ptr<FormControls> ConsoleBackend::createForm(const FormDescription& form) {
    return std::make_unique<MemoryControls>(form);
}

void ConsoleBackend::formNote(const std::string& formName, const std::string& utf8) {
    writeToStderr(prefix() + "form " + platform::cp1250ToUtf8(formName) + ": " + utf8 + "\n");
}

void ConsoleBackend::formNotShown(const std::string& formName, const std::string& why) {
    std::string text = prefix() + "form " + platform::cp1250ToUtf8(formName) + ": ";
    text += why.empty() ? "no window in console mode" : why;
    // An empty reason falls back to the console-mode text. The line also prints mrCancel's value,
    // the result the form closed with.
    writeToStderr(text + ", closed as cancelled (" + std::to_string(mrCancel) + ")\n");
}

// The progress-bar flag has no console form, so a shown window prints the same kind of line as a
// text change.
void ConsoleBackend::waitWindowShown(const std::string& text, bool) {
    writeToStderr(prefix() + "wait: " + platform::cp1250ToUtf8(text) + "\n");
}

void ConsoleBackend::waitTextChanged(const std::string& text) {
    writeToStderr(prefix() + "wait: " + platform::cp1250ToUtf8(text) + "\n");
}

void ConsoleBackend::waitWindowHidden() {
    writeToStderr(prefix() + "wait: done\n");
}

ConsoleBackend& consoleBackend() {
    // A function-local static, so there is one console backend per copy of this code, built on the
    // first call.
    static ConsoleBackend backend;
    return backend;
}

}  // namespace ui

/*
 * Chooses the modal result a dialog gets when nobody answers it. answerWithoutAPerson takes the
 * form script's next answer first, else the next LEDGIX_UI_ANSWERS value, which unattendedAnswer
 * parses. defaultAnswer supplies every fallback; `how` records which path chose the result, and
 * `warning` is set only for a value that is not a number.
 */
#include "ui/unattended_answer.h"

#include <charconv>

#include "platform/text_trim.h"
#include "ui/form_script.h"
#include "ui/scripted_answers.h"

namespace ui {
namespace {

// A button whose result is mrNone, such as Pomoc, leaves the dialog open, so it cannot answer it.
bool closes(const ButtonInfo* button) {
    return button != nullptr && button->modalResult != mrNone;
}

std::optional<int> parseResult(const std::string& value) {
    const char* begin = value.data();
    const char* end = begin + value.size();
    if (begin != end && *begin == '+') ++begin;  // from_chars takes only '-'
    int result = 0;
    const auto [ptr, ec] = std::from_chars(begin, end, result);
    // Rejects trailing characters ("6x"), a lone "+", and numbers outside int range; "+6" gives 6.
    if (ec != std::errc() || ptr != end || begin == end) return std::nullopt;
    return result;
}

}  // namespace

UnattendedAnswer defaultAnswer(const Dialog& dialog) {
    if (const auto* b = shownButton(dialog, dialog.defaultPosition); closes(b))
        return {b->modalResult, "default button", {}};
    if (const auto* b = shownButton(dialog, dialog.cancelPosition); closes(b))
        return {b->modalResult, "cancel button", {}};
    // Reached only when neither the default nor the cancel position names a closing button.
    for (const auto& b : dialog.buttons)
        if (closes(&b)) return {b.modalResult, "first button", {}};
    return {mrCancel, "closed, no button closes it", {}};
}

UnattendedAnswer unattendedAnswer(const Dialog& dialog,
                                  const std::optional<std::string>& scripted) {
    if (!scripted) return defaultAnswer(dialog);
    const std::string value(platform::trimmed(*scripted));
    if (value.empty()) {
        UnattendedAnswer a = defaultAnswer(dialog);
        a.how = "LEDGIX_UI_ANSWERS, empty value: " + a.how;
        return a;
    }
    if (const auto result = parseResult(value)) {
        UnattendedAnswer a{*result, "LEDGIX_UI_ANSWERS", {}};
        bool shown = false;
        // The result is returned even when no shown button carries it, e.g. 42; that case is only
        // noted in `how`.
        for (const auto& b : dialog.buttons) shown = shown || b.modalResult == *result;
        if (!shown) a.how += ", no such button shown";
        return a;
    }
    // For example "yes" gets the default answer, with a warning naming the value.
    UnattendedAnswer a = defaultAnswer(dialog);
    a.warning = "LEDGIX_UI_ANSWERS value \"" + value + "\" is not a modal result; " + a.how +
                " answers instead";
    a.how = "LEDGIX_UI_ANSWERS, not a number: " + a.how;
    return a;
}

UnattendedAnswer answerWithoutAPerson(const Dialog& dialog) {
    if (const auto scripted = takeScriptAnswer()) return {*scripted, "LEDGIX_UI_SCRIPT", {}};
    return unattendedAnswer(dialog, takeScriptedAnswer());
}

}  // namespace ui

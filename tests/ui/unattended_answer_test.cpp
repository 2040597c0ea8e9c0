// Answers given without a person: default button rules and scripted values.
#include "ui/unattended_answer.h"

#include <gtest/gtest.h>

#include <optional>

using namespace ui;

namespace {

// One row holds the buttons shown, the default and cancel masks (0 lets the dialog choose), the
// scripted value, the expected result and whether a warning is expected.
struct AnswerCase {
    const char* name;
    ButtonMask buttons, defaultMask, cancelMask;
    std::optional<std::string> scripted;
    int result;
    bool warned;
};

// Scripted values are integers after trimming spaces, and a leading + is accepted. Any integer is
// returned as given, shown or not, even 42. An empty value takes the default silently. A
// non-number, trailing junk or a value too large falls back to the default with a warning.
const AnswerCase kAnswers[] = {
    {"ErrorOk", OK, 0, 0, std::nullopt, mrOk, false},
    {"YesNoTakesYes", Tak | Nie, 0, 0, std::nullopt, mrYes, false},
    {"DefaultMaskNie", Tak | Nie, Nie, Nie, std::nullopt, mrNo, false},
    {"AbortRetryIgnoreRetries", 112, 0, 0, std::nullopt, mrRetry, false},
    // Default Ponow is not shown: the cancel button answers, as Escape would.
    {"NieAloneCancels", Nie, 0, 0, std::nullopt, mrNo, false},
    {"AnulujAloneCancels", Anuluj | Pomoc, 0, 0, std::nullopt, mrCancel, false},
    // Neither default (Ponow) nor cancel (OK) shown: first button that closes.
    {"AbortIgnoreTakesFirst", Przerwij | Ignoruj, 0, 0, std::nullopt, mrAbort, false},
    // Pomoc never closes the dialog, even as its default.
    {"PomocDefaultFallsToCancel", Tak | Nie | Pomoc, Pomoc, 0, std::nullopt, mrNo, false},
    {"PomocAloneIsClosed", Pomoc, 0, 0, std::nullopt, mrCancel, false},
    {"NoButtonsIsClosed", 0, 0, 0, std::nullopt, mrCancel, false},
    {"ScriptedValue", Tak | Nie, 0, 0, "7", mrNo, false},
    {"ScriptedValueSpaces", Tak | Nie, 0, 0, " 7 ", mrNo, false},
    {"ScriptedPlusSign", Tak | Nie, 0, 0, "+7", mrNo, false},
    {"ScriptedButtonNotShownTakenAsGiven", OK, 0, 0, "6", mrYes, false},
    {"ScriptedOutsideTable", OK, 0, 0, "42", 42, false},
    {"EmptyValueTakesDefault", Tak | Nie, 0, 0, "", mrYes, false},
    {"NotANumberTakesDefault", Tak | Nie, 0, 0, "Nie", mrYes, true},
    {"TrailingJunk", Tak | Nie, 0, 0, "7x", mrYes, true},
    {"TooLarge", OK, 0, 0, "99999999999", mrOk, true},
};

// Failure messages and parameter listings name the case instead of printing the struct's bytes.
void PrintTo(const AnswerCase& c, std::ostream* os) {
    *os << c.name;
}

class Answers : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(Answers, Result) {
    const auto& c = GetParam();
    const Dialog d = messageDialog("", "?", MessageKind::Confirmation, c.buttons, c.defaultMask,
                                   c.cancelMask, 0);
    const UnattendedAnswer a = unattendedAnswer(d, c.scripted);
    EXPECT_EQ(a.result, c.result);
    // The warning is streamed so that a mismatch shows its text.
    EXPECT_EQ(!a.warning.empty(), c.warned) << a.warning;
}

// Case names become test names, so each must be unique and use only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(UnattendedAnswer, Answers, ::testing::ValuesIn(kAnswers),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

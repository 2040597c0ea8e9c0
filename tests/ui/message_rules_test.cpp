// Default and cancel buttons, captions and button order of the message dialog.
#include "ui/message_rules.h"

#include <gtest/gtest.h>

#include "ui/dialog.h"

using namespace ui;

namespace {

// One rule case holds the buttons shown, the masks that may name the default and the cancel
// button, and the positions the rules must choose, numbered like kTak and its neighbours.
struct ButtonRuleCase {
    const char* name;
    ButtonMask buttons, defaultMask, cancelMask;
    int defaultPosition, cancelPosition;
};

// These are positions in the button table, in the order buttonsOf returns them and
// ButtonTableInPositionOrder checks index by index.
constexpr int kTak = 0, kNie = 1, kOK = 2, kAnuluj = 3, kPonow = 5, kWszystkie = 7;

// In rows with empty masks, the default is Tak if shown, else OK, else Ponow, even when Ponow is
// not shown. Escape goes to Anuluj, else Nie, else OK. A mask picks its lowest position:
// Ignoruj|Anuluj gives Anuluj, 3 before 6. A mask may also name an unshown button, and bits above
// the buttons count as no mask.
const ButtonRuleCase kButtonRules[] = {
    {"OkOnlyIsDefaultAndCancel", OK, 0, 0, kOK, kOK},
    {"TakDefaultNieCancels", Tak | Nie, Tak, 0, kTak, kNie},
    {"TakNieAnulujTakAndAnuluj", Tak | Nie | Anuluj, 0, 0, kTak, kAnuluj},
    {"AbortRetryIgnoreCancelIsHiddenOk", 112, 0, 0, kPonow, kOK},
    {"BothMasksNie", Tak | Nie, Nie, Nie, kNie, kNie},
    {"LowestPositionOfMaskWins", OK | Anuluj | Ignoruj, Ignoruj | Anuluj, Ignoruj | OK, kAnuluj,
     kOK},
    {"MaskMayNameHiddenButton", OK, Wszystkie, Wszystkie, kWszystkie, kWszystkie},
    {"NieAloneDefaultIsHiddenPonow", Nie, 0, 0, kPonow, kNie},
    {"NoButtons", 0, 0, 0, kPonow, kOK},
    {"BitsBeyondButtonsAreNoMask", Tak | Nie, 0x8000, 0xF800, kTak, kNie},
};

// Lets gtest print a failing case by its name rather than as raw bytes.
void PrintTo(const ButtonRuleCase& c, std::ostream* os) {
    *os << c.name;
}

class ButtonRules : public ::testing::TestWithParam<ButtonRuleCase> {};

TEST_P(ButtonRules, DefaultAndCancelPositions) {
    const auto& c = GetParam();
    EXPECT_EQ(defaultButtonPosition(c.buttons, c.defaultMask), c.defaultPosition);
    EXPECT_EQ(cancelButtonPosition(c.buttons, c.cancelMask), c.cancelPosition);
}

// Each case's name becomes the test's suffix, so names must stay unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(MessageRules, ButtonRules, ::testing::ValuesIn(kButtonRules),
                         [](const auto& info) { return std::string(info.param.name); });

// The buttons of a mask as a view lays them out, left to right, and which of
// them Enter and Escape press: -1 when the rules choose one not shown.
TEST(MessageRules, ButtonRowForAView) {
    // Each case lists the component names left to right and the indexes in that row that Enter and
    // Escape press.
    const struct {
        ButtonMask buttons, defaultMask, cancelMask;
        std::vector<std::string> shown;
        int defaultIndex, cancelIndex;
    } cases[] = {
        // Przerwij, Ponow, Ignoruj: Ponow is default; Escape's OK is not shown.
        {112, 0, 0, {"Przerwij", "Ponow", "Ignoruj"}, 1, -1},
        {Tak | Nie | Anuluj, 0, 0, {"Tak", "Nie", "Anuluj"}, 0, 2},
        {Tak | Nie, Nie, Nie, {"Tak", "Nie"}, 1, 1},
        {OK, 0, 0, {"OK"}, 0, 0},
        {Nie, 0, 0, {"Nie"}, -1, 0},  // the default falls on Ponow, not shown
        {0, 0, 0, {}, -1, -1},
    };
    for (const auto& c : cases) {
        const Dialog d =
            messageDialog("", "", MessageKind::Warning, c.buttons, c.defaultMask, c.cancelMask, 0);
        std::vector<std::string> names;
        for (const auto& b : d.buttons) names.push_back(b.componentName);
        EXPECT_EQ(names, c.shown) << c.buttons;
        // shownIndex turns a table position into an index into d.buttons. For mask 112 the default
        // position 5 becomes 1, because Ponow is second of the three shown.
        EXPECT_EQ(shownIndex(d, d.defaultPosition), c.defaultIndex) << c.buttons;
        EXPECT_EQ(shownIndex(d, d.cancelPosition), c.cancelIndex) << c.buttons;
    }
}

TEST(MessageRules, ButtonTableInPositionOrder) {
    EXPECT_EQ(112, Przerwij | Ponow | Ignoruj);
    // Bits beyond the buttons add no entries, so the full mask still gives 11.
    const auto all = buttonsOf(kAllButtons | 0xF800);
    ASSERT_EQ(all.size(), 11u);
    // Modal results by position; the last, Pomoc, carries 0.
    const int results[] = {6, 7, 1, 2, 3, 4, 5, 8, 9, 10, 0};
    const char* captions[] = {"&Tak",
                              "&Nie",
                              "OK",
                              "&Anuluj",
                              "&Przerwij",
                              "P&on\xF3w",
                              "&Ignoruj",
                              "&Wszystkie",
                              "Nie dla wszystkich",
                              "Tak dla wszystkich",
                              "Pomoc"};
    for (int i = 0; i < 11; ++i) {
        EXPECT_EQ(all[i].position, i);
        EXPECT_EQ(all[i].modalResult, results[i]) << i;
        EXPECT_STREQ(all[i].caption, captions[i]);
    }
    // The order follows position, not the order the bits are written: Anuluj|Tak|Pomoc comes back
    // as Tak, Anuluj, Pomoc.
    const auto some = buttonsOf(Anuluj | Tak | Pomoc);
    ASSERT_EQ(some.size(), 3u);
    EXPECT_STREQ(some[0].componentName, "Tak");
    EXPECT_STREQ(some[1].componentName, "Anuluj");
    EXPECT_STREQ(some[2].componentName, "Pomoc");
}

// A lone & is dropped, a doubled one leaves a single &, and a trailing & vanishes.
TEST(MessageRules, DisplayCaptionDropsAcceleratorMarks) {
    EXPECT_EQ(displayCaption("&Tak"), "Tak");
    EXPECT_EQ(displayCaption("P&on\xF3w"), "Pon\xF3w");
    EXPECT_EQ(displayCaption("A&&B"), "A&B");
    EXPECT_EQ(displayCaption("koniec&"), "koniec");
    EXPECT_EQ(displayCaption("Nie dla wszystkich"), "Nie dla wszystkich");
}

TEST(MessageRules, WindowCaptionPerKind) {
    EXPECT_EQ(kindCaption(MessageKind::Warning),
              "Ostrze\xBF"
              "enie");
    EXPECT_EQ(kindCaption(MessageKind::Error),
              "B\xB3\xB9"
              "d");
    EXPECT_EQ(kindCaption(MessageKind::Information), "Informacja");
    EXPECT_EQ(kindCaption(MessageKind::Confirmation), "Potwierdzenie");
    // The application's title: the program's own name.
    EXPECT_EQ(kindCaption(MessageKind::Custom), "ui_tests");
    // A kind value outside the enum falls back to the same program-name caption as Custom.
    EXPECT_EQ(kindCaption(static_cast<MessageKind>(9)), "ui_tests");
}

// An empty caption takes the kind's own, and a kind outside the enum builds a DialogKind::Custom
// dialog.
TEST(MessageRules, ExplicitCaptionReplacesTheKindsOne) {
    EXPECT_EQ(messageDialog("Drukarka", "x", MessageKind::Error, OK, 0, 0, 0).caption, "Drukarka");
    EXPECT_EQ(messageDialog("", "x", MessageKind::Error, OK, 0, 0, 0).caption,
              "B\xB3\xB9"
              "d");
    const Dialog odd = messageDialog("", "x", static_cast<MessageKind>(9), OK, 0, 0, 0);
    EXPECT_EQ(odd.kind, DialogKind::Custom);
    EXPECT_EQ(odd.caption, "ui_tests");
}

// A plain message has one OK button that both Enter and Escape press. An empty caption argument
// gives the program's name, and a non-empty one replaces it.
TEST(MessageRules, PlainMessageBox) {
    const Dialog d = plainMessage("Brak papieru", "");
    EXPECT_EQ(d.kind, DialogKind::Plain);
    EXPECT_EQ(d.caption, "ui_tests");
    ASSERT_EQ(d.buttons.size(), 1u);
    EXPECT_EQ(d.buttons[0].modalResult, mrOk);
    EXPECT_EQ(d.defaultPosition, kOK);
    EXPECT_EQ(d.cancelPosition, kOK);
    EXPECT_EQ(plainMessage("x", "Sodrin").caption, "Sodrin");
}

}  // namespace

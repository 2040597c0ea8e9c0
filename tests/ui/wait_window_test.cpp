// The wait window: one per library, and the text replacement rule.
#include "ui/wait_window.h"

#include "ui_fixture.h"

namespace {

using ::testing::internal::CaptureStderr;
using ::testing::internal::GetCapturedStderr;

// Only this exact byte string counts as the replaceable please-wait text; near variants do not.
const std::string kPleaseWait = "Prosz\xEA czeka\xE6...";

// While the text is the please-wait one, a show with new text replaces it. Once the text is
// specific, show changes nothing, while setText always replaces it on a shown window. hide
// succeeds once; a later show reopens the window.
TEST(WaitWindowState, ShowReplacesOnlyThePleaseWaitText) {
    using Change = ui::WaitWindowState::Change;
    ui::WaitWindowState w;
    EXPECT_FALSE(w.setText("x"));  // no window: nothing happens
    EXPECT_FALSE(w.shown());
    EXPECT_EQ(w.show(kPleaseWait), Change::Shown);
    EXPECT_EQ(w.show(kPleaseWait), Change::None);  // same text: nothing to do
    EXPECT_EQ(w.show("Raport okresowy"), Change::TextChanged);
    EXPECT_EQ(w.text(), "Raport okresowy");
    EXPECT_EQ(w.show("Inny tekst"), Change::None);  // a specific text stays
    EXPECT_EQ(w.show(kPleaseWait), Change::None);
    EXPECT_EQ(w.text(), "Raport okresowy");
    EXPECT_TRUE(w.setText("Inny tekst"));
    EXPECT_EQ(w.text(), "Inny tekst");
    EXPECT_TRUE(w.hide());
    EXPECT_FALSE(w.hide());
    EXPECT_FALSE(w.shown());
    // Close variants of the text are not the text.
    EXPECT_EQ(w.show("Prosze czekac..."), Change::Shown);
    EXPECT_EQ(w.show("Raport"), Change::None);
}

class WaitWindow : public UiTest {};

TEST_F(WaitWindow, EmptyTextThenSetWaitTextFillsIt) {
    CaptureStderr();
    ui::showWaitWindow("");
    EXPECT_TRUE(ui::waitWindowShown());
    // The current text "" is not the please-wait text, so this show leaves it empty.
    ui::showWaitWindow("Drukowanie");  // "" is not the please-wait text
    EXPECT_EQ(ui::waitWindowText(), "");
    ui::setWaitText("Drukowanie");
    EXPECT_EQ(ui::waitWindowText(), "Drukowanie");
    ui::hideWaitWindow();
    // The second hide and the setText after closing change nothing and log nothing.
    ui::hideWaitWindow();
    ui::setWaitText(
        "po zamkni\xEA"
        "ciu");
    EXPECT_FALSE(ui::waitWindowShown());
    GetCapturedStderr();
    const auto lines = logLines();
    ASSERT_EQ(lines.size(), 3u);  // show, text, hide: nothing for the calls that change nothing
    EXPECT_NE(lines[0].find("\"wait\": \"show\", \"text\": \"\""), std::string::npos);
    EXPECT_NE(lines[1].find("\"wait\": \"text\", \"text\": \"Drukowanie\""), std::string::npos);
    EXPECT_NE(lines[2].find("\"wait\": \"hide\""), std::string::npos);
}

TEST_F(WaitWindow, ShowOnExistingWindowFollowsTheRule) {
    CaptureStderr();
    ui::showWaitWindow(kPleaseWait);
    ui::showWaitWindow("Test wszystkich sterownik\xF3w", true);
    // The text is already specific, so "Zmiana" is ignored and prints nothing.
    ui::showWaitWindow("Zmiana");
    EXPECT_EQ(ui::waitWindowText(), "Test wszystkich sterownik\xF3w");
    // Only the two changes reach stderr, prefixed by the module name set in SetUp; the hide in
    // TearDown comes after the capture ends.
    EXPECT_EQ(GetCapturedStderr(),
              "[test] wait: Prosz\u0119 czeka\u0107...\n"
              "[test] wait: Test wszystkich sterownik\u00F3w\n");
}

}  // namespace

namespace {

TEST_F(WaitWindow, ScopeHidesItOnEveryWayOut) {
    ::testing::internal::CaptureStderr();
    auto stopsEarly = [](bool early) {
        // The scope's destructor hides the window both on the early return and while the exception
        // unwinds.
        ui::WaitWindowScope wait("Trwa sprawdzanie ...");
        if (early) return 1;
        throw std::runtime_error("failed");
    };
    EXPECT_EQ(stopsEarly(true), 1);
    EXPECT_FALSE(ui::waitWindowShown());
    EXPECT_THROW(stopsEarly(false), std::runtime_error);
    EXPECT_FALSE(ui::waitWindowShown());
    ::testing::internal::GetCapturedStderr();
    // Two show and hide pairs give four log lines.
    EXPECT_EQ(logLines().size(), 4u);  // show, hide, show, hide
}

}  // namespace

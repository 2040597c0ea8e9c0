// The link thread with a short prompt interval: woken by the reply, the
// prompt, late replies, unsent requests of a caller who gave up, the end.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>

#include "manager/remote_link.h"
#include "tests/remote/loopback.h"

namespace ledgix::remote {
namespace {

using namespace std::chrono_literals;
using remote_test::ScriptedTerminal;
using remote_test::testAddress;

class RemoteLinkTest : public ::testing::Test {
  protected:
    std::unique_ptr<RemoteLink> makeLink(std::function<bool()> keepWaiting) {
        RemoteLink::Options options;
        options.host = address;
        options.port = 9200;
        options.promptInterval = 300ms;
        options.connectTimeout = 2000ms;
        auto link = std::make_unique<RemoteLink>(options, [this, keepWaiting] {
            ++prompts;
            return keepWaiting();
        });
        link->start();
        return link;
    }
    std::string address = testAddress();
    std::atomic<int> prompts{0};
};

TEST_F(RemoteLinkTest, ReplyComesBackToItsCaller) {
    ScriptedTerminal terminal(address, [](const std::string& line) { return line + "\tRS\t\r\n"; });
    auto link = makeLink([] { return false; });
    for (int i = 0; i < 20; ++i) {
        std::string request = "call " + std::to_string(i);
        EXPECT_EQ(link->call(request), request + "\tRS\t");
    }
    EXPECT_EQ(prompts.load(), 0);
}

TEST_F(RemoteLinkTest, PromptRepeatsWhileTheUserWaitsAndGivingUpReturnsNothing) {
    ScriptedTerminal terminal(address, [](const std::string&) { return std::string(); });
    int answers = 0;
    auto link = makeLink([&] { return ++answers < 3; });  // Tak, Tak, Nie
    EXPECT_EQ(link->call("never answered"), std::nullopt);
    EXPECT_EQ(prompts.load(), 3);
}

// The prompt's dialog runs an event loop, through which a host may call again
// while its first call waits: that call must not wait for itself.
TEST_F(RemoteLinkTest, CallFromInsideThePromptGetsNoReplyAndSendsNothing) {
    ScriptedTerminal terminal(address, [](const std::string&) { return std::string(); });
    std::unique_ptr<RemoteLink> link;
    std::optional<std::string> inner = "not called";
    link = makeLink([&] {
        inner = link->call("inner");
        return false;
    });
    EXPECT_EQ(link->call("outer"), std::nullopt);
    EXPECT_EQ(inner, std::nullopt);
    EXPECT_TRUE(terminal.waitForLines(1));
    EXPECT_EQ(terminal.lines(), std::vector<std::string>{"outer"});
}

TEST_F(RemoteLinkTest, LateReplyIsDroppedNotTakenForTheNextCall) {
    ScriptedTerminal terminal(address, [](const std::string&) { return std::string(); });
    auto link = makeLink([] { return false; });
    EXPECT_EQ(link->call("first"), std::nullopt);
    EXPECT_EQ(link->repliesOutstanding(), 1u);
    terminal.setScript([&](const std::string&) { return std::string("\tRS\tsecond\r\n"); });
    terminal.send("\tRS\tfirst\r\n");  // the late one
    EXPECT_EQ(link->call("second"), "\tRS\tsecond");
    EXPECT_EQ(link->repliesOutstanding(), 0u);
}

TEST_F(RemoteLinkTest, RequestOfACallerWhoGaveUpBeforeItWentIsNeverSent) {
    // Nothing listens until the caller has given up; the link then reconnects
    // for the next call, which alone reaches the terminal.
    auto link = makeLink([] { return false; });
    EXPECT_EQ(link->call("refused"), std::nullopt);
    ScriptedTerminal terminal(address);
    EXPECT_EQ(link->call("\tNF\tx\t\tRS\t"), "\tRS\t0\t");
    EXPECT_EQ(terminal.lines(), std::vector<std::string>{"\tNF\tx\t\tRS\t"});
    EXPECT_EQ(prompts.load(), 0);
}

TEST_F(RemoteLinkTest, StoppedLinkAnswersNothingAtOnce) {
    ScriptedTerminal terminal(address);
    auto link = makeLink([] { return true; });
    EXPECT_EQ(link->call("a"), "\tRS\t0\t");
    link->requestStop();
    EXPECT_EQ(link->call("b"), std::nullopt);
    link->stop();
    EXPECT_TRUE(link->ended());
    EXPECT_EQ(link->call("c"), std::nullopt);
    EXPECT_EQ(terminal.lines().size(), 1u);
}

TEST_F(RemoteLinkTest, StopWakesACallerWhoIsWaiting) {
    ScriptedTerminal terminal(address, [](const std::string&) { return std::string(); });
    auto link = makeLink([] { return true; });  // would wait for ever
    std::thread stopper([&] {
        terminal.waitForLines(1);
        link->requestStop();
    });
    EXPECT_EQ(link->call("waiting"), std::nullopt);
    stopper.join();
}

TEST_F(RemoteLinkTest, StatusTellsWhatTheLinkDidLast) {
    ScriptedTerminal terminal(address, [](const std::string&) { return "\tRS\t0\t\r\n"; });
    auto link = makeLink([] { return false; });
    ASSERT_TRUE(link->call("x"));
    EXPECT_EQ(link->status(), "Odbieranie: \tRS\t0\t");
    terminal.setScript([&](const std::string&) {
        terminal.hangUp();
        return std::string();
    });
    bool written = false;
    EXPECT_EQ(link->call("y", &written), std::nullopt);
    EXPECT_TRUE(written);
    EXPECT_TRUE(link->ended());
    EXPECT_TRUE(link->failed());
    EXPECT_NE(link->status().find("Odbieranie"), 0u);
}

// Between calls: the terminal going away costs nothing (the next call
// connects again); a reply nobody asked for ends the link before the next
// request could take it for its own.
TEST_F(RemoteLinkTest, BetweenCallsHangUpsReconnectAndStrayRepliesEndTheLink) {
    ScriptedTerminal terminal(address, [](const std::string& line) { return line + "\tRS\t\r\n"; });
    auto link = makeLink([] { return false; });
    ASSERT_EQ(link->call("a"), "a\tRS\t");
    terminal.hangUp();
    EXPECT_EQ(link->call("b"), "b\tRS\t");
    EXPECT_EQ(terminal.connections(), 2);
    terminal.send("\tRS\tstray\r\n");
    for (int i = 0; i < 200 && !link->failed(); ++i) std::this_thread::sleep_for(25ms);
    bool written = true;
    EXPECT_EQ(link->call("c", &written), std::nullopt);
    EXPECT_FALSE(written);
    EXPECT_TRUE(link->failed());
    EXPECT_EQ(terminal.lines(), (std::vector<std::string>{"a", "b"}));
}

TEST_F(RemoteLinkTest, StoppedLinkHasNotFailed) {
    ScriptedTerminal terminal(address);
    auto link = makeLink([] { return false; });
    link->stop();
    EXPECT_TRUE(link->ended());
    EXPECT_FALSE(link->failed());
}

}  // namespace
}  // namespace ledgix::remote

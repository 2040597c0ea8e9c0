// Request lines built and reply lines read, as pure text.
#include <gtest/gtest.h>

#include <cstdlib>

#include "manager/remote_protocol.h"
#include "platform/date_time.h"
#include "platform/ini_document.h"
#include "platform/regional_settings.h"

namespace ledgix::remote {
namespace {

TEST(RemoteProtocolTest, NextFieldTakesTheTextBeforeEachTab) {
    std::string text = "a\tb\t\tc";
    EXPECT_EQ(nextField(text), "a");
    EXPECT_EQ(nextField(text), "b");
    EXPECT_EQ(nextField(text), "");
    EXPECT_EQ(nextField(text), "");  // no tab left: empty, and the text stays
    EXPECT_EQ(text, "c");
}

TEST(RemoteProtocolTest, RepliesAreReadByTheirFields) {
    struct Case {
        const char* line;
        size_t n;
        std::optional<int32_t> result;
        std::vector<std::string> values;
    } cases[] = {
        {"\tRS\t0\t", 0, 0, {}},
        {"\tRS\t-12\t", 2, -12, {}},
        {"\tPR\t\t12\t30\t0\tRS\t", 2, 0, {"12", "30"}},
        {"\tPR\t\t\t0\tRS\t", 1, 0, {""}},
        {"\tRS\t12a\t", 0, std::nullopt, {}},
        {"\tRS\t\t", 0, std::nullopt, {}},
        {"\tPR\t\t1\tRS\t", 2, std::nullopt, {"1", "RS"}},  // too few fields
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        Reply reply = parseReply(c.line, c.n);
        EXPECT_EQ(reply.result, c.result);
        EXPECT_EQ(reply.values, c.values);
    }
}

TEST(RemoteProtocolTest, ValuesThatWouldSplitTheLineBecomeSpaces) {
    std::vector<CallParameter> params = {{"Napis", 'S', "a\tb\r\nc"}};
    EXPECT_EQ(buildRequestLine("dfX", params),
              "\tNF\tdfX\t\tLP\t1\t\tPR\tNapis\t\tTP\tS\t\tWP\ta b  c\t\tRS\t");
}

TEST(RemoteProtocolTest, ReceiptTextKeepsSectionsAndLinesInOrder) {
    platform::IniDocument doc;
    doc.load("[NAGLOWEK]\r\nSUMA=5.00\r\n[1]\r\nTOWAR=Chleb\r\nCENA=5.00\r\n");
    EXPECT_EQ(receiptText(doc),
              "[NAGLOWEK]\xFFSUMA=5.00\xFF\xFF[1]\xFFTOWAR=Chleb\xFF"
              "CENA=5.00\xFF\xFF");
    EXPECT_EQ(decodeLineBreaks("a\xFF"
                               "b"),
              "a\r\nb");
}

TEST(RemoteProtocolTest, NumbersAndDatesUseTheRegionalSettings) {
    setenv("LC_ALL", "C", 1);
    platform::reloadRegionalSettings();
    EXPECT_EQ(realText(0.5), "0.5");
    EXPECT_EQ(realText(23), "23");
    EXPECT_EQ(realText(1.0 / 3), "0.333333333333333");
    EXPECT_EQ(realText(1.5e-7), "1.5E-7");
    EXPECT_EQ(dateTimeText(platform::encodeDate(2024, 5, 6)), "05/06/24");
    setenv("LC_ALL", "pl_PL.UTF-8", 1);
    platform::reloadRegionalSettings();
    if (platform::regionalSettings().decimalSeparator == ',') {
        EXPECT_EQ(realText(0.5), "0,5");
        EXPECT_EQ(realText(-1234.25), "-1234,25");
    }
    setenv("LC_ALL", "C", 1);
    platform::reloadRegionalSettings();
}

}  // namespace
}  // namespace ledgix::remote

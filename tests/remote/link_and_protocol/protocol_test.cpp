// Request lines built and reply lines read, as pure text.
#include <gtest/gtest.h>

#include <cstdlib>

#include "manager/remote_protocol.h"
#include "platform/date_time.h"
#include "platform/ini_document.h"
#include "platform/regional_settings.h"
#include "tools/terminal/wire_values.h"

namespace ledgix::remote {
namespace {

TEST(RemoteProtocolTest, RepliesAreReadByTheirFields) {
    // n is the number of values parseReply is told to expect; wellFormed judges the line's shape
    // separately from whether the result field is a number.
    struct Case {
        const char* line;
        size_t n;
        std::optional<int32_t> result;
        std::vector<std::string> values;
        // The "12a" and empty-result cases are well formed yet have no result. With too few fields
        // the RS marker is taken as a value; with too many, the surplus field is read as the
        // result, hence 3.
        bool wellFormed;
    } cases[] = {
        {"\tRS\t0\t", 0, 0, {}, true},
        {"\tRS\t-12\t", 2, -12, {}, true},
        {"\tPR\t\t12\t30\t0\tRS\t", 2, 0, {"12", "30"}, true},
        {"\tPR\t\t\t0\tRS\t", 1, 0, {""}, true},
        {"\tRS\t12a\t", 0, std::nullopt, {}, true},
        {"\tRS\t\t", 0, std::nullopt, {}, true},
        {"\tPR\t\t1\tRS\t", 2, std::nullopt, {"1", "RS"}, false},  // too few fields
        {"\tPR\t\t1\t2\t3\t0\tRS\t", 2, 3, {"1", "2"}, false},     // too many
        {"x\tRS\t0\t", 0, 0, {}, false},
        {"\tRS\t0\t\tRS\t", 0, 0, {}, false},
        {"\tPR\t\t1\t2\t0\tRS\tjunk", 2, 0, {"1", "2"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        Reply reply = parseReply(c.line, c.n);
        EXPECT_EQ(reply.result, c.result);
        EXPECT_EQ(reply.values, c.values);
        EXPECT_EQ(reply.wellFormed, c.wellFormed);
    }
}

TEST(RemoteProtocolTest, ValuesThatWouldSplitTheLineBecomeSpaces) {
    std::vector<CallParameter> params = {{"Napis", 'S', "a\tb\r\nc"}};
    // Each tab, CR and LF becomes one space, so the CR LF in "a\tb\r\nc" yields the two spaces in
    // "a b  c".
    EXPECT_EQ(buildRequestLine("dfX", params),
              "\tNF\tdfX\t\tLP\t1\t\tPR\tNapis\t\tTP\tS\t\tWP\ta b  c\t\tRS\t");
}

TEST(RemoteProtocolTest, ReceiptTextKeepsSectionsAndLinesInOrder) {
    platform::IniDocument doc;
    doc.load("[NAGLOWEK]\r\nSUMA=5.00\r\n[1]\r\nTOWAR=Chleb\r\nCENA=5.00\r\n");
    // Each line ends in a \xFF byte, and each section is closed by one more.
    EXPECT_EQ(receiptText(doc),
              "[NAGLOWEK]\xFFSUMA=5.00\xFF\xFF[1]\xFFTOWAR=Chleb\xFF"
              "CENA=5.00\xFF\xFF");
    // The literal is split because a hex escape takes every hex digit that follows, so "\xFFb"
    // would read as a single escape.
    EXPECT_EQ(decodeLineBreaks("a\xFF"
                               "b"),
              "a\r\nb");
}

// What the terminal loads from the receipt text is the document the host
// made, line for line, or the document is one that is never sent.
TEST(RemoteProtocolTest, ReceiptArrivesAsSentOrIsNotSent) {
    const struct {
        const char* text;
        bool sent;
    } cases[] = {
        {"[NAGLOWEK]\r\nSUMA=5.00\r\n[1]\r\nTOWAR=Chleb \xBF\xF3\xB3ty\r\nCENA=5.00\r\n", true},
        {"NUMER=1\r\n[1]\r\nTOWAR=a=b;c [d]\r\n", true},
        {"[1]\r\nTOWAR=Kawa\xFFz mlekiem\r\n", false},
        {"[1]\r\nTOWAR=Kawa\xFF[2]\xFF"
         "CENA=0.01\r\n",
         false},
        {"[1]\r\nTOWAR=Kawa\rz mlekiem\r\n", false},
        {"[1]\r\nTOWAR=Kawa\tz mlekiem\r\n", false},
        {"[1\xFF]\r\nTOWAR=Kawa\r\n", false},
    };
    // Each case that must be refused holds a \xFF byte, a bare CR or a tab inside a value or a
    // section name.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        platform::IniDocument sent;
        sent.load(c.text);
        ASSERT_EQ(receiptTravelsIntact(sent), c.sent);
        if (!c.sent) continue;
        platform::IniDocument arrived;
        // The wire text goes through the terminal's own decoder, so the check is a full round
        // trip.
        arrived.load(terminal::receiptFromWire(receiptText(sent)));
        ASSERT_EQ(arrived.sections().size(), sent.sections().size());
        for (size_t i = 0; i < sent.sections().size(); ++i) {
            EXPECT_EQ(arrived.sections()[i].name, sent.sections()[i].name);
            EXPECT_EQ(arrived.sections()[i].lines, sent.sections()[i].lines);
        }
    }
}

TEST(RemoteProtocolTest, NumbersAndDatesUseTheRegionalSettings) {
    // setenv changes the whole process, so the C locale is forced first and put back at the end
    // for later tests.
    setenv("LC_ALL", "C", 1);
    platform::reloadRegionalSettings();
    EXPECT_EQ(realText(0.5), "0.5");
    EXPECT_EQ(realText(23), "23");
    // The output has at most fifteen significant digits, and 23 prints with no decimal part.
    EXPECT_EQ(realText(1.0 / 3), "0.333333333333333");
    EXPECT_EQ(realText(1.5e-7), "1.5E-7");
    // Under the C locale the date comes out as month/day/two-digit year.
    EXPECT_EQ(dateTimeText(platform::encodeDate(2024, 5, 6)), "05/06/24");
    setenv("LC_ALL", "pl_PL.UTF-8", 1);
    platform::reloadRegionalSettings();
    // The Polish locale may not be installed, so these checks run only when the reload actually
    // picked up a comma separator.
    if (platform::regionalSettings().decimalSeparator == ',') {
        EXPECT_EQ(realText(0.5), "0,5");
        EXPECT_EQ(realText(-1234.25), "-1234,25");
    }
    setenv("LC_ALL", "C", 1);
    platform::reloadRegionalSettings();
}

}  // namespace
}  // namespace ledgix::remote

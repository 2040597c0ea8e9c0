// Daily report records whose counters cannot be summed are a bad reply (107),
// never a sum that wraps round.
#include "platform/date_time.h"
#include "tests/sodrin/sodrin_fixture.h"

namespace sodrintest {
namespace {

using DailyTotalsRangeTest = SodrinTest;

TEST_F(DailyTotalsRangeTest, CountersWhoseSumOverflowsAreABadReply) {
    start();
    const char* const records[] = {
        // 3 May: one report with the largest counter there is.
        "record add 10 2024-05-03 08:00:00 2147483647 1 1 1 1 1 1 1 1 1 1",
        // 4 May: two whose first counters add up beyond it.
        "record add 10 2024-05-04 08:00:00 2147483647 1 1 1 1 1 1 1 1 1 1",
        "record add 10 2024-05-04 09:00:00 1 1 1 1 1 1 1 1 1 1 1",
    };
    for (const char* record : records) emu->command(record);
    TDailyTotals totals{};
    EXPECT_EQ(lib->_dfPobierzRaportyDobowe(&totals, platform::encodeDate(2024, 5, 3)), 0);
    EXPECT_EQ(totals.Counters[0], 2147483647);
    EXPECT_EQ(lib->_dfPobierzRaportyDobowe(&totals, platform::encodeDate(2024, 5, 4)), 107);
}

}  // namespace
}  // namespace sodrintest

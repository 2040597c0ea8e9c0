/*
 * Checks parseSwitches against a table of argument lists. Each row gives its arguments and the
 * four task flags it should set, covering letter case, a repeated switch, unknown words and
 * near-misses (a trailing digit, no slash, a dash, an inner or leading space) that must set
 * nothing.
 */
#include "exporter/switches.h"

#include <gtest/gtest.h>

namespace dornval {
namespace {

struct SwitchCase {
    std::vector<std::string> arguments;
    bool doExport, doDailyReport, doSalesExchange, doQvxSync;
};

TEST(ExporterSwitches, SetsOnlyExactSwitchesInAnyLetterCase) {
    const SwitchCase cases[] = {
        {{}, false, false, false, false},
        {{"/EK"}, true, false, false, false},
        {{"/ek", "/Rd"}, true, true, false, false},
        {{"/WDS", "/qvx"}, false, false, true, true},
        {{"/EK1", "EK", "/E K", "-EK", " /EK"}, false, false, false, false},
        {{"/RD", "/RD", "cokolwiek", "--plugin-dir=/x"}, false, true, false, false},
    };
    for (const SwitchCase& c : cases) {
        TaskSwitches s = parseSwitches(c.arguments);
        // The printed argument list tags each failure with its row.
        std::string label = ::testing::PrintToString(c.arguments);
        EXPECT_EQ(s.doExport, c.doExport) << label;
        EXPECT_EQ(s.doDailyReport, c.doDailyReport) << label;
        EXPECT_EQ(s.doSalesExchange, c.doSalesExchange) << label;
        EXPECT_EQ(s.doQvxSync, c.doQvxSync) << label;
    }
}

}  // namespace
}  // namespace dornval

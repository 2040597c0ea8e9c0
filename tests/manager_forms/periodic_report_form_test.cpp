// The periodic report form (dfRaportFiskalnyOkresowy for a driver without a
// report dialog of its own), played by scripts: the report it orders from the
// driver and the result it returns.
#include "forms_fixture.h"
#include "manager/ledgix.h"
#include "platform/counted_text.h"
#include "platform/date_time.h"
#include "ui/form.h"

namespace forms_test {
namespace {

// Each test starts with the sibling driver loaded from the scratch directory, an ini naming it as
// the active printer, and an empty sibling log.
class PeriodicReportForm : public FormsTest {
  protected:
    void SetUp() override {
        FormsTest::SetUp();
        linkDriver("glasket.so");
        writeBytes(ini(), crlf({"[Aktywna drukarka]", "Producent=ELZAB", "Model=OMEGA",
                                "Nazwa=ELZAB OMEGA", "Plik sterownika=glasket.dll",
                                "Pelna sciezka=" + dir()}));
        DfText directory = platform::text::create(dir());
        ASSERT_EQ(dfZaladujSterownik(directory), 0);
        platform::text::release(directory);
        // Emptied after loading so that whatever the load recorded is dropped, and siblingCalls
        // then holds only what the form ordered.
        writeBytes(work / "sibling.log", "");
    }
    // Closes and unloads the driver before the base fixture restores the environment it read.
    void TearDown() override {
        dfZamknijPort();
        dfZwolnijSterownik();
        FormsTest::TearDown();
    }
};

// One scripted run: the script played, the driver's return code as the environment text, the
// expected result, and the expected sibling log.
struct ReportCase {
    const char* name;
    const char* script;
    const char* driverResult;  // SIBLING_REPORT_RC
    int32_t result;
    const char* calls;  // what the driver was asked
};

class PeriodicReportCases : public PeriodicReportForm,
                            public ::testing::WithParamInterface<ReportCase> {};

// The driver's code is set before the form runs. The empty message list shows that no message is
// raised in any case, even when the driver answers 17.
TEST_P(PeriodicReportCases, OrdersTheReportChosen) {
    const ReportCase& c = GetParam();
    setenv("SIBLING_REPORT_RC", c.driverResult, 1);
    useScript(c.script);
    EXPECT_EQ(dfRaportFiskalnyOkresowy(), c.result);
    EXPECT_EQ(siblingCalls(), c.calls);
    EXPECT_TRUE(messages().empty());
}

// A nonexistent date (2023-02-29) is refused and the next valid one is kept. Exit, Escape and an
// empty script all return 0 with no driver call, although the driver would answer 17; after Escape
// the click finds no form.
INSTANTIATE_TEST_SUITE_P(
    , PeriodicReportCases,
    ::testing::Values(
        ReportCase{"SummaryOverAMonth",
                   "form TfrmRaportFiskalnyOkresowy\nset dtpOd 2024-02-01\nset dtpDo 2024-02-29\n"
                   "click btnDrukuj\n",
                   "0", 0, "_dfRaportOkresowySumaryczny(2024,2,1,2024,2,29)\n"},
        ReportCase{"DetailedOverOneDayWithTheDriversCode",
                   "form TfrmRaportFiskalnyOkresowy\nselect rgpRodzajRaportu Szczegółowy\n"
                   "set dtpOd 2024-03-05\nset dtpDo 2024-03-05\nclick btnDrukuj\n",
                   "17", 17, "_dfRaportOkresowySzczegolowy(2024,3,5,2024,3,5)\n"},
        ReportCase{"AnImpossibleDateIsRefusedAndTheOtherKept",
                   "form TfrmRaportFiskalnyOkresowy\nset dtpOd 2023-02-29\nset dtpOd 2023-01-31\n"
                   "set dtpDo 2023-12-31\nclick btnDrukuj\n",
                   "0", 0, "_dfRaportOkresowySumaryczny(2023,1,31,2023,12,31)\n"},
        ReportCase{"Exit",
                   "form TfrmRaportFiskalnyOkresowy\nset dtpOd 2024-02-01\nclick btnWyjscie\n",
                   "17", 0, ""},
        ReportCase{"Escape", "form TfrmRaportFiskalnyOkresowy\nkey form Escape\nclick btnDrukuj\n",
                   "17", 0, ""},
        ReportCase{"NoScript", "", "17", 0, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// With no settings the form opens on the first of the current month up to today, with the summary
// report selected. The expected driver line is formatted the same way the driver records it.
TEST_F(PeriodicReportForm, OpensOnTheCurrentMonthUpToToday) {
    useScript("form TfrmRaportFiskalnyOkresowy\nclick btnDrukuj\n");
    const platform::CivilDateTime now = platform::decodeDateTime(platform::now());
    EXPECT_EQ(dfRaportFiskalnyOkresowy(), 0);
    const auto shown = formLines("shown");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(field(shown[0], "caption"), "Raport fiskalny okresowy");
    EXPECT_EQ(field(control(shown[0], "dtpOd"), "text"), ui::dateText({now.year, now.month, 1}));
    EXPECT_EQ(field(control(shown[0], "dtpDo"), "text"),
              ui::dateText({now.year, now.month, now.day}));
    EXPECT_EQ(control(shown[0], "rgpRodzajRaportu"),
              "{\"kind\": \"radio\", \"caption\": \"Rodzaj raportu\", \"items\": [\"Sumaryczny\", "
              "\"Szczeg\u00f3\u0142owy\"], \"index\": 0, \"enabled\": true, \"visible\": true}");
    char expected[96];
    std::snprintf(expected, sizeof expected, "_dfRaportOkresowySumaryczny(%d,%d,1,%d,%d,%d)\n",
                  now.year, now.month, now.year, now.month, now.day);
    EXPECT_EQ(siblingCalls(), expected);
}

// SetUp's driver is unloaded first. With none loaded the call answers 200 and no form is shown.
TEST_F(PeriodicReportForm, WithoutADriverAnswers200AndShowsNothing) {
    dfZamknijPort();
    dfZwolnijSterownik();
    useScript("form TfrmRaportFiskalnyOkresowy\nclick btnDrukuj\n");
    EXPECT_EQ(dfRaportFiskalnyOkresowy(), 200);
    EXPECT_TRUE(formLines("shown").empty());
}

}  // namespace
}  // namespace forms_test

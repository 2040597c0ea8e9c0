// The exports with and without a (fake) driver: 200, arguments passed through
// unchanged, NULL variables, the dialog exports.
#include <functional>

#include "contract/entry_points.h"
#include "platform/date_time.h"
#include "tests/manager/fake_driver_fixture.h"

namespace ledgix_test {
namespace {

using ManagerExportsTest = FakeDriverTest;

// Pairs the name used in the trace with a call that supplies that export's arguments.
struct ExportCall {
    const char* name;
    std::function<int32_t()> call;
};

// The lambdas capture nothing, so their pointer arguments point at these statics, which outlive
// the returned vector.
std::vector<ExportCall> forwardedExports() {
    static DfText text = nullptr;
    static int32_t a = 0, b = 0, c = 0;
    static TDailyTotals totals{};
    return {
        {"dfInicjujPort", [] { return dfInicjujPort(); }},
        {"dfZamknijPort", [] { return dfZamknijPort(); }},
        {"dfDrukujParagon", [] { return dfDrukujParagon(nullptr, 0, 0); }},
        {"dfPonowDrukowanieDokumentu", [] { return dfPonowDrukowanieDokumentu(); }},
        {"dfAnulujParagon", [] { return dfAnulujParagon(); }},
        {"dfRaportDobowy", [] { return dfRaportDobowy(); }},
        {"dfDrukujTowaryZablokowane", [] { return dfDrukujTowaryZablokowane(); }},
        {"dfWyslijStawkiPodatkowe", [] { return dfWyslijStawkiPodatkowe(23, 8, 5, 0, -1, -1); }},
        {"dfWyswietlZegarNaWyswietlaczu", [] { return dfWyswietlZegarNaWyswietlaczu(); }},
        {"dfPobierzCzas", [] { return dfPobierzCzas(&a, &b); }},
        {"dfPrzestawCzas", [] { return dfPrzestawCzas(5); }},
        {"dfPobierzDate", [] { return dfPobierzDate(&a, &b, &c); }},
        {"dfWyswietlacz", [] { return dfWyswietlacz(1, nullptr, 0); }},
        {"dfSTAN_DRUKARKI", [] { return dfSTAN_DRUKARKI(&text); }},
        {"dfWyswietlNapisNaWyswietlaczu", [] { return dfWyswietlNapisNaWyswietlaczu(nullptr); }},
        {"dfWyswietlKwoteNaWyswietlaczu", [] { return dfWyswietlKwoteNaWyswietlaczu(1.5); }},
        {"dfOtworzSzuflade", [] { return dfOtworzSzuflade(1); }},
        {"dfNumerUnikatowy", [] { return dfNumerUnikatowy(&text); }},
        {"dfNumerOstatniegoParagonu", [] { return dfNumerOstatniegoParagonu(&text); }},
        {"dfNumerStanowiska", [] { return dfNumerStanowiska(&text); }},
        {"dfKodObslugujacego", [] { return dfKodObslugujacego(&text); }},
        {"dfWersjaDrukarki", [] { return dfWersjaDrukarki(&text, &text); }},
        {"dfZdalneWylaczenieDrukarki", [] { return dfZdalneWylaczenieDrukarki(); }},
        {"dfRaportFiskalnyOkresowy", [] { return dfRaportFiskalnyOkresowy(); }},
        {"dfOpcjeAktywnejDrukarki", [] { return dfOpcjeAktywnejDrukarki(); }},
        {"dfPobierzRaportyDobowe", [] { return dfPobierzRaportyDobowe(&totals, 0); }},
    };
}

TEST_F(ManagerExportsTest, EveryForwardedExportAnswers200WithoutADriver) {
    // With no driver loaded, every listed export answers 200 whatever its arguments.
    for (const auto& e : forwardedExports()) {
        SCOPED_TRACE(e.name);
        EXPECT_EQ(e.call(), 200);
    }
    EXPECT_EQ(dfOpcjeDrukarek(), 0);  // needs no driver; its form closes at once here
}

TEST_F(ManagerExportsTest, EntryPointsMissingFromTheDriverAnswer200) {
    // The partial library has _dfRaportDobowy but not _dfZdalneWylaczenieDrukarki. The missing
    // entry point answers 200 even while the driver is loaded.
    ASSERT_EQ(load("fake_partial.so"), 0);
    EXPECT_EQ(dfZdalneWylaczenieDrukarki(), 200);
    EXPECT_EQ(dfRaportDobowy(), 0);
}

TEST_F(ManagerExportsTest, ArgumentsReachTheDriverUnchanged) {
    ASSERT_EQ(load(), 0);
    // Reading the record here empties it, so the comparison below sees only these six calls, not
    // those made while loading.
    fakeCalls("fake_full.so");
    // The byte above 0x7F must reach the driver as the same byte, with no conversion.
    Text napis("Dzie\xF1 dobry");
    EXPECT_EQ(dfWyslijStawkiPodatkowe(23, 8, 5, 0, -1, -1), 0);
    EXPECT_EQ(dfPrzestawCzas(-15), 0);
    EXPECT_EQ(dfWyswietlacz(3, napis.get(), 10), 0);
    EXPECT_EQ(dfWyswietlNapisNaWyswietlaczu(napis.get()), 0);
    EXPECT_EQ(dfWyswietlKwoteNaWyswietlaczu(12.5), 0);
    EXPECT_EQ(dfOtworzSzuflade(1), 0);
    // The fake prints doubles with %g, so 23 appears as "23" and 12.5 as "12.5".
    EXPECT_EQ(fakeCalls("fake_full.so"),
              "_dfWyslijStawkiPodatkowe(23,8,5,0,-1,-1)\n"
              "_dfPrzestawCzas(-15)\n"
              "_dfWyswietlacz(3,Dzie\xF1 dobry,10)\n"
              "_dfWyswietlNapisNaWyswietlaczu(Dzie\xF1 dobry)\n"
              "_dfWyswietlKwoteNaWyswietlaczu(12.5)\n"
              "_dfOtworzSzuflade(1)\n");
}

TEST_F(ManagerExportsTest, OutputVariablesAreFilledByTheDriver) {
    ASSERT_EQ(load(), 0);
    int32_t hour = 0, minute = 0, year = 0, month = 0, day = 0;
    EXPECT_EQ(dfPobierzCzas(&hour, &minute), 0);
    EXPECT_EQ(dfPobierzDate(&year, &month, &day), 0);
    // These are the fake's fixed answers: 12:30 and the date 3, 4, 5, since SetUp unsets
    // FAKE_DATE.
    EXPECT_EQ((std::vector<int32_t>{hour, minute, year, month, day}),
              (std::vector<int32_t>{12, 30, 3, 4, 5}));
    Text type("old"), version, number;
    EXPECT_EQ(dfWersjaDrukarki(type.var(), version.var()), 0);
    // The prior "old" is replaced by the driver's text.
    EXPECT_EQ(type.str(), "FAKE");
    EXPECT_EQ(version.str(), "1.0");
    EXPECT_EQ(dfNumerUnikatowy(number.var()), 0);
    EXPECT_EQ(number.str(), "ABC12345678");
    TDailyTotals totals{};
    // The fake sets only Found and Counters[0]; the rest stays zero from the {} initialisation.
    EXPECT_EQ(dfPobierzRaportyDobowe(&totals, platform::encodeDate(2024, 5, 6)), 0);
    EXPECT_EQ(totals.Found, 1);
    EXPECT_EQ(totals.Counters[0], 7);
}

TEST_F(ManagerExportsTest, NullVariablesDoNotReachTheDriver) {
    ASSERT_EQ(load(), 0);
    // The fake writes through these pointers without checking. Each call returning 0 therefore
    // shows the manager keeps null variables from the driver.
    EXPECT_EQ(dfPobierzCzas(nullptr, nullptr), 0);
    EXPECT_EQ(dfPobierzDate(nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(dfWersjaDrukarki(nullptr, nullptr), 0);
    EXPECT_EQ(dfNumerUnikatowy(nullptr), 0);
    EXPECT_EQ(dfSTAN_DRUKARKI(nullptr), 0);
    EXPECT_EQ(dfPobierzRaportyDobowe(nullptr, 0), 0);
    dfOpisBledu(nullptr, 5);
}

TEST_F(ManagerExportsTest, PeriodicReportUsesTheDriversDialogElseTheManagersForm) {
    ASSERT_EQ(load(), 0);
    fakeCalls("fake_full.so");
    EXPECT_EQ(dfRaportFiskalnyOkresowy(), 0);
    // With the full fake, the export calls the driver's _dfRaportyOkresoweDialog. fake_bare.so
    // loads with result 200, yet the export still returns 0 through the manager's own form.
    EXPECT_EQ(fakeCalls("fake_full.so"), "_dfRaportyOkresoweDialog()\n");
    ASSERT_EQ(load("fake_bare.so"), 200);
    EXPECT_EQ(dfRaportFiskalnyOkresowy(), 0);  // the manager's form, closed at once
}

TEST_F(ManagerExportsTest, PrinterOptionsUnloadTheDriverAndWithoutIdentificationKeepItUnloaded) {
    // Unattended, the configuration dialog closes at once: nothing identified.
    ASSERT_EQ(load(), 0);
    // This call unmaps the library, and with nothing identified it is not loaded again. The port
    // export then answers 200, as with no driver.
    EXPECT_EQ(dfOpcjeDrukarek2(1), 0);
    EXPECT_FALSE(libraryMapped("fake_full.so"));
    EXPECT_EQ(dfInicjujPort(), 200);
}

TEST_F(ManagerExportsTest, ActivePrinterOptionsCallTheDriversDialog) {
    ASSERT_EQ(load(), 0);
    fakeCalls("fake_full.so");
    EXPECT_EQ(dfOpcjeAktywnejDrukarki(), 0);
    EXPECT_EQ(fakeCalls("fake_full.so"), "_dfOpcje()\n");
    ASSERT_EQ(load("fake_bare.so"), 200);
    // The bare library lacks _dfOpcje, so the export answers 200.
    EXPECT_EQ(dfOpcjeAktywnejDrukarki(), 200);
}

}  // namespace
}  // namespace ledgix_test

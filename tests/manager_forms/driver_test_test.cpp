// Testing a candidate driver (the check behind OK and "test all drivers"),
// with stand-ins for the sibling drivers: the ELZAB rules, the unique-number
// fallback, the time-out proposals and what each outcome leaves in the file.
#include "forms_fixture.h"
#include "manager/config_file.h"
#include "manager/driver_activation.h"
#include "manager/test_binding.h"

namespace forms_test {
namespace {

struct DriverCase {
    const char* name;
    const char* driverFile;  // glasket.dll or pemlo.dll (no version entry point)
    std::vector<std::pair<const char*, const char*>> environment;  // SIBLING_...
    // When true, no time-out question is asked and the defaults apply directly. Every row with
    // this set expects no message.
    bool autoDefaults;
    const char* answers;  // LEDGIX_UI_ANSWERS for the time-out question
    // 0 means identified, and only then is a [COM3] record appended; 1 means not identified.
    int result;
    // Every row starts from 8/8. The ELZAB rows end at 2/2 unless the proposal is refused.
    const char* timeouts;         // the two boxes afterwards, "send/receive"
    const char* section;          // the printer's section afterwards (its lines), "" none
    std::string messageExpected;  // "" none
};

class DriverTest : public FormsTest, public ::testing::WithParamInterface<DriverCase> {};

TEST_P(DriverTest, IdentifiesThePrinterOrErasesItsSettings) {
    const DriverCase& c = GetParam();
    linkDriver("glasket.so");
    linkDriver("pemlo.so");
    for (const auto& [name, value] : c.environment) setenv(name, value, 1);
    if (*c.answers) setenv("LEDGIX_UI_ANSWERS", c.answers, 1);
    ledgix::ConfigFile config(ini());
    ledgix::TestBinding binding;
    // In order: port COM3, speed 19200, send and receive time-outs of 8, error mode 2, then the
    // row's driver file.
    ledgix::DriverTestValues values{"COM3", "19200", "8", "8", "2", c.driverFile};
    EXPECT_EQ(ledgix::testDriver(config, binding, values, c.autoDefaults, dir()), c.result);
    EXPECT_EQ(values.sendTimeout + "/" + values.receiveTimeout, c.timeouts);
    // The binding is released after every outcome.
    EXPECT_FALSE(binding.bound());
    std::string expected = c.section;
    // A success also records the port under the identified name. getenv is not null here because
    // every row that succeeds sets SIBLING_NAME.
    if (c.result == 0)
        expected += "[COM3]\r\nNazwa=" + std::string(std::getenv("SIBLING_NAME")) + "\r\n";
    // Replaces each five-character "<dir>" placeholder with the real directory.
    for (size_t at; (at = expected.find("<dir>")) != std::string::npos;)
        expected.replace(at, 5, dir());
    // A failure leaves only the section header behind, with its settings erased. A missing driver,
    // tested below, leaves the file empty.
    EXPECT_EQ(readBytes(ini()), expected);
    const auto shown = messages();
    if (c.messageExpected.empty())
        EXPECT_TRUE(shown.empty()) << shown.front();
    else
        EXPECT_EQ(shown, std::vector<std::string>{c.messageExpected});
}

// The Omega section as written after a success with 2-second time-outs.
const char* const kOmegaSection =
    "[ELZAB OMEGA]\r\nNr portu=3\r\nSzybkosc transmisji=19200\r\nTime out wysylania=2\r\n"
    "Time out odbierania=2\r\nTryb obslugi bledow=2\r\nNazwa=ELZAB OMEGA\r\nProducent=ELZAB\r\n"
    "Model=OMEGA\r\nPelna sciezka=<dir>\r\nPlik sterownika=glasket.dll\r\n";
// The question proposing 2 seconds; the rows append " | " and the answer given.
const char* const kTwoSeconds =
    "confirmation: Warto\u015B\u0107 limit\u00F3w czas\u00F3w oczekiwania i nadawania dla tej "
    "drukarki jest\\rr\u00F3\u017Cna od proponowanej czyli 2 sekund. Czy zmieni\u0107 ich "
    "warto\u015B\u0107 na domy\u015Bln\u0105?";

INSTANTIATE_TEST_SUITE_P(
    , DriverTest,
    ::testing::Values(
        DriverCase{"OmegaWithoutPrinterNumberIsTheOldOmega",
                   "glasket.dll",
                   {{"SIBLING_NAME", "ELZAB OMEGA"}, {"SIBLING_NUMBER_RC", "1"}},
                   true,
                   "",
                   0,
                   "2/2",
                   kOmegaSection,
                   ""},
        DriverCase{"OmegaWithPrinterNumberMustBeOmega2001",
                   "glasket.dll",
                   {{"SIBLING_NAME", "ELZAB OMEGA"}, {"SIBLING_NUMBER_RC", "0"}},
                   true,
                   "",
                   1,
                   "2/2",
                   "[ELZAB OMEGA]\r\n",
                   ""},
        DriverCase{"Omega2001WithPrinterNumber",
                   "glasket.dll",
                   {{"SIBLING_NAME", "ELZAB OMEGA2001"}, {"SIBLING_NUMBER_RC", "0"}},
                   true,
                   "",
                   0,
                   "2/2",
                   "[ELZAB OMEGA2001]\r\nNr portu=3\r\nSzybkosc transmisji=19200\r\n"
                   "Time out wysylania=2\r\nTime out odbierania=2\r\nTryb obslugi bledow=2\r\n"
                   "Nazwa=ELZAB OMEGA2001\r\nProducent=ELZAB\r\nModel=OMEGA2001\r\n"
                   "Pelna sciezka=<dir>\r\nPlik sterownika=glasket.dll\r\n",
                   ""},
        DriverCase{"ATypeTheNameDoesNotHoldFails",
                   "glasket.dll",
                   {{"SIBLING_NAME", "POSNET PEMLO"}, {"SIBLING_TYPE", "THERMAL"}},
                   true,
                   "",
                   1,
                   "8/8",
                   "[POSNET PEMLO]\r\n",
                   ""},
        DriverCase{"AnEmptyTypeNeverIdentifies",
                   "glasket.dll",
                   {{"SIBLING_NAME", "POSNET PEMLO"}, {"SIBLING_TYPE", ""}},
                   true,
                   "",
                   1,
                   "8/8",
                   "[POSNET PEMLO]\r\n",
                   ""},
        DriverCase{"AFailedVersionCallFails",
                   "glasket.dll",
                   {{"SIBLING_NAME", "POSNET PEMLO"}, {"SIBLING_VERSION_RC", "5"}},
                   true,
                   "",
                   1,
                   "8/8",
                   "[POSNET PEMLO]\r\n",
                   ""},
        DriverCase{"APortThatDoesNotOpenFails",
                   "glasket.dll",
                   {{"SIBLING_NAME", "POSNET PEMLO"}, {"SIBLING_INIT_RC", "105"}},
                   true,
                   "",
                   1,
                   "8/8",
                   "[POSNET PEMLO]\r\n",
                   ""},
        DriverCase{"NoVersionCallButAUniqueNumber",
                   "pemlo.dll",
                   {{"SIBLING_NAME", "POSNET PEMLO"}},
                   true,
                   "",
                   0,
                   "8/8",
                   "[POSNET PEMLO]\r\nNr portu=3\r\nSzybkosc transmisji=19200\r\n"
                   "Time out wysylania=8\r\nTime out odbierania=8\r\nTryb obslugi bledow=2\r\n"
                   "Nazwa=POSNET PEMLO\r\nProducent=POSNET\r\nModel=PEMLO\r\n"
                   "Pelna sciezka=<dir>\r\nPlik sterownika=pemlo.dll\r\n",
                   ""},
        DriverCase{"NoVersionCallAndNoUniqueNumber",
                   "pemlo.dll",
                   {{"SIBLING_NAME", "POSNET PEMLO"}, {"SIBLING_UNIQUE", ""}},
                   true,
                   "",
                   1,
                   "8/8",
                   "[POSNET PEMLO]\r\n",
                   ""},
        DriverCase{"ANameWithoutASpaceIsAllModel",
                   "pemlo.dll",
                   {{"SIBLING_NAME", "PEMLO"}},
                   true,
                   "",
                   0,
                   "8/8",
                   "[PEMLO]\r\nNr portu=3\r\nSzybkosc transmisji=19200\r\n"
                   "Time out wysylania=8\r\nTime out odbierania=8\r\nTryb obslugi bledow=2\r\n"
                   "Nazwa=PEMLO\r\nProducent=\r\nModel=PEMLO\r\n"
                   "Pelna sciezka=<dir>\r\nPlik sterownika=pemlo.dll\r\n",
                   ""},
        DriverCase{"ElzabProposalAccepted",
                   "glasket.dll",
                   {{"SIBLING_NAME", "ELZAB OMEGA"}, {"SIBLING_NUMBER_RC", "1"}},
                   false,
                   "6",
                   0,
                   "2/2",
                   kOmegaSection,
                   std::string(kTwoSeconds) + " | 6"},
        DriverCase{"ElzabProposalRefused",
                   "glasket.dll",
                   {{"SIBLING_NAME", "ELZAB OMEGA"}, {"SIBLING_NUMBER_RC", "1"}},
                   false,
                   "7",
                   0,
                   "8/8",
                   "[ELZAB OMEGA]\r\nNr portu=3\r\nSzybkosc transmisji=19200\r\n"
                   "Time out wysylania=8\r\nTime out odbierania=8\r\nTryb obslugi bledow=2\r\n"
                   "Nazwa=ELZAB OMEGA\r\nProducent=ELZAB\r\nModel=OMEGA\r\n"
                   "Pelna sciezka=<dir>\r\nPlik sterownika=glasket.dll\r\n",
                   std::string(kTwoSeconds) + " | 7"},
        DriverCase{"OthersAtEightSecondsAreNotAsked",
                   "pemlo.dll",
                   {{"SIBLING_NAME", "POSNET PEMLO"}},
                   false,
                   "",
                   0,
                   "8/8",
                   "[POSNET PEMLO]\r\nNr portu=3\r\nSzybkosc transmisji=19200\r\n"
                   "Time out wysylania=8\r\nTime out odbierania=8\r\nTryb obslugi bledow=2\r\n"
                   "Nazwa=POSNET PEMLO\r\nProducent=POSNET\r\nModel=PEMLO\r\n"
                   "Pelna sciezka=<dir>\r\nPlik sterownika=pemlo.dll\r\n",
                   ""}),
    [](const auto& info) { return std::string(info.param.name); });

// hovrin.dll is never linked, so the test fails with 1 and the file stays empty. The binding is
// given a callback that ignores its string.
TEST_F(FormsTest, ADriverThatIsNotThereFailsAtOnceAndWritesNothing) {
    ledgix::ConfigFile config(ini());
    ledgix::TestBinding binding([](const std::string&) {});
    ledgix::DriverTestValues values{"COM3", "9600", "8", "8", "1", "hovrin.dll"};
    EXPECT_EQ(ledgix::testDriver(config, binding, values, false, dir()), 1);
    EXPECT_EQ(readBytes(ini()), "");
}

// A non-ELZAB driver with a 2-second send time-out is asked about 8 seconds. Answer 6 raises the
// send time-out to 8. At 8/8, OthersAtEightSecondsAreNotAsked shows that no question is asked.
TEST_F(FormsTest, NonElzabDriverIsProposedEightSeconds) {
    linkDriver("pemlo.so");
    setenv("SIBLING_NAME", "POSNET PEMLO", 1);
    setenv("LEDGIX_UI_ANSWERS", "6", 1);
    ledgix::ConfigFile config(ini());
    ledgix::TestBinding binding;
    ledgix::DriverTestValues values{"COM3", "9600", "2", "8", "1", "pemlo.dll"};
    EXPECT_EQ(ledgix::testDriver(config, binding, values, false, dir()), 0);
    EXPECT_EQ(values.sendTimeout, "8");
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_NE(messages()[0].find("czyli 8 sekund. Czy"), std::string::npos) << messages()[0];
}

}  // namespace
}  // namespace forms_test

// Till operations, queries and accessories of the Optimus VIVO driver on the
// wire and in the sequence log.
#include <cstring>

#include "platform/date_time.h"
#include "tests/kavrel/kavrel_fixture.h"

namespace kavreltest {
namespace {

// No operation writes a labelled entry: only exchanges and their replies.
void expectOnlyExchangesLogged(const std::vector<std::pair<std::string, std::string>>& entries) {
    // Passes only the three tags named here; any other tag fails the check, and the message prints
    // that tag.
    for (const auto& [tag, data] : entries)
        EXPECT_TRUE(tag == "wyslijOdbierz" || tag == "odpowiedz" || tag == "OdczytajPelneInfo")
            << tag;
}

TEST_F(KavrelTest, TillCommandsAreTheThermalFramesWithoutLogEntries) {
    start();
    // Removing the sequence log first means logEntries() below sees only what these operations
    // wrote.
    std::filesystem::remove(dir() / "Sekw.txt");
    EXPECT_EQ(lib->_dfRaportDobowy(), 0);
    lib->_dfWplataDoKasy(12.5);
    lib->_dfWyplataZKasy(100);
    // The cashier's texts go as the host gave them (Windows-1250), unconverted.
    platform::text::Holder name(cp("Łucja Żak")), till("1");
    lib->_dfLogowanieKasjera(name.out(), till.out());
    lib->_dfWylogowanieKasjera(name.out(), till.out());
    // The two -1 rates go out as 101 and 101, and a seventh field 100 is appended. The other rates
    // are written with two decimals, giving "7$p23.00/8.00/5.00/0.00/101/101/100/".
    EXPECT_EQ(lib->_dfWyslijStawkiPodatkowe(23, 8, 5, 0, -1, -1), 0);
    // The name is 9 characters followed by 23 spaces, so the field is 32 characters wide. The till
    // "1" plus 7 spaces makes 8 characters. Each field ends with a CR, and login and logout share
    // this layout, differing only in their command letter.
    const std::string fields =
        "\xA3ucja \xAF"
        "ak" +
        std::string(23, ' ') + "\r1" + std::string(7, ' ') + "\r";
    // Only the last frame, the rates, is followed by kEnq, so the till commands go out back to
    // back with no enquiry between them.
    expectReceived(checked("0#r") + checked("0#i12.5/") + checked("0#d100/") +
                   checked("0#p" + fields) + checked("0#q" + fields) +
                   checked("7$p23.00/8.00/5.00/0.00/101/101/100/") + kEnq);
    using Entry = std::pair<std::string, std::string>;
    // The sole logged pair is the kEnq exchange and its one-byte reply; none of the till frames
    // leaves an entry.
    EXPECT_EQ(logEntries(), (std::vector<Entry>{{"wyslijOdbierz", kEnq}, {"odpowiedz", "\x6D"}}));
}

TEST_F(KavrelTest, RateGIsAlwaysMinusOneAndTheInformationReplyIsLogged) {
    start();
    // The emulator holds seven rates, and the seventh is 100.00.
    emu->command("rates set 23.00 8.00 5.00 0.00 22.50 101.00 100.00");
    // Prefilling with -5 makes any output the driver leaves unwritten show as a mismatch.
    double r[7] = {-5, -5, -5, -5, -5, -5, -5};
    ASSERT_EQ(lib->_dfPobierzStawkiPodatkowe(&r[0], &r[1], &r[2], &r[3], &r[4], &r[5], &r[6]), 0);
    // Rates come back multiplied by 100: 23.00 becomes 2300 and 22.50 becomes 2250. The seventh is
    // -1 even though the emulator holds 100.00.
    const double expected[7] = {2300, 800, 500, 0, 2250, 10100, -1};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(r[i], expected[i]) << i;
    expectReceived(checked("23#s") + kEnq);
    const auto entries = logEntries();
    expectOnlyExchangesLogged(entries);
    // The reply begins at the first "\x1BP1#X" the emulator sent. The logged entry must match it
    // through the closing "\x1B\\" pair, which is why 2 is added to the position found.
    const std::string reply = emu->sent().substr(emu->sent().find("\x1BP1#X"));
    const auto info = std::find_if(entries.begin(), entries.end(),
                                   [](const auto& e) { return e.first == "OdczytajPelneInfo"; });
    ASSERT_NE(info, entries.end());
    EXPECT_EQ(info->second, reply.substr(0, reply.find("\x1B\\") + 2));
    EXPECT_EQ((info - 1)->first, "odpowiedz");  // after the exchange's own entry
}

TEST_F(KavrelTest, TheDrawerFrameCarriesItsChecksum) {
    start();
    EXPECT_EQ(lib->_dfOtworzSzuflade(0), 0);
    // Checksum 0xFF ^ '1' ^ '$' ^ 'd' = 0x8E.
    expectReceived("\x1BP1$d8E\x1B\\" + kEnq);
    // After the frame, the emulator's drawer query must answer "1".
    EXPECT_EQ(emu->command("drawer"), "1");
}

TEST_F(KavrelTest, DisplayAndStatusBytesDoNothing) {
    start();
    platform::text::Holder text(cp("Dziękujemy")), kind("ENQ");
    EXPECT_EQ(lib->_dfWyswietlNapisNaWyswietlaczu(text.get()), 0);
    EXPECT_EQ(lib->_dfWyswietlKwoteNaWyswietlaczu(1234.5), 0);
    lib->_dfBajtyStatusu(kind.get());
    lib->_dfZamknijPort();
    start();  // and with the port closed before, the same
    lib->_dfZamknijPort();
    EXPECT_EQ(lib->_dfWyswietlNapisNaWyswietlaczu(text.get()), 0);
    // Display texts, amounts and status bytes must leave both the wire and the UI log empty,
    // whether the port was open or had been closed.
    emu->sync();
    EXPECT_EQ(emu->received(), "");
    EXPECT_EQ(uiLog(), "");
}

TEST_F(KavrelTest, DailyReportsAreOpenedWithSendAndEveryRecordFetchedWith27) {
    start();
    // Two records fall on 3 May, with first counters 1 and 10 and last totals 8.00 and 0.50. The
    // third record is on 4 May, outside the requested day.
    emu->command("record add 10 2024-05-03 08:00:00 1 2 3 1.00 2.00 3.00 4.00 5.00 6.00 7.00 8.00");
    emu->command(
        "record add 10 2024-05-03 20:15:30 10 20 30 0.50 0.50 0.50 0.50 0.50 0.50 0.50 0.50");
    emu->command("record add 10 2024-05-04 08:00:00 100 100 100 9 9 9 9 9 9 9 9");
    TDailyTotals totals;
    // Filling with 0xEE keeps a field the driver never sets from passing as zero.
    std::memset(&totals, 0xEE, sizeof totals);
    ASSERT_EQ(lib->_dfPobierzRaportyDobowe(&totals, platform::encodeDate(2024, 5, 3)), 0);
    // Found is 1 even though two records fall on the day.
    EXPECT_EQ(totals.Found, 1);
    EXPECT_EQ(totals.RatePercent[0], 23.0);
    EXPECT_EQ(totals.RatePercent[6], -0.01);  // rate G as read: -1
    // Counters are summed over the day's records (1 + 10 = 11), and totals likewise (8.00 + 0.50 =
    // 8.5).
    EXPECT_EQ(totals.Counters[0], 11);
    EXPECT_DOUBLE_EQ(totals.Totals[7], 8.5);
    // The report time is the later record's, 20:15:30.
    EXPECT_NEAR(totals.ReportTime, platform::encodeDateTime({2024, 5, 3, 20, 15, 30, 0}), 1e-6);
    // The date request carries the year as 24, then month 5 and day 3. "27" is then sent three
    // times, once per stored record including the one on 4 May, with no kEnq between these
    // fetches.
    expectReceived(checked("23#s") + kEnq + checked("25;24;5;3;0;0;0#s") + kEnq + checked("27#s") +
                   checked("27#s") + checked("27#s"));
}

TEST_F(KavrelTest, ARefusedDailyReportsRequestEndsTheReading) {
    start();
    // The emulator refuses command 25 with 1025, and the driver returns that code with Found left
    // at 0. Instead of any "27" fetch it sends "0#n", the same frame the VIVO's last-error read
    // sends.
    emu->fault("refuse 25 1025");
    TDailyTotals totals{};
    EXPECT_EQ(lib->_dfPobierzRaportyDobowe(&totals, platform::encodeDate(2024, 5, 3)), 1025);
    EXPECT_EQ(totals.Found, 0);
    expectReceived(checked("23#s") + kEnq + checked("25;24;5;3;0;0;0#s") + kEnq + checked("0#n"));
}

TEST_F(KavrelTest, ErrorTextsOfTheVivo) {
    start();
    struct Case {
        int32_t code;
        const char* text;
    } cases[] = {
        {15, "Kod błędu: 15.  Nieprawidłowe linie dodatkowe"},
        {114, "Kod błędu: 114.  Błąd podczas zapisu parametrów."},
        {1000, "Kod błędu: 1000.  Błąd inicjalizacji"},
        {1024, "Kod błędu: 1024.  Nieprawidłowy zakres raportu"},
        {1032, "Kod błędu: 1032.  Nieprawidłowy wskaźnik ramki"},
        {9999, "Kod błędu: 9999.  Błąd fatalny"},
        {1033, "Niezdefiniowany błąd: 1033"},
        {51, "Kod błędu: 51.  Nieprawidłowa kwota"},
    };
    // Known codes get "Kod błędu: N." followed by two spaces and the text. 1033 has no text and
    // gets "Niezdefiniowany błąd: 1033". Expected texts pass through cp(), the same conversion the
    // cashier's name gets.
    for (const Case& c : cases) {
        platform::text::Holder description;
        lib->_dfOpisBledu(description.out(), c.code);
        EXPECT_EQ(description.view(), cp(c.text)) << c.code;
    }
}

}  // namespace
}  // namespace kavreltest

// What the manager sends in remote mode: one request line per forwarded
// export, exactly as the protocol gives it, ended by CR LF.
#include <functional>

#include "platform/date_time.h"
#include "tests/remote/remote_fixture.h"

namespace remote_test {
namespace {

using RemoteRequestLinesTest = RemoteTest;

// Request line of a call with no parameters: no LP count, just the name between NF and RS.
std::string call(const char* name) {
    return std::string("\tNF\t") + name + "\t\tRS\t";
}

// One parameter of a request: its protocol name, its type letter (I, S, R and D are used below)
// and its value exactly as sent.
struct Param {
    const char* name;
    char type;
    std::string value;
};

// An LP count and then one PR/TP/WP group per parameter, in the given order; for example
// call("dfPrzestawCzas", {{"IleMinut", 'I', "-15"}}) gives
// "\tNF\tdfPrzestawCzas\t\tLP\t1\t\tPR\tIleMinut\t\tTP\tI\t\tWP\t-15\t\tRS\t".
std::string call(const char* name, std::vector<Param> params) {
    std::string line =
        std::string("\tNF\t") + name + "\t\tLP\t" + std::to_string(params.size()) + "\t";
    for (const auto& p : params)
        line += std::string("\tPR\t") + p.name + "\t\tTP\t" + p.type + "\t\tWP\t" + p.value + "\t";
    return line + "\tRS\t";
}

// A terminal's success reply: the values sent, sent back, when there are any.
std::string echoReply(const std::string& line) {
    // The WP values of the request, in the order they were sent.
    std::vector<std::string> values;
    // Each value starts 4 characters after "\tWP\t" and runs to the next tab; searching on from at
    // + 1 keeps the same mark from being found twice.
    for (size_t at = line.find("\tWP\t"); at != std::string::npos; at = line.find("\tWP\t", at + 1))
        values.push_back(line.substr(at + 4, line.find('\t', at + 4) - at - 4));
    // A call without parameters gets a bare result 0.
    if (values.empty()) return "\tRS\t0\t\r\n";
    // Each value follows its own tab, then result 0: WP values 1 and 2 give
    // "\tPR\t\t1\t2\t0\tRS\t".
    std::string reply = "\tPR\t";
    for (const auto& v : values) reply += "\t" + v;
    return reply + "\t0\tRS\t\r\n";
}

// Each case runs one export and checks the line that reached the terminal; all of them succeed
// because echoReply answers 0.
TEST_F(RemoteRequestLinesTest, EachForwardedExportSendsItsLine) {
    ScriptedTerminal terminal(address, echoReply);
    remoteTo(address);
    // Static so that the lambdas below, which capture nothing, can use them; the echo sends the
    // empty values back, so text goes out empty each time it is used.
    static Text text;
    // Its current value "abc" is what dfSTAN_DRUKARKI sends.
    static Text status("abc");
    static int32_t a = 1, b = 2, c = 3;
    struct Case {
        std::function<int32_t()> run;
        std::string line;
    } cases[] = {
        {[] { return dfInicjujPort(); }, call("dfInicjujPort")},
        {[] {
             // The directory is not sent: dfZaladujSterownik goes out without parameters.
             Text dir("/somewhere/drukfisk/");
             return dfZaladujSterownik(dir.get());
         },
         call("dfZaladujSterownik")},
        {[] { return dfOtworzSzuflade(1); },
         "\tNF\tdfOtworzSzuflade\t\tLP\t1\t\tPR\tNumerSzuflady\t\tTP\tI\t\tWP\t1\t\tRS\t"},
        {[] { return dfPrzestawCzas(-15); }, call("dfPrzestawCzas", {{"IleMinut", 'I', "-15"}})},
        {[] {
             // The length is a parameter of its own: 11 is sent as DlugoscTekstu next to the text.
             Text t("Ala ma kota");
             return dfWyswietlacz(3, t.get(), 11);
         },
         call("dfWyswietlacz", {{"kodNapisu", 'I', "3"},
                                {"Tekst", 'S', "Ala ma kota"},
                                {"DlugoscTekstu", 'I', "11"}})},
        {[] { return dfWyslijStawkiPodatkowe(23, 8, 5.5, 0, -1, 1e20); },
         call("dfWyslijStawkiPodatkowe", {{"A", 'R', "23"},
                                          {"B", 'R', "8"},
                                          {"C", 'R', "5.5"},
                                          {"D", 'R', "0"},
                                          {"E", 'R', "-1"},
                                          {"F", 'R', "1E20"}})},
        {[] { return dfWyswietlKwoteNaWyswietlaczu(12.5); },
         call("dfWyswietlKwoteNaWyswietlaczu", {{"Kwota", 'R', "12.5"}})},
        {[] {
             // The byte above 0x7F travels unchanged inside the S value.
             Text t("Dzie\xF1 dobry");
             return dfWyswietlNapisNaWyswietlaczu(t.get());
         },
         call("dfWyswietlNapisNaWyswietlaczu", {{"Napis", 'S', "Dzie\xF1 dobry"}})},
        {[] { return dfSTAN_DRUKARKI(status.var()); },
         call("dfSTAN_DRUKARKI", {{"OpisyBitowStatusu", 'S', "abc"}})},
        {[] { return dfNumerUnikatowy(text.var()); },
         call("dfNumerUnikatowy", {{"NumerUnikatowy", 'S', ""}})},
        {[] { return dfNumerOstatniegoParagonu(text.var()); },
         call("dfNumerOstatniegoParagonu", {{"NumerOstatniegoPar", 'S', ""}})},
        {[] { return dfNumerStanowiska(text.var()); },
         call("dfNumerStanowiska", {{"NumerStanowiska", 'S', ""}})},
        {[] { return dfKodObslugujacego(text.var()); },
         call("dfKodObslugujacego", {{"KodObslugujacego", 'S', ""}})},
        {[] { return dfWersjaDrukarki(text.var(), text.var()); },
         call("dfWersjaDrukarki", {{"typ_drukarki", 'S', ""}, {"wersja_druk", 'S', ""}})},
        {[] { return dfPobierzCzas(&a, &b); },
         call("dfPobierzCzas", {{"godzina", 'I', "1"}, {"minuta", 'I', "2"}})},
        {[] { return dfPobierzDate(&a, &b, &c); },
         call("dfPobierzDate", {{"rok", 'I', "1"}, {"miesiac", 'I', "2"}, {"dzien", 'I', "3"}})},
        {[] {
             // dfOpisBledu gives no result to check, so the case returns 0 itself.
             dfOpisBledu(text.var(), 5);
             return 0;
         },
         call("dfOpisBledu", {{"NumerBledu", 'I', "5"}})},
        {[] { return dfZamknijPort(); }, call("dfZamknijPort")},
        {[] { return dfPonowDrukowanieDokumentu(); }, call("dfPonowDrukowanieDokumentu")},
        {[] { return dfAnulujParagon(); }, call("dfAnulujParagon")},
        {[] { return dfRaportDobowy(); }, call("dfRaportDobowy")},
        {[] { return dfDrukujTowaryZablokowane(); }, call("dfDrukujTowaryZablokowane")},
        {[] { return dfWyswietlZegarNaWyswietlaczu(); }, call("dfWyswietlZegarNaWyswietlaczu")},
        {[] { return dfZdalneWylaczenieDrukarki(); }, call("dfZdalneWylaczenieDrukarki")},
        {[] { return dfRaportFiskalnyOkresowy(); }, call("dfRaportFiskalnyOkresowy")},
        {[] { return dfOpcjeDrukarek(); }, call("dfOpcjeDrukarek")},
        {[] { return dfOpcjeAktywnejDrukarki(); }, call("dfOpcjeAktywnejDrukarki")},
    };
    // n is the number of lines sent so far; waiting for ++n lines makes sure this call's line has
    // arrived before the last line is compared.
    size_t n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(c.run(), 0);
        ASSERT_TRUE(terminal.waitForLines(++n));
        EXPECT_EQ(terminal.lines().back(), c.line);
    }
    // Every request line ended in CR LF.
    EXPECT_TRUE(terminal.allEndedInCrLf());
    // All the calls went over one connection.
    EXPECT_EQ(terminal.connections(), 1);  // one connection kept across calls
}

// These calls are answered by the manager itself and send nothing; only dfInicjujPort reaches the
// terminal.
TEST_F(RemoteRequestLinesTest, ManagerTextsAndTheDailyReportsStayLocal) {
    ScriptedTerminal terminal(address);
    remoteTo(address);
    Text description;
    dfOpisBledu(description.var(), 200);
    dfOpisBledu(description.var(), 116);
    // 200 here, answered without a request line.
    EXPECT_EQ(dfPobierzRaportyDobowe(nullptr, 0), 200);
    EXPECT_EQ(dfInicjujPort(), 0);
    ASSERT_TRUE(terminal.waitForLines(1));
    EXPECT_EQ(terminal.lines(), std::vector<std::string>{call("dfInicjujPort")});
}

// A receipt is sent as one S parameter in which each CR LF becomes 0xFF.
TEST_F(RemoteRequestLinesTest, ReceiptTravelsAsTextWithLineBreaksAsFF) {
    ScriptedTerminal terminal(address);
    remoteTo(address);
    DfDokument* receipt = dfUtworzDokument();
    // The blank line that ends each section also becomes 0xFF, which gives the pair of 0xFF bytes
    // after each section in the expected text.
    dfWczytajDokument(receipt, "[A]\r\nx=1\r\n[B]\r\ny=2\r\n");
    platform::CivilDateTime when{2024, 5, 6, 14, 30, 15, 0};
    // A date with a time of day goes out as month/day/two-digit year followed by HH:MM:SS.
    EXPECT_EQ(dfDrukujParagon(receipt, platform::encodeDateTime(when), 0), 0);
    // A date without a time of day goes out as the date alone, with no time part.
    EXPECT_EQ(dfDrukujParagon(receipt, platform::encodeDate(2024, 5, 6), 0), 0);
    dfZwolnijDokument(receipt);
    ASSERT_TRUE(terminal.waitForLines(2));
    const std::string text = "[A]\xFFx=1\xFF\xFF[B]\xFFy=2\xFF\xFF";
    EXPECT_EQ(terminal.lines()[0],
              call("dfDrukujParagon",
                   {{"Paragon", 'S', text}, {"dzien_i_czas", 'D', "05/06/24 14:30:15"}}));
    EXPECT_EQ(terminal.lines()[1],
              call("dfDrukujParagon", {{"Paragon", 'S', text}, {"dzien_i_czas", 'D', "05/06/24"}}));
}

// With the date check on (last argument 1), the manager first asks the terminal's printer for its
// date, and prints only when that date matches the receipt's.
TEST_F(RemoteRequestLinesTest, DateCheckAsksTheTerminalsPrinterFirst) {
    ScriptedTerminal terminal(address, [](const std::string& line) -> std::string {
        // The printer reports year 24 (counted from 2000), month 5, day 6.
        if (line.find("dfPobierzDate") != std::string::npos) return "\tPR\t\t24\t5\t6\t0\tRS\t\r\n";
        return "\tRS\t0\t\r\n";
    });
    remoteTo(address);
    DfDokument* receipt = dfUtworzDokument();
    dfWczytajDokument(receipt, "[1]\r\nTOWAR=Mleko\r\n");
    // 2024-05-07 is not the printer's 2024-05-06: 116, and the receipt is not sent.
    EXPECT_EQ(dfDrukujParagon(receipt, platform::encodeDate(2024, 5, 7), 1), 116);
    // The fraction adds a time of day; the date is still the printer's, so the receipt is printed.
    EXPECT_EQ(dfDrukujParagon(receipt, platform::encodeDate(2024, 5, 6) + 0.75, 1), 0);
    dfZwolnijDokument(receipt);
    ASSERT_TRUE(terminal.waitForLines(3));
    auto lines = terminal.lines();
    // dfPobierzDate goes out with zeros, the manager's own variables, not values from the caller.
    EXPECT_EQ(lines[0], call("dfPobierzDate",
                             {{"rok", 'I', "0"}, {"miesiac", 'I', "0"}, {"dzien", 'I', "0"}}));
    // The second receipt asks for the date again rather than using the first answer.
    EXPECT_EQ(lines[1], lines[0]);
    // Exactly three lines arrived, so the third is the only receipt sent; the refused one never
    // left.
    EXPECT_EQ(lines[2].rfind("\tNF\tdfDrukujParagon\t", 0), 0u);
}

}  // namespace
}  // namespace remote_test

// The test servers' script and trace.
//
// The test servers stand in for the host suite's business servers, which are
// outside this suite: every answer comes from a small ini script, so that
// tests (and a user trying the exporter out) can drive every path of every
// task. Script file: $DORNVAL_TEST_SCRIPT, else "serwery_testowe.ini" next to
// the server libraries. Section [*] holds the answers for every database, a
// section named after a database ("Baza" of serwery.ini) overrides them for
// that database. Keys (all optional):
//
//   NieTworz=Vostrel,Quillet2   ; these libraries fail to create their object ([*] only)
//   NieZapamietuj=Quillet       ; the configuration server forgets these registrations
//   Blad.<Lib>.<Operation>=text ; that operation fails with that text, e.g.
//                               ; Blad.Selvane.SetApplication=..., Blad.Vostrel.Finish=...
//   Logowanie=1                 ; Login's answer (0 = refused)
//   Haslo=secret                ; when present, Login succeeds only with this password
//   Rok=2024 Miesiac=4          ; working year and month (default: today's)
//   IdentyfikatorWlasciciela=ID ; the owner's identifier
//   FormatDaty=yyyy.mm.dd SeparatorDaty=. SeparatorDziesietny=.
//   Eksport<n>.Blad=1           ; the n-th Export call of a task fails (1 = current data,
//   Eksport<n>.Komunikat=text   ; 2 = monthly data) with this text from GetExportError
//   Eksport<n>.DataDo=2024.04.20; the last day exported (default: the to-date passed,
//                               ; or the from-date when 0 was passed)
//   Eksport<n>.Pliki=a.txt,b.txt; files written to the working folder and listed
//                               ; ("Eksport.X" without a number applies to every call)
//   WymianaBlad=text            ; the sales-data exchange fails with this text
//   KontekstRaportu=77          ; the report server's context value
//   RaportTekst=line\nline      ; the daily report's text ("\n" for a line break)
//   RaportSukces=1 RaportBlad=text
//   QVXBlad=text                ; the QVX synchronisation's error text
//
// Trace: every call appends one line "<Lib>.<Operation> <arguments>" to
// $DORNVAL_TEST_TRACE (or the file named by [*] Slad=) when set. Passwords are
// traced as "***".
#pragma once

#include <string>
#include <vector>

namespace testservers {

// A script value: the database's section first, then [*]; `fallback` when in
// neither. "\n" in the file stands for a line break.
std::string scriptValue(const std::string& database, const std::string& key,
                        const std::string& fallback);
int scriptInteger(const std::string& database, const std::string& key, int fallback);
// The text of "Blad.<lib>.<operation>", empty when that operation succeeds.
std::string injectedFailure(const std::string& database, const std::string& library,
                            const std::string& operation);
// True when [*] NieTworz names the library.
bool creationRefused(const std::string& library);

void trace(const std::string& line);

std::vector<std::string> splitList(const std::string& text, char separator);
// "yyyy.mm.dd" of a date-time value, "0" for 0, with " hh:mm:ss" when it has a time.
std::string formatDate(double value);
double parseDate(const std::string& text);  // "yyyy.mm.dd"; 0 when not a date

}  // namespace testservers

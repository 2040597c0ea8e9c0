/*
 * Reads the exporter's ini file into a Configuration. The mail section is read, written back and
 * checked first; then every other section, in file order, becomes a server record that is read
 * with defaults, written back and checked. The writes skip values already stored as they are, so a
 * run fills in missing keys. Any fault throws and stops the reading. parseIniDate turns the stored
 * dates into date-time values, and saveServerState later writes a record's two export keys.
 */
#include "exporter/configuration.h"

#include <cctype>
#include <charconv>
#include <ctime>
#include <system_error>

#include "exporter/exporter_error.h"
#include "exporter/texts.h"
#include "platform/cp1250_literal.h"
#include "platform/date_time.h"
#include "platform/ini_file.h"
#include "platform/text_case.h"

using namespace platform::literals;

namespace dornval {
namespace {

namespace fs = std::filesystem;

// Compared without regard to case when the other sections are taken as servers.
const char* const kMailSection = "Konfiguracja";

// The file holds passwords: a file the exporter creates is its owner's only.
constexpr fs::perms kNewFilePermissions = fs::perms::owner_read | fs::perms::owner_write;

// Writes go to disk at once; a value already stored as it is leaves the file
// untouched.
void write(platform::IniFile& ini, const std::string& section, const std::string& key,
           const std::string& value) {
    // The existence check matters because readString returns the default for a missing key.
    // Without it, a missing key with an empty value would equal "" and never be created.
    if (ini.valueExists(section, key) && ini.readString(section, key, "") == value) return;
    ini.writeString(section, key, value);
}

void write(platform::IniFile& ini, const std::string& section, const std::string& key,
           int32_t value) {
    write(ini, section, key, std::to_string(value));
}

uint8_t readByte(const platform::IniFile& ini, const std::string& section, const std::string& key) {
    // Only the low 8 bits are kept: 257 reads as 1 and -1 as 255. A missing key reads as 0.
    return static_cast<uint8_t>(ini.readInteger(section, key, 0) & 0xFF);
}

std::string displayPath(const fs::path& path) {
    return w1250(path.string());
}

MailSettings readMailSettings(platform::IniFile& ini) {
    MailSettings mail;
    mail.server = ini.readString(kMailSection, "SerwerPocztowy", "");
    mail.recipients = ini.readString(kMailSection, "AdresPocztowyOdbiorcy", "");
    mail.sender = ini.readString(kMailSection, "AdresPocztowyNadawcy", "");
    mail.authentication = readByte(ini, kMailSection, "Uwierzytelnianie");
    mail.user = ini.readString(kMailSection, "Uzytkownik", "");
    mail.password = ini.readString(kMailSection, "Haslo", "");

    // Written back before the checks below, so the keys exist in the file even when a check
    // throws.
    write(ini, kMailSection, "SerwerPocztowy", mail.server);
    write(ini, kMailSection, "AdresPocztowyOdbiorcy", mail.recipients);
    write(ini, kMailSection, "AdresPocztowyNadawcy", mail.sender);
    write(ini, kMailSection, "Uwierzytelnianie", mail.authentication);
    write(ini, kMailSection, "Uzytkownik", mail.user);
    write(ini, kMailSection, "Haslo", mail.password);

    if (mail.server.empty() || mail.recipients.empty() || mail.sender.empty())
        throw ExporterError(ExporterError::kConfiguration,
                            "Nie uzupełniono parametrów niezbędnych do wysłania poczty: "
                            "SerwerPocztowy, AdresPocztowyOdbiorcy, AdresPocztowyNadawcy"_cp1250);
    // A user is required only when authentication is on; the password may stay empty.
    if (mail.authentication != 0 && mail.user.empty())
        throw ExporterError(ExporterError::kConfiguration,
                            "Nie uzupełniono parametrów niezbędnych do uwierzytelnienia w "
                            "serwerze SMTP: Uzytkownik, Haslo"_cp1250);
    return mail;
}

ServerInfo readServer(platform::IniFile& ini, const std::string& section) {
    ServerInfo s;
    s.sectionName = section;
    s.serwer = ini.readString(section, "Serwer", "");
    s.baza = ini.readString(section, "Baza", "");
    s.uzytkownik = ini.readString(section, "Uzytkownik", "");
    s.haslo = ini.readString(section, "Haslo", "");
    // A record with a server but no user gets a default user, which writeServer then stores.
    if (!s.serwer.empty() && s.uzytkownik.empty()) s.uzytkownik = "Księgowy"_cp1250;
    s.ostatniEksport = parseIniDate(ini.readString(section, "OstatniEksport", ""));
    s.korektaDatyKoncowej = ini.readInteger(section, "KorektaDatyKoncowej", -1);
    s.zakresDanych = ini.readInteger(section, "ZakresDanych", 44);
    s.katalogRoboczy = ini.readString(section, "KatalogRoboczy", "");
    // A non-empty folder is made to end in '/': "out" becomes "out/", and "out/" stays as it is.
    if (!s.katalogRoboczy.empty() && s.katalogRoboczy.back() != '/') s.katalogRoboczy += '/';
    s.eksportDoMarvento = readByte(ini, section, "EksportDoMarvento");
    s.raportDzienny = readByte(ini, section, "RaportDzienny");
    s.wymianaDanychSpr = readByte(ini, section, "WymianaDanychSpr");
    s.synchronizacjaQvx = readByte(ini, section, "SynchronizacjaQVX");
    s.zamknietyMiesiac = ini.readString(section, "ZamknietyMiesiac", "");
    s.exported = s.hadFiles = s.mailSent = false;
    s.raportDziennyKonfiguracja = ini.readString(section, "RaportDziennyKonfiguracja", "");
    return s;
}

void writeServer(platform::IniFile& ini, const ServerInfo& s) {
    const std::string& section = s.sectionName;
    write(ini, section, "Serwer", s.serwer);
    write(ini, section, "Baza", s.baza);
    write(ini, section, "Uzytkownik", s.uzytkownik);
    write(ini, section, "Haslo", s.haslo);
    write(ini, section, "OstatniEksport", platform::formatYmdDots(s.ostatniEksport));
    write(ini, section, "KatalogRoboczy", s.katalogRoboczy);
    write(ini, section, "KorektaDatyKoncowej", s.korektaDatyKoncowej);
    write(ini, section, "ZakresDanych", s.zakresDanych);
    write(ini, section, "EksportDoMarvento", s.eksportDoMarvento);
    write(ini, section, "RaportDzienny", s.raportDzienny);
    write(ini, section, "SynchronizacjaQVX", s.synchronizacjaQvx);
    write(ini, section, "WymianaDanychSpr", s.wymianaDanychSpr);
    write(ini, section, "ZamknietyMiesiac", s.zamknietyMiesiac);
    write(ini, section, "RaportDziennyKonfiguracja", s.raportDziennyKonfiguracja);
}

void checkServer(const ServerInfo& s) {
    if (s.serwer.empty() || s.baza.empty() || s.uzytkownik.empty() || s.katalogRoboczy.empty())
        throw ExporterError(ExporterError::kConfiguration,
                            "Błędne dane dla serwera: "_cp1250 + s.sectionName);
    fs::path folder(utf8(s.katalogRoboczy));
    std::error_code ec;
    // The error_code overloads do not throw. The second is_directory decides the outcome, so a
    // path taken by a file, or one that cannot be created, ends in the ExporterError.
    if (!fs::is_directory(folder, ec)) fs::create_directories(folder, ec);
    if (!fs::is_directory(folder, ec))
        throw ExporterError(ExporterError::kConfiguration,
                            "Nie udało się utworzyć katalogu: "_cp1250 + s.katalogRoboczy);
}

// A run of 1 to 4 digits at text[pos]; false when there is none.
bool readNumber(const std::string& text, size_t& pos, int& value, size_t& digits) {
    size_t start = pos;
    // Up to five digits are read, so a run of five or more is refused instead of split:
    // "12345.1.1" gives 5 digits and false.
    while (pos < text.size() && pos - start < 5 &&
           std::isdigit(static_cast<unsigned char>(text[pos])))
        ++pos;
    digits = pos - start;
    if (digits == 0 || digits > 4) return false;
    std::from_chars(text.data() + start, text.data() + pos, value);
    return true;
}

int currentCentury() {
    std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    // The year cut to its hundreds: 2024 gives 2000.
    return (local.tm_year + 1900) / 100 * 100;
}

}  // namespace

double parseIniDate(const std::string& text) {
    size_t begin = text.find_first_not_of(' ');
    size_t end = text.find_last_not_of(' ');
    // Only spaces are trimmed: " 24.3.7 " becomes "24.3.7". Text made only of spaces becomes empty
    // and fails below.
    std::string t = begin == std::string::npos ? "" : text.substr(begin, end - begin + 1);
    size_t pos = 0, yearDigits = 0, digits = 0;
    int year = 0, month = 0, day = 0;
    // The && chain stops at the first failure, so pos moves past a character only when one is
    // there. pos == t.size() refuses anything after the day, and month and day allow at most two
    // digits.
    bool ok = readNumber(t, pos, year, yearDigits) && pos < t.size() && t[pos++] == '.' &&
              readNumber(t, pos, month, digits) && digits <= 2 && pos < t.size() &&
              t[pos++] == '.' && readNumber(t, pos, day, digits) && digits <= 2 && pos == t.size();
    // A year of one or two digits is taken in the current century.
    if (ok && yearDigits <= 2) year += currentCentury();
    // With "24.3.7" read during 2024, year 24 becomes 2024; a three- or four-digit year is kept as
    // written. isValidDate must then accept the year, month and day.
    if (!ok || !platform::isValidDate(year, month, day))
        throw std::runtime_error("'" + text + "' is not a valid date");
    return platform::encodeDate(year, month, day);
}

Configuration readConfiguration(const fs::path& iniPath) {
    platform::IniFile ini(iniPath, kNewFilePermissions);
    Configuration configuration;
    // Mail is read first, so a mail fault throws before any server section is read or rewritten.
    configuration.mail = readMailSettings(ini);

    std::vector<std::string> sections;
    for (const std::string& name : ini.sections())
        if (!platform::equalsIgnoreCase(name, kMailSection)) sections.push_back(name);
    configuration.servers.reserve(sections.size());
    for (const std::string& section : sections) {
        // Each section is rewritten before it is checked. A section that fails checkServer is
        // still stored with its defaults, while the sections after it are neither read nor
        // rewritten.
        ServerInfo server = readServer(ini, section);
        writeServer(ini, server);
        checkServer(server);
        configuration.servers.push_back(std::move(server));
    }
    return configuration;
}

void saveServerState(const fs::path& iniPath, const ServerInfo& server) {
    try {
        platform::IniFile ini(iniPath, kNewFilePermissions);
        // Written with writeString directly rather than the helper, so both keys are stored even
        // when unchanged.
        ini.writeString(server.sectionName, "OstatniEksport",
                        platform::formatYmdDots(server.ostatniEksport));
        ini.writeString(server.sectionName, "ZamknietyMiesiac", server.zamknietyMiesiac);
    } catch (const std::exception& e) {
        // Any std::exception from opening or writing comes back as one runtime_error, with the
        // path and the first message on a new line.
        throw std::runtime_error("Błąd zapisu do pliku konfiguracyjnego: "_cp1250 +
                                 displayPath(iniPath) + "\r\n" + e.what());
    }
}

}  // namespace dornval

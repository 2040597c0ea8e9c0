// "serwery.ini": the mail settings of section "Konfiguracja" and one record
// per database server section, read, completed, checked and rewritten once per
// run; the export state written back after a successful export.
// Texts are Windows-1250 as they stand in the file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace dornval {

struct MailSettings {
    std::string server;          // "SerwerPocztowy" ("host" or "host:port")
    std::string recipients;      // "AdresPocztowyOdbiorcy", comma-separated
    std::string sender;          // "AdresPocztowyNadawcy"
    uint8_t authentication = 0;  // "Uwierzytelnianie": non-zero = LOGIN
    std::string user;            // "Uzytkownik"
    std::string password;        // "Haslo": never printed, logged or mailed
};

// One database server section.
struct ServerInfo {
    std::string sectionName;
    std::string serwer;
    std::string baza;
    std::string uzytkownik;
    std::string haslo;  // never printed, logged or mailed
    double ostatniEksport = 0;
    std::string katalogRoboczy;  // ends in '/' when not empty
    int32_t korektaDatyKoncowej = -1;
    bool exported = false;  // results of this run, never written to the file
    bool hadFiles = false;
    bool mailSent = false;
    int32_t zakresDanych = 44;
    std::string zamknietyMiesiac;  // "YYYY.MM"
    std::string raportDziennyKonfiguracja;
    uint8_t eksportDoMarvento = 0;
    uint8_t raportDzienny = 0;
    uint8_t wymianaDanychSpr = 0;
    uint8_t synchronizacjaQvx = 0;
};

struct Configuration {
    MailSettings mail;
    std::vector<ServerInfo> servers;  // in the order of the file's sections
};

// Reads, completes, rewrites and checks the file (a missing one is created,
// readable by its owner only) and creates missing working folders. Throws
// ExporterError (kind 0) with the message for the first fault; the sections
// before it keep their rewritten form.
Configuration readConfiguration(const std::filesystem::path& iniPath);

// Writes "OstatniEksport" and "ZamknietyMiesiac" of the record into its section.
// Throws std::runtime_error "Błąd zapisu do pliku konfiguracyjnego: ...".
void saveServerState(const std::filesystem::path& iniPath, const ServerInfo& server);

// "yyyy.mm.dd" (also "yyyy.m.d") as a date-time value; throws
// std::runtime_error "'<text>' is not a valid date".
double parseIniDate(const std::string& text);

}  // namespace dornval

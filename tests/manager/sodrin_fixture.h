// The real Posnet Thermal driver (sodrin.so) on "COM7", which is the printer
// emulator's pseudo-terminal, configured in a scratch "drukfisk" directory.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "manager/ledgix.h"
#include "tests/manager/test_support.h"
#include "tests/support/emulator_harness.h"

namespace ledgix_test {

constexpr int kEmulatorPort = 7;

// ledgix.ini of the Posnet Thermal printer on COMn as a template writes it,
// with a short receive time-out so that a silent printer is noticed quickly.
inline std::string sodrinConfig(const std::string& storedPath, int port = kEmulatorPort) {
    return crlf(
        {"[Aktywna drukarka]", "Producent=Posnet", "Model=THERMAL", "Plik sterownika=sodrin.dll",
         "Pelna sciezka=" + storedPath, "Plik konfiruracyjny=sodrin.ini", "Nazwa=POSNET THERMAL",
         "[POSNET THERMAL]", "Producent=Posnet", "Model=THERMAL", "Plik sterownika=sodrin.dll",
         "Pelna sciezka=" + storedPath, "Plik konfiruracyjny=sodrin.ini", "Nazwa=POSNET THERMAL",
         "Nr portu=" + std::to_string(port), "Szybkosc transmisji=9600", "Time out wysylania=2",
         "Time out odbierania=2", "Tryb obslugi bledow=1"});
}

// A receipt of three items with Polish names, paid in cash.
inline const char* sampleReceipt() {
    return "[NAGLOWEK]\r\nSUMA=27.47\r\n"
           "[1]\r\nTOWAR=Chleb \xBFytni\r\nVAT_NR=2\r\nCENA=4.99\r\nILOSC=1\r\nWART=4.99\r\n"
           "[2]\r\nTOWAR=Mas\xB3o ekstra\r\nVAT_NR=2\r\nCENA=7.49\r\nILOSC=2\r\nWART=14.98\r\n"
           "[3]\r\nTOWAR=Jab\xB3ka\r\nVAT_NR=3\r\nCENA=5.00\r\nILOSC=1.5\r\nWART=7.50\r\n"
           "[P1]\r\nKWOTA PLATN=27.47\r\nTYP PLATN=0\r\nNAZWA PLATN=Got\xF3wka\r\n"
           "[STOPKA]\r\nZAPLACONO=50.00\r\nRESZTA=22.53\r\nNUMER=A/1/2024\r\n"
           "STANOWISKO=1\r\nOBSLUGUJACY=Anna\r\n";
}

class SodrinTest : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("LEDGIX_UI", "console", 1);
        unsetenv("LEDGIX_UI_ANSWERS");
        emulator = std::make_unique<Emulator>(options());
        emulator->exportAsPort(kEmulatorPort);
        std::filesystem::create_symlink(binDir() + "/sodrin.so", dir / "sodrin.so");
        writeFile(dir / "ledgix.ini", sodrinConfig("C:\\Pellino\\DRUKFISK\\"));
    }
    void TearDown() override {
        dfZamknijPort();
        dfZwolnijSterownik();
        emulator.reset();
    }
    virtual EmulatorOptions options() { return {}; }

    int32_t load() {
        Text directory(dir.path().string());  // without the trailing separator
        return dfZaladujSterownik(directory.get());
    }

    TempDir dir;
    std::unique_ptr<Emulator> emulator;
};

}  // namespace ledgix_test

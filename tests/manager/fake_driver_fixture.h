// A scratch "drukfisk" directory whose ledgix.ini names a fake driver linked
// into it, and the process reset around each test.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "manager/ledgix.h"
#include "tests/manager/test_support.h"

namespace ledgix_test {

// ledgix.ini of one printer "FAKE PRINTER" using driverFile from storedPath.
inline std::string fakeConfig(const std::string& driverFile, const std::string& storedPath) {
    return crlf({"[Aktywna drukarka]", "Producent=TEST", "Model=FAKE", "Nazwa=FAKE PRINTER",
                 "Plik sterownika=" + driverFile, "Pelna sciezka=" + storedPath, "[FAKE PRINTER]",
                 "Nr portu=2", "Szybkosc transmisji=9600", "Nazwa=FAKE PRINTER",
                 "Pelna sciezka=" + storedPath, "Plik sterownika=" + driverFile});
}

class FakeDriverTest : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("LEDGIX_UI", "console", 1);
        unsetenv("LEDGIX_UI_ANSWERS");
        unsetenv("FAKE_INIT_RESULT");
        unsetenv("FAKE_DATE");
        unsetenv("FAKE_DATE_RESULT");
        for (const char* lib : {"fake_full.so", "fake_partial.so", "fake_bare.so"})
            std::filesystem::create_symlink(binDir() + "/" + lib, dir / lib);
    }
    void TearDown() override {
        dfZamknijPort();
        dfZwolnijSterownik();
        fakeCalls("fake_full.so");
    }

    // Writes ledgix.ini naming the driver file, with the stored path given
    // (by default the directory itself) and loads it.
    int32_t load(const std::string& driverFile = "fake_full.so") {
        writeFile(dir / "ledgix.ini", fakeConfig(driverFile, dir.dir()));
        Text directory(dir.dir());
        return dfZaladujSterownik(directory.get());
    }

    TempDir dir;
};

}  // namespace ledgix_test

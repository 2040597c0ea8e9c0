// kavrel.so loaded with the system loader and driven like sodrin.so (the same
// entry points and the status check), against the emulator playing an Optimus
// VIVO printer on "COM7".
#pragma once

#include "tests/sodrin/sodrin_fixture.h"

namespace kavreltest {

using sodrintest::checked;
using sodrintest::cp;
using sodrintest::kCan;
using sodrintest::kDle;
using sodrintest::kEnq;
using sodrintest::shown;

inline const char* kVivoIni =
    "[OPTIMUS VIVO]\r\nNr portu=7\r\nTime out odbierania=2\r\nto_file=1\r\n";

class KavrelTest : public sodrintest::SodrinTest {
  protected:
    KavrelTest() {
        setup.library = "kavrel.so";
        setup.ini = kVivoIni;
        setup.emulator.model = "vivo";
    }
    void SetUp() override {
        SodrinTest::SetUp();
        if (HasFatalFailure()) return;
        _dfSprawdzStatusyDrukarki = lib->_dfSprawdzStatusyDrukarki;
    }

    // The payloads of the sequence-log lines, in order, each with its tag.
    std::vector<std::pair<std::string, std::string>> logEntries() const {
        std::vector<std::pair<std::string, std::string>> entries;
        const std::string log = sequenceLog();
        for (size_t at = 0; at < log.size();) {
            size_t end = log.find("\r\n", at + 49);
            if (end == std::string::npos) end = log.size();
            std::string head = log.substr(at, 19);
            head.erase(head.find_last_not_of(' ') + 1);
            entries.emplace_back(head, log.substr(at + 49, end - at - 49));
            at = end + 2;
        }
        return entries;
    }

    decltype(&::_dfSprawdzStatusyDrukarki) _dfSprawdzStatusyDrukarki = nullptr;
};

}  // namespace kavreltest

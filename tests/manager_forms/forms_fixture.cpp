/*
 * Log helpers of the forms fixture, plus the printer fixture's teardown. messages and waitLines
 * rescan the whole UI log on each call and pick out message and wait-window lines.
 */
#include "forms_fixture.h"

#include "manager/ledgix.h"

namespace forms_test {

namespace {

// Takes the unquoted value after `"name": ` up to the next comma or brace, so `"result": 6}` gives
// "6"; returns "" when the key is absent.
std::string number(const std::string& line, const std::string& name) {
    const std::string key = "\"" + name + "\": ";
    const size_t at = line.find(key);
    if (at == std::string::npos) return "";
    const size_t start = at + key.size();
    return line.substr(start, line.find_first_of(",}", start) - start);
}

}  // namespace

// The driver is closed and unloaded while the emulator still exists; only then is the emulator
// destroyed and the environment restored.
void PrinterFormsTest::TearDown() {
    dfZamknijPort();
    dfZwolnijSterownik();
    emulator.reset();
    FormsTest::TearDown();
}

std::vector<std::string> FormsTest::messages() const {
    std::vector<std::string> out;
    for (const auto& line : logLines()) {
        // Only message lines carry a button list.
        if (line.find("\"buttons\": [") == std::string::npos) continue;
        out.push_back(field(line, "kind") + ": " + field(line, "text") + " | " +
                      number(line, "result"));
    }
    return out;
}

std::vector<std::string> FormsTest::waitLines() const {
    std::vector<std::string> out;
    for (const auto& line : logLines()) {
        const std::string action = field(line, "wait");
        if (action.empty()) continue;
        // A "hide" line has no text to append.
        out.push_back(action == "hide" ? action : action + ": " + field(line, "text"));
    }
    return out;
}

}  // namespace forms_test

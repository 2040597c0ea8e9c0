#include "forms_fixture.h"

#include "manager/ledgix.h"

namespace forms_test {

namespace {

// The end of the JSON string that starts after the quote at `from`.
size_t stringEnd(const std::string& line, size_t from) {
    for (size_t i = from; i < line.size(); ++i) {
        if (line[i] == '\\')
            ++i;
        else if (line[i] == '"')
            return i;
    }
    return std::string::npos;
}

std::string number(const std::string& line, const std::string& name) {
    const std::string key = "\"" + name + "\": ";
    const size_t at = line.find(key);
    if (at == std::string::npos) return "";
    const size_t start = at + key.size();
    return line.substr(start, line.find_first_of(",}", start) - start);
}

}  // namespace

std::string field(const std::string& jsonLine, const std::string& name) {
    const std::string key = "\"" + name + "\": \"";
    const size_t at = jsonLine.find(key);
    if (at == std::string::npos) return "";
    const size_t start = at + key.size();
    return jsonLine.substr(start, stringEnd(jsonLine, start) - start);
}

std::string control(const std::string& logLine, const std::string& name) {
    const std::string key = "\"" + name + "\": {";
    const size_t at = logLine.find(key);
    if (at == std::string::npos) return "";
    const size_t start = at + key.size() - 1;
    for (size_t i = start; i < logLine.size(); ++i) {
        if (logLine[i] == '"')
            i = stringEnd(logLine, i + 1);
        else if (logLine[i] == '}')
            return logLine.substr(start, i - start + 1);
    }
    return "";
}

void PrinterFormsTest::TearDown() {
    dfZamknijPort();
    dfZwolnijSterownik();
    emulator.reset();
    FormsTest::TearDown();
}

std::vector<std::string> FormsTest::messages() const {
    std::vector<std::string> out;
    for (const auto& line : logLines()) {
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
        out.push_back(action == "hide" ? action : action + ": " + field(line, "text"));
    }
    return out;
}

}  // namespace forms_test

// The drivers' dialogs played by a script on the console backend: the driver
// library loaded with the system loader, the emulator on "COM2" (and "COM7"),
// and readers for what the UI log says a person saw.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/sodrin/sodrin_fixture.h"
#include "tests/support/ui_log_fields.h"

namespace formstest {

using sodrintest::checked;
using sodrintest::cp;
using sodrintest::kDle;
using sodrintest::kEnq;
using sodrintest::readFile;
using sodrintest::shown;

// The JSON object of one control in a form line of the log, as written.
inline std::string controlState(const std::string& line, const std::string& control) {
    const std::string state = test_support::jsonControl(line, control);
    return state.empty() ? "(no " + control + ")" : state;
}

// A JSON string's value (its first occurrence after the key), undecoded.
using test_support::jsonField;

inline std::string json(const std::string& utf8) {
    std::string out;
    for (char c : utf8) {
        if (c == '\r')
            out += "\\r";
        else if (c == '\n')
            out += "\\n";
        else
            out += c;
    }
    return out;
}

// The state strings of the kinds the dialogs use.
inline std::string box(const std::string& text, bool enabled = true) {
    return "{\"kind\": \"number\", \"text\": \"" + text +
           "\", \"enabled\": " + (enabled ? "true" : "false") + ", \"visible\": true}";
}
inline std::string editBox(const std::string& text) {
    return "{\"kind\": \"edit\", \"text\": \"" + text + "\", \"enabled\": true, \"visible\": true}";
}
inline std::string tick(bool checked, bool enabled, const std::string& caption = "") {
    return "{\"kind\": \"check\", \"caption\": \"" + caption +
           "\", \"checked\": " + (checked ? "true" : "false") +
           ", \"enabled\": " + (enabled ? "true" : "false") + ", \"visible\": true}";
}
inline std::string buttonState(const std::string& caption, bool enabled) {
    return "{\"kind\": \"button\", \"caption\": \"" + caption +
           "\", \"enabled\": " + (enabled ? "true" : "false") + ", \"visible\": true}";
}

class DialogTest : public sodrintest::SodrinTest {
  protected:
    void SetUp() override {
        SodrinTest::SetUp();
        if (HasFatalFailure()) return;
        if (emu) emu->exportAsPort(2);
    }
    void TearDown() override {
        SodrinTest::TearDown();
        for (const char* name :
             {"LEDGIX_UI_SCRIPT", "LEDGIX_UI_SCRIPT_POSITION", "LEDGIX_UI_SCRIPT_ANSWERS"})
            unsetenv(name);
    }

    // The script (UTF-8) that the next dialogs play.
    void script(const std::string& text) { test_support::useScript(dir() / "script.txt", text); }

    std::vector<std::string> logLines() const {
        std::vector<std::string> lines;
        std::istringstream in(uiLog());
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    // The form lines of the log (shown, action, refused, closed), in order.
    std::vector<std::string> formLines() const {
        std::vector<std::string> lines;
        for (const auto& line : logLines())
            if (line.find("\"form\": ") != std::string::npos) lines.push_back(line);
        return lines;
    }
    // The last form line of that event ("shown", "closed", ...).
    std::string formLine(const std::string& event, size_t nth = 0) const {
        size_t seen = 0;
        for (const auto& line : formLines())
            if (line.find("\"event\": \"" + event + "\"") != std::string::npos && seen++ == nth)
                return line;
        return "(no " + event + " line)";
    }
    // The texts of the messages shown, in order (JSON-escaped UTF-8).
    std::vector<std::string> messages() const {
        std::vector<std::string> texts;
        for (const auto& line : logLines())
            if (line.find("\"buttons\": ") != std::string::npos)
                texts.push_back(jsonField(line, "text"));
        return texts;
    }
    // The actions the dialog refused, as the script wrote them.
    std::vector<std::string> refused() const {
        std::vector<std::string> out;
        for (const auto& line : formLines())
            if (line.find("\"event\": \"refused\"") != std::string::npos)
                out.push_back(jsonField(line, "action"));
        return out;
    }

    // Everything the printer received once it has had time to take it in.
    std::string wire() {
        emu->sync();
        return shown(emu->received());
    }
};

}  // namespace formstest

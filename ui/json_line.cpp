/*
 * Builds one-line JSON objects for the UI log: jsonQuoted turns UTF-8 text into an escaped string
 * literal, and each JsonLine adder writes a quoted key through key() and then its value, returning
 * the line so calls can be chained.
 */
#include "ui/json_line.h"

#include <cstdio>

namespace ui {

std::string jsonQuoted(std::string_view utf8) {
    std::string out = "\"";
    for (const char c : utf8) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04X", static_cast<unsigned>(c));
                    out += buf;
                } else {
                    out += c;
                }
        }
    }
    return out + "\"";
}

void JsonLine::key(std::string_view name) {
    // body_ starts as "{", so a size above one means a pair is already written and a separating
    // comma is needed; the first key gets none.
    if (body_.size() > 1) body_ += ", ";
    body_ += jsonQuoted(name);
    body_ += ": ";
}

JsonLine& JsonLine::text(std::string_view name, std::string_view utf8) {
    key(name);
    body_ += jsonQuoted(utf8);
    return *this;
}

JsonLine& JsonLine::number(std::string_view name, long long value) {
    key(name);
    body_ += std::to_string(value);
    return *this;
}

JsonLine& JsonLine::texts(std::string_view name, const std::vector<std::string>& utf8) {
    key(name);
    body_ += '[';
    for (size_t i = 0; i < utf8.size(); ++i) {
        if (i > 0) body_ += ", ";
        body_ += jsonQuoted(utf8[i]);
    }
    body_ += ']';
    return *this;
}

JsonLine& JsonLine::boolean(std::string_view name, bool value) {
    key(name);
    body_ += value ? "true" : "false";
    return *this;
}

JsonLine& JsonLine::null(std::string_view name) {
    key(name);
    body_ += "null";
    return *this;
}

JsonLine& JsonLine::raw(std::string_view name, std::string_view json) {
    key(name);
    // The text goes in exactly as given, so the caller must pass valid JSON.
    body_ += json;
    return *this;
}

}  // namespace ui

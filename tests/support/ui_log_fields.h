// Reading the UI log's JSON lines in tests: a string field as written (still
// escaped) and a control's object, both found past escaped quotes and braces
// inside texts.
#pragma once

#include <string>

namespace test_support {

// The index of the quote that ends the JSON string starting at `from`.
inline size_t jsonStringEnd(const std::string& line, size_t from) {
    for (size_t i = from; i < line.size(); ++i) {
        if (line[i] == '\\')
            ++i;
        else if (line[i] == '"')
            return i;
    }
    return std::string::npos;
}

// The first string field `key` of the line, as written; "" when absent.
inline std::string jsonField(const std::string& line, const std::string& key) {
    const std::string head = "\"" + key + "\": \"";
    const size_t at = line.find(head);
    if (at == std::string::npos) return {};
    const size_t start = at + head.size();
    return line.substr(start, jsonStringEnd(line, start) - start);
}

// The object of control `name` in a form line, "{...}"; "" when absent.
inline std::string jsonControl(const std::string& line, const std::string& name) {
    const std::string head = "\"" + name + "\": {";
    const size_t at = line.find(head);
    if (at == std::string::npos) return {};
    const size_t start = at + head.size() - 1;
    for (size_t i = start; i < line.size(); ++i) {
        if (line[i] == '"')
            i = jsonStringEnd(line, i + 1);
        else if (line[i] == '}')
            return line.substr(start, i - start + 1);
        if (i == std::string::npos) break;
    }
    return {};
}

}  // namespace test_support

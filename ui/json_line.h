// One JSON object on one line, for the UI log: keys in the order added,
// written as {"key": value, "key": value}\n.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ui {

// A JSON string literal of UTF-8 text: quotes and backslashes escaped, CR, LF
// and TAB as \r \n \t, every other control character as \u00XX.
std::string jsonQuoted(std::string_view utf8);

class JsonLine {
  public:
    JsonLine& text(std::string_view key, std::string_view utf8);
    JsonLine& number(std::string_view key, long long value);
    JsonLine& texts(std::string_view key, const std::vector<std::string>& utf8);
    JsonLine& boolean(std::string_view key, bool value);
    // null, for a field that has no value
    JsonLine& null(std::string_view key);
    // A value already written as JSON (a nested object).
    JsonLine& raw(std::string_view key, std::string_view json);
    // The object with its closing brace, without the line feed.
    std::string object() const { return body_ + "}"; }
    // The object with its closing brace and a line feed.
    std::string str() const { return body_ + "}\n"; }

  private:
    void key(std::string_view name);
    std::string body_ = "{";
};

}  // namespace ui

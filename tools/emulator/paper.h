// The printer's paper roll as UTF-8 text, 40 characters wide, like a till
// roll. Everything printed stays in memory; the server also appends what is
// new to the paper file after each command.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace emulator {

inline constexpr int kPaperWidth = 40;

class Paper {
  public:
    void line(std::string_view text = {});
    // Left text and right text on one line, the right one flush right.
    void columns(std::string_view left, std::string_view right);
    void centered(std::string_view text);
    void rule(char c = '-');

    const std::string& text() const { return text_; }
    // What was printed since the last call.
    std::string takeNew();
    void clear();

  private:
    std::string text_;
    size_t taken_ = 0;
};

// Grosze as "12.50".
std::string money(int64_t grosze);
// Number of characters of a UTF-8 text.
size_t utf8Length(std::string_view text);

}  // namespace emulator

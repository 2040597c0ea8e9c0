/*
 * Lays out text on a roll kPaperWidth characters wide, measuring width in UTF-8 characters rather
 * than bytes. Every helper ends in line, which appends a newline, and takeNew returns only what
 * was added since its previous call.
 */
#include "tools/emulator/paper.h"

#include "tools/emulator/decimal.h"

namespace emulator {

size_t utf8Length(std::string_view text) {
    size_t count = 0;
    // Counts every byte except UTF-8 continuation bytes (10xxxxxx), so "zł" is three bytes but two
    // characters.
    for (unsigned char byte : text) count += (byte & 0xC0) != 0x80;
    return count;
}

std::string money(int64_t grosze) {
    return formatFixed(grosze, 2);
}

void Paper::line(std::string_view text) {
    text_ += text;
    text_ += '\n';
}

void Paper::columns(std::string_view left, std::string_view right) {
    const size_t used = utf8Length(left) + utf8Length(right);
    std::string text(left);
    // Columns that overflow the width still get one space between them.
    text.append(used < kPaperWidth ? kPaperWidth - used : 1, ' ');
    text += right;
    line(text);
}

void Paper::centered(std::string_view text) {
    const size_t length = utf8Length(text);
    std::string padded(length < kPaperWidth ? (kPaperWidth - length) / 2 : 0, ' ');
    padded += text;
    line(padded);
}

void Paper::rule(char c) {
    line(std::string(kPaperWidth, c));
}

std::string Paper::takeNew() {
    std::string fresh = text_.substr(taken_);
    taken_ = text_.size();
    return fresh;
}

void Paper::clear() {
    text_.clear();
    taken_ = 0;
}

}  // namespace emulator

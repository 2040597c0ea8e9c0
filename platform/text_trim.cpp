/*
 * Trims by searching for the first and last characters that are not in the set. The results are
 * views into the input and are valid only while the input lives.
 */
#include "platform/text_trim.h"

namespace platform {

std::string_view trimmed(std::string_view text, std::string_view characters) {
    const size_t begin = text.find_first_not_of(characters);
    // A text made only of the given characters, or an empty one, gives an empty view.
    if (begin == std::string_view::npos) return {};
    return trimmedRight(text.substr(begin), characters);
}

std::string_view trimmedRight(std::string_view text, std::string_view characters) {
    const size_t last = text.find_last_not_of(characters);
    return last == std::string_view::npos ? std::string_view() : text.substr(0, last + 1);
}

}  // namespace platform

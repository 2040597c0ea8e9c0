/*
 * Parses one request line into a function name and typed parameters, and builds the two reply
 * forms. Fields are tab-separated, and each keyword follows an empty field. For example,
 * "\tNF\tfoo\t\tRS\t" splits into "", "NF", "foo", "", "RS", "" and parses with no parameters. An
 * optional LP block with a count of PR/TP/WP groups may come before RS. On failure, error
 * describes the first mismatch and nullopt is returned.
 */
#include "tools/terminal/request.h"

#include <charconv>

namespace terminal {
namespace {

// n tabs give n + 1 fields, so an empty line gives one empty field; the views point into line.
std::vector<std::string_view> splitTabs(std::string_view line) {
    std::vector<std::string_view> fields;
    size_t start = 0;
    for (;;) {
        size_t tab = line.find('\t', start);
        if (tab == std::string_view::npos) {
            fields.push_back(line.substr(start));
            return fields;
        }
        fields.push_back(line.substr(start, tab - start));
        start = tab + 1;
    }
}

}  // namespace

std::optional<RemoteRequest> parseRequest(std::string_view line, std::string& error) {
    auto fields = splitTabs(line);
    size_t i = 0;
    auto expect = [&](std::string_view word) {
        if (i < fields.size() && fields[i] == word) {
            ++i;
            return true;
        }
        // Field numbers in the message start at 1.
        error = "expected \"" + std::string(word) + "\" at field " + std::to_string(i + 1);
        return false;
    };
    auto take = [&](std::string& out) {
        if (i >= fields.size()) {
            error = "line ends too early";
            return false;
        }
        out = std::string(fields[i++]);
        return true;
    };
    RemoteRequest request;
    if (!expect("") || !expect("NF") || !take(request.function) || !expect("")) return std::nullopt;
    if (request.function.empty()) {
        error = "no function name";
        return std::nullopt;
    }
    if (i < fields.size() && fields[i] == "LP") {
        ++i;
        std::string countText;
        if (!take(countText) || !expect("")) return std::nullopt;
        size_t count = 0;
        // The whole text must be a decimal from 1 to 64: "0", "65", "+3" and "3x" are refused.
        auto [ptr, ec] =
            std::from_chars(countText.data(), countText.data() + countText.size(), count);
        if (ec != std::errc() || ptr != countText.data() + countText.size() || count == 0 ||
            count > 64) {
            error = "bad parameter count \"" + countText + "\"";
            return std::nullopt;
        }
        for (size_t n = 0; n < count; ++n) {
            RemoteParameter p;
            std::string type;
            if (!expect("PR") || !take(p.name) || !expect("") || !expect("TP") || !take(type) ||
                !expect("") || !expect("WP") || !take(p.value) || !expect(""))
                return std::nullopt;
            // The type must be one letter out of S, I, R or D.
            if (type.size() != 1 || std::string_view("SIRD").find(type[0]) == std::string::npos) {
                error = "bad type letter \"" + type + "\"";
                return std::nullopt;
            }
            p.type = type[0];
            request.params.push_back(std::move(p));
        }
    }
    if (!expect("RS") || !expect("")) return std::nullopt;
    // Fields left after "RS" and its empty field make the line malformed.
    if (i != fields.size()) {
        error = "text after the end of the request";
        return std::nullopt;
    }
    return request;
}

std::string resultReply(int32_t result) {
    // For example, resultReply(104) gives "\tRS\t104\t".
    return "\tRS\t" + std::to_string(result) + "\t";
}

// For example, valuesReply(0, {"a", "b"}) gives "\tPR\t\ta\tb\t0\tRS\t", with the result after the
// values.
std::string valuesReply(int32_t result, const std::vector<std::string>& values) {
    std::string line = "\tPR\t";
    for (const auto& v : values) line += "\t" + v;
    line += "\t" + std::to_string(result) + "\tRS\t";
    return line;
}

}  // namespace terminal

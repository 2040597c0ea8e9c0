/*
 * Builds and reads the text lines of the remote-terminal protocol. A call becomes one request line
 * of tags framed by tabs. Parameter values are rendered as text, and line breaks inside them are
 * marked by kLineBreakByte. A reply line is split back into its result code and output values.
 * Every function is stateless, and parseReply reads the result field through parseInteger.
 */
#include "manager/remote_protocol.h"

#include <charconv>
#include <cstdio>

#include "platform/ini_document.h"
#include "platform/regional_settings.h"

namespace ledgix::remote {

std::string buildRequestLine(std::string_view name, const std::vector<CallParameter>& params) {
    // Example: name "X" with no parameters gives "\tNF\tX\t\tRS\t"; every tag sits between tabs,
    // so neighbouring fields are parted by two tabs.
    std::string line = "\tNF\t" + std::string(name) + "\t";
    if (!params.empty()) {
        line += "\tLP\t" + std::to_string(params.size()) + "\t";
        for (const auto& p : params) {
            line += "\tPR\t" + p.name + "\t";
            line += "\tTP\t" + std::string(1, p.type) + "\t";
            line += "\tWP\t" + plainValue(p.value) + "\t";
        }
    }
    line += "\tRS\t";
    return line;
}

std::string integerText(int32_t value) {
    return std::to_string(value);
}

std::string realText(double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.15G", value);
    std::string text = buffer;
    // "1E+20" -> "1E20", "1.5E-07" -> "1.5E-7"
    size_t e = text.find('E');
    if (e != std::string::npos) {
        std::string mantissa = text.substr(0, e);
        std::string exponent = text.substr(e + 1);
        bool negative = !exponent.empty() && exponent[0] == '-';
        if (!exponent.empty() && (exponent[0] == '+' || exponent[0] == '-')) exponent.erase(0, 1);
        while (exponent.size() > 1 && exponent[0] == '0') exponent.erase(0, 1);
        text = mantissa + "E" + (negative ? "-" : "") + exponent;
    }
    return platform::withSystemSeparator(text);
}

std::string dateTimeText(double value) {
    return platform::formatShortDateLongTime(value);
}

std::string plainValue(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c == '\t' || c == '\r' || c == '\n') c = ' ';
    return out;
}

std::string receiptText(const platform::IniDocument& receipt) {
    std::string text;
    for (const auto& section : receipt.sections()) {
        text += "[" + plainValue(section.name) + "]";
        text += kLineBreakByte;
        for (const auto& line : section.lines) {
            text += plainValue(line);
            text += kLineBreakByte;
        }
        // This extra mark is the empty line after each section: section S with lines a and b gives
        // [S], a, b and an empty line, each followed by the mark; a 0xFF already in the content
        // passes through unchanged.
        text += kLineBreakByte;
    }
    return text;
}

bool receiptTravelsIntact(const platform::IniDocument& receipt) {
    auto intact = [](std::string_view text) {
        return text.find_first_of(std::string_view("\xFF\t\r\n", 4)) == std::string_view::npos;
    };
    for (const auto& section : receipt.sections()) {
        if (!intact(section.name)) return false;
        for (const auto& line : section.lines)
            if (!intact(line)) return false;
    }
    return true;
}

std::string encodeLineBreaks(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\r' || c == '\n') {
            out += kLineBreakByte;
            // A CR followed by LF is consumed as one break, so "a\r\nb\nc" gives a, mark, b, mark,
            // c, while LF then CR gives two marks.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else if (c == '\t') {
            out += ' ';
        } else {
            out += c;
        }
    }
    return out;
}

std::string decodeLineBreaks(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 16);
    for (char c : text) {
        // Not an exact inverse of encodeLineBreaks: a lone CR or LF comes back as CR LF, and tabs
        // that became spaces stay spaces.
        if (c == kLineBreakByte)
            out += "\r\n";
        else
            out += c;
    }
    return out;
}

bool isReply(std::string_view line) {
    return line.find("\tRS\t") != std::string_view::npos;
}

std::optional<int32_t> parseInteger(std::string_view text) {
    int32_t value = 0;
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    // from_chars takes no '+', so it is skipped first; begin == end then rejects both "" and "+".
    // "+42" gives 42, while "42x" (ptr short of end) and "4294967296" (out of range) give nothing.
    if (begin != end && *begin == '+') ++begin;
    auto [ptr, ec] = std::from_chars(begin, end, value);
    if (ec != std::errc() || ptr != end || begin == end) return std::nullopt;
    return value;
}

Reply parseReply(std::string_view line, size_t parameterCount) {
    Reply reply;
    std::vector<std::string_view> fields;
    for (size_t start = 0;;) {
        size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab == std::string_view::npos ? tab : tab - start));
        if (tab == std::string_view::npos) break;
        start = tab + 1;
    }
    // A field counts only when a tab closes it; a missing one reads as empty.
    auto closed = [&](size_t i) { return i + 1 < fields.size() ? fields[i] : std::string_view(); };
    reply.hasValues = line.find("\tPR\t") != std::string_view::npos;
    if (reply.hasValues) {
        // For one parameter the layout "\tPR\t\tv\t5\tRS\t" splits into "", "PR", "", "v", "5",
        // "RS", "", which is seven fields (n + 6). Values start at field 3, the result follows
        // them, and RS sits at n + 4. A value is pushed for every expected parameter even on a
        // malformed line.
        for (size_t i = 0; i < parameterCount; ++i) reply.values.emplace_back(closed(3 + i));
        reply.result = parseInteger(closed(3 + parameterCount));
        reply.wellFormed = fields.size() == parameterCount + 6 && fields[0].empty() &&
                           fields[1] == "PR" && fields[2].empty() &&
                           fields[parameterCount + 4] == "RS" && fields.back().empty();
    } else {
        // "\tRS\t5\t" splits into "", "RS", "5", ""; without the closing tab, "\tRS\t5" leaves
        // field 2 unclosed, so the result is empty and wellFormed is false.
        reply.result = parseInteger(closed(2));
        reply.wellFormed =
            fields.size() == 4 && fields[0].empty() && fields[1] == "RS" && fields[3].empty();
    }
    return reply;
}

}  // namespace ledgix::remote

/*
 * Reads the test script afresh on each lookup, taking a key from the database's section before
 * [*]. From it come injected failures, refused creations and the trace file's name. trace opens
 * the file for appending, writes one line and closes it again on each call. splitList, formatDate
 * and parseDate give the list and yyyy.mm.dd forms that the servers read and trace.
 */
#include "tools/test_servers/test_script.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "platform/date_time.h"
#include "platform/ini_file.h"

namespace testservers {
namespace {

std::filesystem::path scriptPath() {
    if (const char* path = std::getenv("DORNVAL_TEST_SCRIPT"); path != nullptr && *path != '\0')
        return path;
    Dl_info info{};
    // Without the variable, the script sits beside the shared library holding this function, found
    // through dladdr on its own address. Failing that, the bare name is taken relative to the
    // working directory.
    if (dladdr(reinterpret_cast<void*>(&scriptPath), &info) != 0 && info.dli_fname != nullptr)
        return std::filesystem::path(info.dli_fname).parent_path() / "serwery_testowe.ini";
    return "serwery_testowe.ini";
}

std::string unescape(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // Only backslash followed by n is translated; a lone trailing backslash or any other
        // escape stays as written.
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace

std::string scriptValue(const std::string& database, const std::string& key,
                        const std::string& fallback) {
    // The file is opened on every lookup, so edits to the script take effect at the next call.
    platform::IniFile script(scriptPath());
    // An empty database goes straight to [*]; a key present in the database's section wins over
    // [*].
    if (!database.empty() && script.valueExists(database, key))
        return unescape(script.readString(database, key, fallback));
    if (script.valueExists("*", key)) return unescape(script.readString("*", key, fallback));
    return fallback;
}

int scriptInteger(const std::string& database, const std::string& key, int fallback) {
    std::string text = scriptValue(database, key, "");
    char* end = nullptr;
    long value = std::strtol(text.c_str(), &end, 10);
    // Empty text, or text that is not wholly a decimal integer such as "12a", gives the fallback.
    return text.empty() || *end != '\0' ? fallback : static_cast<int>(value);
}

std::string injectedFailure(const std::string& database, const std::string& library,
                            const std::string& operation) {
    return scriptValue(database, "Blad." + library + "." + operation, "");
}

bool creationRefused(const std::string& library) {
    for (const std::string& name : splitList(scriptValue("", "NieTworz", ""), ','))
        if (name == library) return true;
    return false;
}

void trace(const std::string& line) {
    std::string path;
    if (const char* env = std::getenv("DORNVAL_TEST_TRACE"); env != nullptr && *env != '\0')
        path = env;
    else
        path = scriptValue("", "Slad", "");
    // With neither the variable nor Slad set nothing is traced, and a file that cannot be opened
    // drops the line.
    if (path.empty()) return;
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return;
    std::string text = line + "\n";
    ssize_t written = ::write(fd, text.data(), text.size());
    (void)written;
    ::close(fd);
}

std::vector<std::string> splitList(const std::string& text, char separator) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(separator, start);
        if (end == std::string::npos) end = text.size();
        std::string item = text.substr(start, end - start);
        size_t b = item.find_first_not_of(' ');
        size_t e = item.find_last_not_of(' ');
        // Items are trimmed of spaces and blank ones dropped: " a, ,b," gives "a" and "b".
        if (b != std::string::npos) out.push_back(item.substr(b, e - b + 1));
        start = end + 1;
    }
    return out;
}

std::string formatDate(double value) {
    // 0 stands for no date and prints as "0", the value parseDate returns for text it refuses.
    if (value == 0) return "0";
    platform::CivilDateTime v = platform::decodeDateTime(value);
    char buffer[48];
    if (v.hour == 0 && v.minute == 0 && v.second == 0)
        std::snprintf(buffer, sizeof buffer, "%04d.%02d.%02d", v.year, v.month, v.day);
    else
        std::snprintf(buffer, sizeof buffer, "%04d.%02d.%02d %02d:%02d:%02d", v.year, v.month,
                      v.day, v.hour, v.minute, v.second);
    return buffer;
}

double parseDate(const std::string& text) {
    int y = 0, m = 0, d = 0;
    // Anything but three dot-separated numbers forming a valid date gives 0.
    if (std::sscanf(text.c_str(), "%d.%d.%d", &y, &m, &d) != 3 || !platform::isValidDate(y, m, d))
        return 0;
    return platform::encodeDate(y, m, d);
}

}  // namespace testservers

/*
 * Builds the run's context from the command-line options, the environment and the executable's own
 * location, then runs the exporter between fixed opening and closing lines. processContext fills
 * the directories, the output streams and the SMTP options, and runDornval hands that context to
 * an Exporter. Options win over environment variables, and both win over the executable's
 * directory.
 */
#include "exporter/main_routine.h"

#include <unistd.h>

#include <charconv>
#include <cstdlib>
#include <cstring>

#include "exporter/texts.h"
#include "platform/cp1250_literal.h"
#include "platform/installed_program.h"
#include "ui/ui.h"

using namespace platform::literals;

namespace dornval {
namespace {

namespace fs = std::filesystem;

fs::path executableDirectory() {
    std::error_code ec;
    // On Linux the link /proc/self/exe names the running executable. When it cannot be read, the
    // current directory stands in, and an empty path if that fails too.
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return fs::current_path(ec);
    return exe.parent_path();
}

const char* environment(const char* name) {
    const char* value = std::getenv(name);
    // An empty variable counts as unset, so DORNVAL_DIR= behaves as if it were absent.
    return value != nullptr && *value != '\0' ? value : nullptr;
}

}  // namespace

int runDornval(const std::vector<std::string>& arguments, const ProgramContext& context,
               bool* failed) {
    ui::setModuleName("dornval");
    std::ostream& out = *context.out;
    out << "Automatyczny eksport zostal uruchomiony.\n"
        << "Prosze czekac...\n"
        << std::flush;
    // With no arguments no task runs, and `failed` is left as the caller set it.
    if (!arguments.empty()) {
        Exporter exporter(context);
        // Exporter::run already catches std::exception itself, so these handlers only see what
        // escapes it, such as a non-standard exception.
        try {
            exporter.run(arguments);
        } catch (const std::exception& e) {
            exporter.failed = true;
            exporter.handleUnhandled(e.what());
        } catch (...) {
            exporter.failed = true;
            exporter.handleUnhandled("Nieznany błąd"_cp1250);
        }
        // The flag is written only after the exporter has finished, including its unhandled-error
        // reporting.
        if (failed != nullptr) *failed = exporter.failed;
    }
    out << "Automatyczny eksport został zakonczony.\n"
        << "Mozna zakonczyc dzialanie aplikacji.\n"
        << std::flush;
    return 0;
}

ProgramContext processContext(const ProgramOptions& options, std::ostream& out, std::ostream& err) {
    ProgramContext context;
    const fs::path program = executableDirectory();
    context.programDirectory = program;
    if (options.directory)
        context.programDirectory = *options.directory;
    else if (const char* dir = environment("DORNVAL_DIR"))
        context.programDirectory = dir;
    // True only for --dir or DORNVAL_DIR, so the caller changes directory only when a directory
    // was chosen rather than defaulted.
    context.directoryChosen = options.directory || environment("DORNVAL_DIR") != nullptr;
    context.pluginDirectory = program;
    if (options.pluginDirectory)
        context.pluginDirectory = *options.pluginDirectory;
    else if (const char* dir = environment("DORNVAL_PLUGIN_DIR"))
        context.pluginDirectory = dir;
    else if (platform::isInstalledProgramDirectory(program))
        context.pluginDirectory = LEDGIX_DORNVAL_PLUGIN_DIR;
    std::error_code ec;
    for (fs::path* directory : {&context.programDirectory, &context.pluginDirectory}) {
        // On error the path is kept as given, whether relative or not.
        fs::path absolute = fs::absolute(*directory, ec);
        if (!ec) *directory = absolute;
    }
    context.out = &out;
    context.err = &err;
    if (const char* ca = environment("DORNVAL_SMTP_CA_FILE")) context.smtp.caFile = ca;
    if (const char* plain = environment("DORNVAL_SMTP_PLAIN_LOGIN"))
        context.smtp.allowPlainLogin = std::string(plain) == "1";
    // The timeout sets the connect and response waits only; the total wait keeps its default. "45"
    // gives 45 seconds, while "45s", "0" and "-5" leave the defaults.
    if (const char* timeout = environment("DORNVAL_SMTP_TIMEOUT")) {
        long seconds = 0;
        auto [ptr, code] = std::from_chars(timeout, timeout + std::strlen(timeout), seconds);
        if (code == std::errc() && *ptr == '\0' && seconds > 0) {
            context.smtp.connectTimeoutSeconds = seconds;
            context.smtp.responseTimeoutSeconds = seconds;
        }
    }
    return context;
}

}  // namespace dornval

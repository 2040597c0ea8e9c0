/*
 * Creates the configuration server, logs it in to a record's database and hands it to the task
 * servers it creates, then shuts it down. open must succeed before createTaskServerObject, because
 * every task server is given server_ as its configuration and is registered with it. The second
 * report server also needs the report server to be registered already. open copies the
 * installation's date and decimal formats into the exporter's shared FormatSettings, and its
 * unhandled-exception handler into the shared application object. logout and close do nothing
 * while server_ is empty, so task cleanup may call them whatever point open reached.
 */
#include "exporter/configuration_session.h"

#include <stdexcept>

#include "exporter/exporter.h"
#include "exporter/exporter_error.h"
#include "exporter/texts.h"
#include "exporter/value_conversion.h"
#include "platform/cp1250_literal.h"
#include "ui/ui.h"

using namespace platform::literals;

namespace dornval {
namespace {

// Per-kind data for creating a task server. The class id is used both to create the server from
// its library and to register it with the configuration server.
struct TaskServerInfo {
    const char* library;      // loaded from
    const char* messageName;  // named in the creation error, as the suite names it
    const plugin::ClassId* classId;
};

// Looks the kind up by its enum value, so the table rows must stay in the order of
// TaskServerKind's enumerators: Export, Warehouse, Report, SecondReport, Dictionaries. Example:
// TaskServerKind::Report is 2, which selects the third row.
const TaskServerInfo& infoOf(TaskServerKind kind) {
    static const TaskServerInfo table[] = {
        {"Vostrel.dll", "Vos_trel.dll", &plugin::kExportServer},
        {"Brondel.dll", "Brondel.dll", &plugin::kWarehouseServer},
        {"Quillet.dll", "Quillet.dll", &plugin::kReportServer},
        {"Quillet2.dll", "Quillet2.dll", &plugin::kSecondReportServer},
        {"Tarmest.dll", "Tarmest.dll", &plugin::kDictionariesServer},
    };
    return table[static_cast<int>(kind)];
}

// A plugin server's text from the exporter's Windows-1250.
std::string toServer(const std::string& cp1250) {
    return utf8(cp1250);
}

// Keeps only the first byte of a text, so a longer separator text is cut; an empty text keeps the
// fallback. Example: "-" gives '-', and "" gives the fallback.
char firstCharOr(const std::string& text, char fallback) {
    return text.empty() ? fallback : text.front();
}

}  // namespace

// Used by the header's releaseTaskServer, which unregisters a server by the same class id it was
// registered under.
const plugin::ClassId& classIdOf(TaskServerKind kind) {
    return *infoOf(kind).classId;
}

ConfigurationSession::ConfigurationSession(Exporter& exporter) : exporter_(exporter) {}

void ConfigurationSession::open(const ServerInfo& record,
                                std::initializer_list<const char*> libraries) {
    // The server is held in a local ref until setup is complete. A failure during creation or
    // setup therefore leaves server_ empty and created() false; only the later credential, login
    // and parameter steps can fail with server_ already set.
    ServerRef<plugin::ConfigurationServer> config;
    try {
        config = ServerRef<plugin::ConfigurationServer>(
            exporter_.libraries.create("Selvane.dll", plugin::kConfigurationServer));
        // The registration cookie is received but not kept, because close unregisters by class id.
        int32_t cookie = 0;
        check(config->setApplication(&exporter_.application));
        check(config->setConnection(&exporter_.connection));
        check(config->setApplicationName("Dornval"));
        // The configuration server registers itself under its own class id, which close
        // unregisters later.
        check(config->registerServer(plugin::kConfigurationServer, config.get(), cookie));
        check(config->setOption1(false));
        check(config->setOption2(false));
        check(config->setOption3(true));
    } catch (...) {
        ui::showMessageDialog("Wystąpił błąd podczas inicjalizacji biblioteki Selvane.dll."_cp1250,
                              ui::MessageKind::Error, ui::OK);
        throw;
    }
    // Moved into the session only after every setup call succeeded.
    server_ = std::move(config);

    // The record's texts are Windows-1250 and are converted with toServer before they reach the
    // server.
    check(server_->setServerName(toServer(record.serwer)));
    check(server_->setDatabaseName(toServer(record.baza)));
    check(server_->setUserName(toServer(record.uzytkownik)));
    check(server_->setPassword(toServer(record.haslo)));
    // Every library in the list is added before login.
    for (const char* library : libraries) check(server_->addLibrary(library));

    bool loggedIn = false;
    // A login call can succeed and still report that nobody is logged in; that case becomes a
    // configuration-kind ExporterError.
    check(server_->login(loggedIn));
    if (!loggedIn)
        throw ExporterError(ExporterError::kConfiguration,
                            "Logowanie zakończyło się niepowodzeniem."_cp1250);

    // The installation's formats from now on (the mail body's date).
    plugin::Value value;
    // One Value is reused for the three parameters. Each reply is turned into text and then into
    // Windows-1250, to match the exporter's own strings.
    check(server_->getParameter("SHORTDATEFORMAT", value));
    std::string shortDate = w1250(valueToText(value));
    check(server_->getParameter("DATESEPARATOR", value));
    std::string dateSeparator = w1250(valueToText(value));
    check(server_->getParameter("DECIMALSEPARATOR", value));
    std::string decimalSeparator = w1250(valueToText(value));
    FormatSettings& formats = exporter_.formats;
    // An empty date format keeps the current one. Each separator keeps its current value when
    // empty and otherwise takes the first byte of the reply. The thousand separator is set to a
    // space here, whatever the installation uses.
    if (!shortDate.empty()) formats.shortDateFormat = shortDate;
    formats.dateSeparator = firstCharOr(dateSeparator, formats.dateSeparator);
    formats.decimalSeparator = firstCharOr(decimalSeparator, formats.decimalSeparator);
    formats.thousandSeparator = ' ';

    const plugin::EventHandlers* handlers = nullptr;
    check(server_->getEventHandlers(handlers));
    // Without a handler set, the application's handler is reset to a default EventHandler instead
    // of keeping one from an earlier session.
    exporter_.application.unhandledException =
        handlers != nullptr ? handlers->unhandledException : plugin::EventHandler{};
}

// Creates a server from its library, gives it the configuration server, registers it under its
// class id and returns it as a raw pointer that createTaskServer wraps. Requires a successful
// open, because server_ is dereferenced.
plugin::Server* ConfigurationSession::createTaskServerObject(TaskServerKind kind) {
    const TaskServerInfo& info = infoOf(kind);
    // The new server stays in this local ref until the end. On failure the ref is destroyed as the
    // exception leaves the block; only success detaches it.
    ServerRef<plugin::Server> created;
    try {
        created =
            ServerRef<plugin::Server>(exporter_.libraries.create(info.library, *info.classId));
        // Each cast depends on the table's class id for this kind creating an object of the
        // matching interface.
        switch (kind) {
            case TaskServerKind::Export:
                check(static_cast<plugin::ExportServer*>(created.get())
                          ->setConfiguration(server_.get()));
                break;
            case TaskServerKind::Warehouse:
                check(static_cast<plugin::WarehouseServer*>(created.get())
                          ->setConfiguration(server_.get()));
                break;
            case TaskServerKind::Report:
                check(static_cast<plugin::ReportServer*>(created.get())
                          ->setConfiguration(server_.get()));
                break;
            // Besides the configuration, the second report server needs the report server's
            // context. The report server must therefore already be created and registered;
            // otherwise the runtime_error below is wrapped by the catch as a server-creation
            // error.
            case TaskServerKind::SecondReport: {
                auto* second = static_cast<plugin::SecondReportServer*>(created.get());
                check(second->setConfiguration(server_.get()));
                plugin::Server* report = nullptr;
                check(server_->findServer(plugin::kReportServer, report));
                if (report == nullptr)
                    throw std::runtime_error("Biblioteka Quillet nie jest zainicjowana");
                int32_t context = 0;
                check(static_cast<plugin::ReportServer*>(report)->getReportContext(context));
                check(second->setReportContext(context));
                break;
            }
            case TaskServerKind::Dictionaries:
                check(static_cast<plugin::DictionariesServer*>(created.get())
                          ->setConfiguration(server_.get()));
                break;
        }
        int32_t cookie = 0;
        // Registration comes last, after the type-specific setup has succeeded.
        check(server_->registerServer(*info.classId, created.get(), cookie));
    } catch (const std::exception& e) {
        throw ExporterError(ExporterError::kServerCreation,
                            std::string("Biblioteka ") + info.messageName +
                                " nie jest zarejestrowana.\n" + e.what());
    }
    // detach gives up ownership, so the returned server outlives the local ref.
    return created.detach();
}

void ConfigurationSession::logout() {
    // Does nothing when open never set server_.
    if (server_) check(server_->logout());
}

void ConfigurationSession::close() {
    if (!server_) return;
    // server_ is emptied before the three calls, so if one of them throws, the session already
    // counts as closed and a second close does nothing.
    ServerRef<plugin::ConfigurationServer> dropped = std::move(server_);
    // The application is detached and the registration removed before finish is called.
    check(dropped->setApplication(nullptr));
    check(dropped->unregisterServer(plugin::kConfigurationServer));
    check(dropped->finish());
}

}  // namespace dornval

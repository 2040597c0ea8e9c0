// Entry-point behaviour over the process-wide driver object.
#include "driver/driver_library.h"

#include <exception>

#include "platform/code_page.h"
#include "platform/counted_text.h"
#include "platform/cp1250_literal.h"
#include "platform/trace.h"

using namespace platform::literals;

namespace driver {
namespace {

namespace text = platform::text;

// A failure nothing else reports: "Wystąpił błąd podczas przetwarzania
// ostatniego rozkazu."
constexpr int32_t kAbnormalEnd = code::kCommandFailed;

}  // namespace

DriverLibrary::DriverLibrary(const PrinterProfile& profile, TransportFactory transportFactory)
    : profile_(profile), transportFactory_(std::move(transportFactory)), notifier_(&profile) {}

// A library whose unload leaves the port open is linked resident (kavrel), so
// for it this runs only at process end.
DriverLibrary::~DriverLibrary() {
    // Goes through the noexcept ZamknijPort, so closing the port and destroying the driver object
    // cannot throw out of the destructor.
    ZamknijPort();
}

void DriverLibrary::libraryMessage(const std::string& text) {
    // Every library message is prefixed with the library file name in brackets.
    notifier_.Message(std::string("[") + profile_.libraryFile + "] " + text);
}

void DriverLibrary::report(const char* what) noexcept {
    if (platform::trace::enabled()) platform::trace::exception(profile_.libraryFile, what);
    try {
        // The exception text is converted from UTF-8 to cp1250 for the message. A failure while
        // reporting is swallowed, because report is noexcept.
        libraryMessage(platform::utf8ToCp1250(what));
    } catch (...) {
    }
}

template <typename Operation>
int32_t DriverLibrary::withDriver(int32_t fallback, Operation operation) noexcept {
    // Without a driver object, nothing is called and the fallback is returned. Every entry here
    // passes kNoDriverObject.
    if (!printer_) return fallback;
    try {
        // The session may reopen its port before each operation. This happens inside the try, so
        // its exceptions also end as kAbnormalEnd.
        printer_->Session().ReopenIfVanished();
        return operation(*printer_);
    } catch (const std::exception& e) {
        report(e.what());
    } catch (...) {
        report("?");
    }
    // Any exception is reported with a message and becomes kAbnormalEnd, which is
    // code::kCommandFailed.
    return kAbnormalEnd;
}

int32_t DriverLibrary::UstawBiezKatalogSterownika(DfText directory) noexcept {
    try {
        // The directory is passed to Printer when InicjujPort creates the driver object. A text
        // that cannot be read gives kAbnormalEnd and leaves the previous directory.
        directory_ = text::str(directory);
    } catch (...) {
        return kAbnormalEnd;
    }
    return code::kOk;
}

int32_t DriverLibrary::InicjujPort() noexcept {
    try {
        // The driver object is created only on the first successful call. Later calls reuse it and
        // reload its settings.
        if (!printer_)
            printer_ =
                std::make_unique<Printer>(profile_, directory_, transportFactory_, notifier_);
        PrinterSession& session = printer_->Session();
        // When the settings fail to load, the object is destroyed, so every later entry answers
        // kNoDriverObject until InicjujPort succeeds.
        if (session.LoadSettings() != code::kOk) {
            libraryMessage("Nie można zainicjować obiektu."_cp1250);
            printer_.reset();  // and with it a port left open by an earlier call
            return code::kDriverNotCreated;
        }
        try {
            session.OpenPort();
        } catch (const std::exception& e) {
            // The driver object stays; later operations report the closed port.
            notifier_.Message(session.ErrorText(code::kPortInitFailed) + "\r\n" +
                              session.PortName() + ": " + platform::utf8ToCp1250(e.what()));
            return code::kPortInitFailed;
        }
        // The result of CheckReady is returned either way. The error mode is set only on a ready
        // printer.
        const int32_t ready = session.CheckReady();
        if (ready == code::kOk) session.SetErrorMode();
        return ready;
    } catch (const std::exception& e) {
        report(e.what());
    } catch (...) {
        report("?");
    }
    return kAbnormalEnd;
}

void DriverLibrary::ZamknijPort() noexcept {
    try {
        // Errors while closing are swallowed. The object is destroyed regardless, so later entries
        // answer kNoDriverObject.
        if (printer_) printer_->Session().ClosePort();
    } catch (...) {
    }
    printer_.reset();
}

int32_t DriverLibrary::DrukujParagon(DfDokument* receipt) noexcept {
    return withDriver(kNoDriverObject,
                      [&](Printer& p) { return p.Receipt().PrintReceipt(receipt); });
}

int32_t DriverLibrary::AnulujParagon() noexcept {
    return withDriver(kNoDriverObject, [](Printer& p) { return p.Receipt().CancelReceipt(); });
}

int32_t DriverLibrary::RaportDobowy() noexcept {
    return withDriver(kNoDriverObject, [](Printer& p) { return p.Till().DailyReport(); });
}

int32_t DriverLibrary::RaportyOkresoweDialog() noexcept {
    try {
        // The dialog is shown even without a driver object, with a null printer, and the answer is
        // always 0.
        notifier_.ShowForm("TfrmRaporty", printer_.get());
    } catch (...) {
    }
    return code::kOk;
}

int32_t DriverLibrary::WyplataZKasy(double amount) noexcept {
    return withDriver(kNoDriverObject, [&](Printer& p) { return p.Till().CashOut(amount); });
}

int32_t DriverLibrary::WplataDoKasy(double amount) noexcept {
    return withDriver(kNoDriverObject, [&](Printer& p) { return p.Till().CashIn(amount); });
}

int32_t DriverLibrary::LogowanieKasjera(DfText* name, DfText* till) noexcept {
    return withDriver(kNoDriverObject, [&](Printer& p) {
        return p.Till().CashierLogin(text::read(name), text::read(till));
    });
}

int32_t DriverLibrary::WylogowanieKasjera(DfText* name, DfText* till) noexcept {
    return withDriver(kNoDriverObject, [&](Printer& p) {
        return p.Till().CashierLogout(text::read(name), text::read(till));
    });
}

int32_t DriverLibrary::WyslijStawkiPodatkowe(double a, double b, double c, double d, double e,
                                             double f) noexcept {
    return withDriver(kNoDriverObject, [&](Printer& p) {
        // The six rates are passed in argument order, a to f.
        const double rates[6] = {a, b, c, d, e, f};
        return p.Till().SendVatRates(rates);
    });
}

int32_t DriverLibrary::PobierzStawkiPodatkowe(double* a, double* b, double* c, double* d, double* e,
                                              double* f, double* g) noexcept {
    return withDriver(kNoDriverObject, [&](Printer& p) {
        // Variables the read does not fill keep the caller's values.
        double* out[7] = {a, b, c, d, e, f, g};
        double rates[7];
        // Null pointers read as 0 and are never written back.
        for (size_t i = 0; i < 7; ++i) rates[i] = out[i] ? *out[i] : 0;
        int32_t result = p.Queries().ReadVatRates(rates);
        for (size_t i = 0; i < 7; ++i)
            if (out[i]) *out[i] = rates[i];
        return result;
    });
}

int32_t DriverLibrary::PobierzDateICzas(int32_t* year, int32_t* month, int32_t* day, int32_t* hour,
                                        int32_t* minute) noexcept {
    return withDriver(kNoDriverObject, [&](Printer& p) {
        int32_t unused[5];
        // Null outputs are redirected to local scratch slots, so the read always has five fields
        // to fill.
        int32_t* fields[5] = {year ? year : &unused[0], month ? month : &unused[1],
                              day ? day : &unused[2], hour ? hour : &unused[3],
                              minute ? minute : &unused[4]};
        // Every field is set to -1 first, so fields the reply does not fill come back as -1.
        for (int32_t* field : fields) *field = -1;
        return p.Queries().ReadDateTime(*fields[0], *fields[1], *fields[2], *fields[3], *fields[4]);
    });
}

int32_t DriverLibrary::WersjaDrukarki(DfText* type, DfText* version) noexcept {
    return withDriver(kNoDriverObject, [&](Printer& p) {
        std::string readType, readVersion;
        int32_t result = p.Queries().ReadVersion(readType, readVersion);
        // The texts are assigned only on success; otherwise the caller's texts stay as they were.
        if (result == code::kOk) {
            text::assign(type, readType);
            text::assign(version, readVersion);
        }
        return result;
    });
}

// The unique number or the receipt counter of the till information, then
// the printer's result of the query.
template <typename Assign>
int32_t DriverLibrary::withTillInfo(Assign assign) noexcept {
    return withDriver(kNoDriverObject, [&](Printer& p) {
        TDfInfo info;
        DF_TRY(p.Queries().ReadInfo(info));
        assign(info);
        // After the field is assigned, the session's CommandResult is returned rather than 0.
        return p.Session().CommandResult();
    });
}

int32_t DriverLibrary::NumerUnikatowy(DfText* number) noexcept {
    return withTillInfo([&](const TDfInfo& info) { text::assign(number, info.UniqueNumber); });
}

int32_t DriverLibrary::NumerOstatniegoParagonu(DfText* number) noexcept {
    return withTillInfo(
        [&](const TDfInfo& info) { text::assign(number, std::to_string(info.ReceiptCounter)); });
}

void DriverLibrary::ZwrocNazweDrukarki(DfText* name) noexcept {
    try {
        // Needs no driver object: the name comes from the profile.
        text::assign(name, profile_.printerName);
    } catch (...) {
    }
}

// Without a customer display the display entry points do nothing and answer
// 0, driver object or not.
int32_t DriverLibrary::WyswietlNapisNaWyswietlaczu(DfText value) noexcept {
    if (!profile_.hasCustomerDisplay) return code::kOk;
    return withDriver(kNoDriverObject,
                      [&](Printer& p) { return p.Queries().DisplayText(text::view(value)); });
}

int32_t DriverLibrary::WyswietlKwoteNaWyswietlaczu(double amount) noexcept {
    if (!profile_.hasCustomerDisplay) return code::kOk;
    return withDriver(kNoDriverObject,
                      [&](Printer& p) { return p.Queries().DisplayAmount(amount); });
}

int32_t DriverLibrary::OtworzSzuflade() noexcept {
    return withDriver(kNoDriverObject, [](Printer& p) { return p.Queries().OpenDrawer(); });
}

void DriverLibrary::Bell() noexcept {
    withDriver(kNoDriverObject, [](Printer& p) {
        // The void entries discard the result, but withDriver still reports any exception with a
        // message.
        p.Queries().Bell();
        return code::kOk;
    });
}

void DriverLibrary::PobierzInformacjeKasowe() noexcept {
    withDriver(kNoDriverObject, [](Printer& p) { return p.Queries().ShowTillInfo(); });
}

int32_t DriverLibrary::PobierzRaportyDobowe(TDailyTotals* totals, double day) noexcept {
    return withDriver(kNoDriverObject, [&](Printer& p) {
        // A null totals pointer is checked only once a driver object exists. Without one, the
        // answer is kNoDriverObject.
        if (totals == nullptr) return code::kBadParameter;
        return p.Queries().ReadDailyReports(*totals, day);
    });
}

void DriverLibrary::BajtyStatusu(DfText kind) noexcept {
    withDriver(kNoDriverObject, [&](Printer& p) {
        p.Queries().ShowStatusBytes(text::view(kind));
        return code::kOk;
    });
}

int32_t DriverLibrary::SprawdzStatusyDrukarki() noexcept {
    return withDriver(kNoDriverObject, [](Printer& p) { return p.Queries().CheckPrinterStatus(); });
}

void DriverLibrary::OpisBledu(DfText* description, int32_t errorCode) noexcept {
    withDriver(kNoDriverObject, [&](Printer& p) {
        // The description needs a driver object. Without one, the caller's text is left unchanged.
        text::assign(description, p.Session().ErrorText(errorCode));
        return code::kOk;
    });
}

int32_t DriverLibrary::Opcje() noexcept {
    return withDriver(kNoDriverObject, [this](Printer& p) {
        // Unlike RaportyOkresoweDialog, this dialog needs a driver object and receives it.
        notifier_.ShowForm("TfrmThermal_Opcje", &p);
        return code::kOk;
    });
}

int32_t DriverLibrary::ZeroWithDriver() noexcept {
    // Answers 0 when a driver object exists, after the same reopen step as every operation, and
    // kNoDriverObject otherwise.
    return withDriver(kNoDriverObject, [](Printer&) { return code::kOk; });
}

}  // namespace driver

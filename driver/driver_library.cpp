// Entry-point behaviour over the process-wide driver object.
#include "driver/driver_library.h"

#include <exception>

#include "driver/cp1250_literal.h"
#include "driver/number_format.h"
#include "platform/code_page.h"
#include "platform/counted_text.h"
#include "platform/trace.h"
#include "ui/ui.h"

namespace driver {
namespace {

namespace text = platform::text;

// A failure nothing else reports: "Wystąpił błąd podczas przetwarzania
// ostatniego rozkazu."
constexpr int32_t kAbnormalEnd = 104;

}  // namespace

DriverLibrary::DriverLibrary(const PrinterProfile& profile, TransportFactory transportFactory)
    : profile_(profile), transportFactory_(std::move(transportFactory)) {}

// A library whose unload leaves the port open is linked resident (kavrel), so
// for it this runs only at process end.
DriverLibrary::~DriverLibrary() {
    ZamknijPort();
}

void DriverLibrary::report(const char* what) noexcept {
    if (platform::trace::enabled()) platform::trace::exception(profile_.libraryFile, what);
    try {
        ui::showPlainMessage(std::string("[") + profile_.libraryFile + "] " +
                             platform::utf8ToCp1250(what));
    } catch (...) {
    }
}

template <typename Operation>
int32_t DriverLibrary::withDriver(int32_t fallback, Operation operation) noexcept {
    if (!TheDriver) return fallback;
    try {
        return operation(*TheDriver);
    } catch (const std::exception& e) {
        report(e.what());
    } catch (...) {
        report("?");
    }
    return kAbnormalEnd;
}

int32_t DriverLibrary::UstawBiezKatalogSterownika(DfText directory) noexcept {
    try {
        DriverDirectory = text::str(directory);
    } catch (...) {
        return kAbnormalEnd;
    }
    return code::kOk;
}

int32_t DriverLibrary::InicjujPort() noexcept {
    try {
        if (!TheDriver)
            TheDriver = std::make_unique<TDfThermal>(profile_, DriverDirectory, transportFactory_);
        if (TheDriver->LoadSettings() != code::kOk) {
            ui::showPlainMessage(std::string("[") + profile_.libraryFile + "] " +
                                 "Nie można zainicjować obiektu."_cp1250);
            TheDriver.reset();  // and with it a port left open by an earlier call
            return code::kSettingsNotRead;
        }
        try {
            TheDriver->OpenPort();
        } catch (const std::exception& e) {
            // The driver object stays; later operations report the closed port.
            ui::showPlainMessage(TheDriver->ErrorText(code::kPortInitFailed) + "\r\n" +
                                 TheDriver->portName() + ": " + platform::utf8ToCp1250(e.what()));
            return code::kPortInitFailed;
        }
        int32_t ready = TheDriver->CheckReady();
        if (ready == code::kOk) TheDriver->SetErrorMode();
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
        if (TheDriver) TheDriver->ClosePort();
    } catch (...) {
    }
    TheDriver.reset();
}

int32_t DriverLibrary::DrukujParagon(DfDokument* receipt) noexcept {
    return withDriver(kNoDriverObject, [&](TDfThermal& d) { return d.PrintReceipt(receipt); });
}

int32_t DriverLibrary::AnulujParagon() noexcept {
    return withDriver(kNoDriverObject, [](TDfThermal& d) { return d.CancelReceipt(); });
}

int32_t DriverLibrary::RaportDobowy() noexcept {
    return withDriver(kNoDriverObject, [](TDfThermal& d) { return d.DailyReport(); });
}

int32_t DriverLibrary::RaportyOkresoweDialog() noexcept {
    try {
        ui::showForm("TfrmRaporty");
    } catch (...) {
    }
    return code::kOk;
}

int32_t DriverLibrary::WyplataZKasy(double amount) noexcept {
    return withDriver(kNoDriverObject, [&](TDfThermal& d) { return d.CashOut(amount); });
}

int32_t DriverLibrary::WplataDoKasy(double amount) noexcept {
    return withDriver(kNoDriverObject, [&](TDfThermal& d) { return d.CashIn(amount); });
}

int32_t DriverLibrary::LogowanieKasjera(DfText* name, DfText* till) noexcept {
    return withDriver(kNoDriverObject, [&](TDfThermal& d) {
        return d.CashierLogin(text::read(name), text::read(till));
    });
}

int32_t DriverLibrary::WylogowanieKasjera(DfText* name, DfText* till) noexcept {
    return withDriver(kNoDriverObject, [&](TDfThermal& d) {
        return d.CashierLogout(text::read(name), text::read(till));
    });
}

int32_t DriverLibrary::WyslijStawkiPodatkowe(double a, double b, double c, double d, double e,
                                             double f) noexcept {
    return withDriver(kNoDriverObject, [&](TDfThermal& driver) {
        const double rates[6] = {a, b, c, d, e, f};
        return driver.SendVatRates(rates);
    });
}

int32_t DriverLibrary::PobierzStawkiPodatkowe(double* a, double* b, double* c, double* d, double* e,
                                              double* f, double* g) noexcept {
    return withDriver(kNoDriverObject, [&](TDfThermal& driver) {
        // Variables the read does not fill keep the caller's values.
        double* out[7] = {a, b, c, d, e, f, g};
        double rates[7];
        for (size_t i = 0; i < 7; ++i) rates[i] = out[i] ? *out[i] : 0;
        int32_t result = driver.ReadVatRates(rates);
        for (size_t i = 0; i < 7; ++i)
            if (out[i]) *out[i] = rates[i];
        return result;
    });
}

int32_t DriverLibrary::PobierzDateICzas(int32_t* year, int32_t* month, int32_t* day, int32_t* hour,
                                        int32_t* minute) noexcept {
    return withDriver(kNoDriverObject, [&](TDfThermal& d) {
        int32_t unused[5];
        int32_t* fields[5] = {year ? year : &unused[0], month ? month : &unused[1],
                              day ? day : &unused[2], hour ? hour : &unused[3],
                              minute ? minute : &unused[4]};
        for (int32_t* field : fields) *field = -1;
        return d.ReadDateTime(*fields[0], *fields[1], *fields[2], *fields[3], *fields[4]);
    });
}

int32_t DriverLibrary::WersjaDrukarki(DfText* type, DfText* version) noexcept {
    return withDriver(kNoDriverObject, [&](TDfThermal& d) {
        std::string readType, readVersion;
        int32_t result = d.ReadVersion(readType, readVersion);
        if (result == code::kOk) {
            text::assign(type, readType);
            text::assign(version, readVersion);
        }
        return result;
    });
}

int32_t DriverLibrary::NumerUnikatowy(DfText* number) noexcept {
    return withDriver(kNoDriverObject, [&](TDfThermal& d) {
        TDfInfo info;
        int32_t result = d.ReadInfo(info);
        if (result != code::kOk) return result;
        text::assign(number, info.UniqueNumber);
        return d.CommandResult();
    });
}

int32_t DriverLibrary::NumerOstatniegoParagonu(DfText* number) noexcept {
    return withDriver(kNoDriverObject, [&](TDfThermal& d) {
        TDfInfo info;
        int32_t result = d.ReadInfo(info);
        if (result != code::kOk) return result;
        text::assign(number, std::to_string(info.ReceiptCounter));
        return d.CommandResult();
    });
}

void DriverLibrary::ZwrocNazweDrukarki(DfText* name) noexcept {
    try {
        text::assign(name, profile_.printerName);
    } catch (...) {
    }
}

// Without a customer display the display entry points do nothing and answer
// 0, driver object or not.
int32_t DriverLibrary::WyswietlNapisNaWyswietlaczu(DfText value) noexcept {
    if (!profile_.hasCustomerDisplay) return code::kOk;
    return withDriver(kNoDriverObject,
                      [&](TDfThermal& d) { return d.DisplayText(text::view(value)); });
}

int32_t DriverLibrary::WyswietlKwoteNaWyswietlaczu(double amount) noexcept {
    if (!profile_.hasCustomerDisplay) return code::kOk;
    return withDriver(kNoDriverObject, [&](TDfThermal& d) { return d.DisplayAmount(amount); });
}

int32_t DriverLibrary::OtworzSzuflade() noexcept {
    return withDriver(kNoDriverObject, [](TDfThermal& d) { return d.OpenDrawer(); });
}

void DriverLibrary::Bell() noexcept {
    withDriver(kNoDriverObject, [](TDfThermal& d) {
        d.Bell();
        return code::kOk;
    });
}

void DriverLibrary::PobierzInformacjeKasowe() noexcept {
    withDriver(kNoDriverObject, [](TDfThermal& d) {
        TDfInfo info;
        int32_t result = d.ReadInfo(info);
        if (result != code::kOk) return result;
        std::string message = "Informacje pobrane z drukarki.\r\n";
        message += "Data  : " + info.DateText + "\r\n";
        message += "Numer : " + info.UniqueNumber + "\r\n";
        message += "Stawki VAT : ";
        for (size_t i = 0; i < 6; ++i)
            message += formatGeneralAmount(info.Rates[i] / 100.0) + " , ";
        ui::showPlainMessage(message);
        return code::kOk;
    });
}

int32_t DriverLibrary::PobierzRaportyDobowe(TDailyTotals* totals, double day) noexcept {
    return withDriver(kNoDriverObject, [&](TDfThermal& d) {
        if (totals == nullptr) return 4;  // "Błąd parametru ..."
        return d.ReadDailyReports(*totals, day);
    });
}

void DriverLibrary::BajtyStatusu(DfText kind) noexcept {
    withDriver(kNoDriverObject, [&](TDfThermal& d) {
        d.ShowStatusBytes(text::view(kind));
        return code::kOk;
    });
}

int32_t DriverLibrary::SprawdzStatusyDrukarki() noexcept {
    return withDriver(kNoDriverObject, [](TDfThermal& d) { return d.CheckPrinterStatus(); });
}

void DriverLibrary::OpisBledu(DfText* description, int32_t errorCode) noexcept {
    withDriver(kNoDriverObject, [&](TDfThermal& d) {
        text::assign(description, d.ErrorText(errorCode));
        return code::kOk;
    });
}

int32_t DriverLibrary::Opcje() noexcept {
    return withDriver(kNoDriverObject, [](TDfThermal&) {
        ui::showForm("TfrmThermal_Opcje");
        return code::kOk;
    });
}

int32_t DriverLibrary::ZeroWithDriver() noexcept {
    return withDriver(kNoDriverObject, [](TDfThermal&) { return code::kOk; });
}

}  // namespace driver

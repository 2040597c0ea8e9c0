// The process-wide state of a driver library (the driver object,
// DriverDirectory) and the behaviour of its entry points. Each library's
// entry table forwards its exported names here; no exception leaves these
// functions. What the operations say a person must see goes to the UI
// through the library's notifier (driver/ui_notifier.h).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "contract/entry_points.h"
#include "driver/port_transport.h"
#include "driver/printer.h"
#include "driver/printer_profile.h"
#include "driver/ui_notifier.h"

namespace driver {

// What an entry point that needs the printer returns without a driver object.
inline constexpr int32_t kNoDriverObject = code::kPortNotOpen;

class DriverLibrary {
  public:
    explicit DriverLibrary(const PrinterProfile& profile,
                           TransportFactory transportFactory = makeSerialTransport);
    // The library's unload, or the process end for a resident library: the
    // port is closed, so that its receive thread never outlives this object.
    ~DriverLibrary();
    DriverLibrary(const DriverLibrary&) = delete;
    DriverLibrary& operator=(const DriverLibrary&) = delete;

    int32_t UstawBiezKatalogSterownika(DfText directory) noexcept;
    int32_t InicjujPort() noexcept;
    void ZamknijPort() noexcept;

    int32_t DrukujParagon(DfDokument* receipt) noexcept;
    int32_t AnulujParagon() noexcept;
    int32_t RaportDobowy() noexcept;
    int32_t RaportyOkresoweDialog() noexcept;
    int32_t WyplataZKasy(double amount) noexcept;
    int32_t WplataDoKasy(double amount) noexcept;
    int32_t LogowanieKasjera(DfText* name, DfText* till) noexcept;
    int32_t WylogowanieKasjera(DfText* name, DfText* till) noexcept;
    int32_t WyslijStawkiPodatkowe(double a, double b, double c, double d, double e,
                                  double f) noexcept;

    int32_t PobierzStawkiPodatkowe(double* a, double* b, double* c, double* d, double* e, double* f,
                                   double* g) noexcept;
    int32_t PobierzDateICzas(int32_t* year, int32_t* month, int32_t* day, int32_t* hour,
                             int32_t* minute) noexcept;
    int32_t WersjaDrukarki(DfText* type, DfText* version) noexcept;
    int32_t NumerUnikatowy(DfText* number) noexcept;
    int32_t NumerOstatniegoParagonu(DfText* number) noexcept;
    void ZwrocNazweDrukarki(DfText* name) noexcept;
    int32_t WyswietlNapisNaWyswietlaczu(DfText text) noexcept;
    int32_t WyswietlKwoteNaWyswietlaczu(double amount) noexcept;
    int32_t OtworzSzuflade() noexcept;
    void Bell() noexcept;
    void PobierzInformacjeKasowe() noexcept;
    int32_t PobierzRaportyDobowe(TDailyTotals* totals, double day) noexcept;

    void BajtyStatusu(DfText kind) noexcept;
    int32_t SprawdzStatusyDrukarki() noexcept;
    void OpisBledu(DfText* description, int32_t code) noexcept;
    int32_t Opcje() noexcept;
    // The entry points that answer 0 when a driver object exists.
    int32_t ZeroWithDriver() noexcept;

  private:
    // Runs an operation of the driver object; without one gives fallback, and
    // turns anything thrown into a result code and a message.
    template <typename Operation>
    int32_t withDriver(int32_t fallback, Operation operation) noexcept;
    template <typename Assign>
    int32_t withTillInfo(Assign assign) noexcept;
    // "[sodrin.dll] " + text in a message box.
    void libraryMessage(const std::string& text);
    void report(const char* what) noexcept;

    const PrinterProfile& profile_;
    TransportFactory transportFactory_;
    UiNotifier notifier_;
    std::unique_ptr<Printer> printer_;  // TheDriver
    std::string directory_;             // DriverDirectory
};

}  // namespace driver

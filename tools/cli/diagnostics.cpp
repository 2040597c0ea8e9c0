/*
 * Implements the ports, detect and health commands and adds them to the command table through a
 * static CommandRegistration, each marked to run without the manager. ports lists every serial
 * port with its device, its /dev/serial/by-id link, its kernel driver and USB ids from sysfs, and
 * the result of an open probe, which also searches /proc for a process holding the device. detect
 * and health make their own driver::Printer objects with probeOn, which writes short time-outs
 * into the session's settings before any OpenPort. detect tries every port and prints a ledgix.ini
 * text for each printer that answers; health loads the configured settings and turns the status
 * queries into a HealthStatus exit code.
 */
#include "tools/cli/diagnostics.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>

#include "driver/printer.h"
#include "driver/status_bits.h"
#include "driver/till_info.h"
#include "driver/ui_notifier.h"
#include "drivers/kavrel/vivo_profile.h"
#include "drivers/sodrin/thermal_profile.h"
#include "platform/date_time.h"
#include "platform/ini_file.h"
#include "platform/serial_port.h"
#include "platform/serial_port_list.h"

namespace cli {
namespace {

namespace fs = std::filesystem;

// Empty when the file cannot be opened, since getline then leaves line empty; used for
// /proc/<pid>/comm and the sysfs idVendor and idProduct files.
std::string firstLine(const fs::path& path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

// The process holding the device open, where /proc shows it: "pid (name)".
std::string holderOf(const std::string& device) {
    std::error_code ec;
    // Resolving symlinks lets a by-id name and the plain device node match the same fd link
    // targets; a device that does not exist gives an empty result.
    const fs::path target = fs::canonical(device, ec);
    if (ec) return {};
    // With the error code, an unreadable /proc yields no entries and the function returns empty.
    for (const auto& proc : fs::directory_iterator("/proc", ec)) {
        const std::string pid = proc.path().filename();
        // Only numeric entries are processes; others such as self are skipped.
        if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
        // This process's own descriptors are never reported as the holder.
        if (pid == std::to_string(getpid())) continue;
        std::error_code fdError;
        // An fd directory this user may not read gives no entries, so other users' processes are
        // skipped silently.
        for (const auto& fd : fs::directory_iterator(proc.path() / "fd", fdError)) {
            std::error_code linkError;
            // The first descriptor whose link equals the canonical device wins, giving for example
            // "1234 (name)".
            if (fs::read_symlink(fd.path(), linkError) == target)
                return pid + " (" + firstLine(proc.path() / "comm") + ")";
        }
    }
    return {};
}

// What this user may do with the port: the configuration dialog's probe, and
// who holds it when someone does (also without an exclusive open).
std::string access(const std::string& portName) {
    using Access = platform::SerialPortProbe::Access;
    const platform::SerialPortProbe probe = platform::probeSerialPort(portName);
    const std::string holder = holderOf(probe.device);
    // Set only when a holder was found, so a message reads "in use" or "in use by 1234 (name)".
    const std::string by = holder.empty() ? "" : " by " + holder;
    switch (probe.access) {
        case Access::Available:
            // The probe can report Available while another process has the port open without an
            // exclusive lock, so a found holder still turns the answer into "in use".
            return holder.empty() ? "yes" : "in use" + by;
        case Access::InUse:
            return "in use" + by;
        case Access::NoPermission:
            return "no permission" +
                   (probe.group.empty() ? "" : " (join group " + probe.group + ")");
        default:
            // Any other access value shows the probe's own detail text.
            return "no: " + probe.detail;
    }
}

// Every field stays empty when the fact cannot be found.
struct DeviceFacts {
    std::string byId, driver, usb;
};

DeviceFacts factsOf(const std::string& device) {
    DeviceFacts facts;
    std::error_code ec;
    const fs::path real = fs::canonical(device, ec);
    if (ec) return facts;
    // When several by-id links resolve to the device, the last one listed is kept.
    for (const auto& link : fs::directory_iterator("/dev/serial/by-id", ec)) {
        std::error_code linkError;
        if (fs::canonical(link.path(), linkError) == real) facts.byId = link.path().string();
    }
    // The kernel name of the real node picks the sysfs entry: /dev/ttyUSB0 gives
    // /sys/class/tty/ttyUSB0/device.
    const fs::path sys = fs::path("/sys/class/tty") / real.filename() / "device";
    std::error_code sysError;
    const fs::path driverLink = fs::read_symlink(sys / "driver", sysError);
    // The driver's name is the last component of the driver link's target.
    if (!sysError) facts.driver = driverLink.filename();
    // The USB device is the nearest directory above with a vendor number.
    fs::path up = fs::canonical(sys, sysError);
    // Climbs at most six levels, stopping at the root or on an error; the first directory with
    // idVendor gives "vendor:product" from its two files.
    for (int i = 0; !sysError && i < 6 && !up.empty() && up != up.root_path();
         ++i, up = up.parent_path()) {
        if (fs::exists(up / "idVendor")) {
            facts.usb = firstLine(up / "idVendor") + ":" + firstLine(up / "idProduct");
            break;
        }
    }
    return facts;
}

// Always returns 0, whatever the ports' state; it only reports.
int32_t ports(Context& ctx, const std::vector<std::string>&) {
    // The ports the configuration dialog offers: a ttyS node only with a UART.
    const std::vector<std::string> names = platform::systemSerialPorts();
    if (names.empty()) ctx.out << "no serial ports\n";
    for (const std::string& name : names) {
        const std::string device = platform::serialDevicePath(name);
        const DeviceFacts facts = factsOf(device);
        ctx.out << name << "  " << device;
        // The by-id name is shown only when it differs from the device path.
        if (!facts.byId.empty() && facts.byId != device) ctx.out << "  " << facts.byId;
        if (!facts.driver.empty()) ctx.out << "  driver " << facts.driver;
        if (!facts.usb.empty()) ctx.out << "  usb " << facts.usb;
        ctx.out << "  open: " << access(name) << "\n";
    }
    return 0;
}

// What the probing driver objects say goes where the driver libraries' would.
driver::Notifier& probeNotifier() {
    // One notifier, built on first use, is shared by every probing printer object.
    static driver::UiNotifier notifier;
    return notifier;
}

// A driver object on one port with short time-outs, for probing.
std::unique_ptr<driver::Printer> probeOn(const driver::PrinterProfile& profile,
                                         const std::string& directory, int port) {
    // Each printer gets a fresh serial transport from the factory; the settings below take effect
    // at the next OpenPort.
    auto printer = std::make_unique<driver::Printer>(
        profile, directory, [] { return driver::makeSerialTransport(); }, probeNotifier());
    TParametry& settings = printer->Session().Settings();
    settings.PortNumber = static_cast<uint8_t>(port);
    // Probing uses 9600 baud and one-unit time-outs so that a silent port fails quickly; the
    // configuration detect prints keeps 9600 but uses time-outs of 8.
    settings.BaudRate = 9600;
    settings.SendTimeout = 1;
    settings.ReceiveTimeout = 1;
    settings.ErrorMode = 1;
    return printer;
}

const driver::PrinterProfile& profileNamed(const std::string& versionType) {
    // Any version type containing "VIVO" selects the vivo profile; every other type gets the
    // thermal one.
    return versionType.find("VIVO") != std::string::npos ? kavrel::vivoProfile()
                                                         : sodrin::thermalProfile();
}

// Builds two ini sections: the active-printer section naming maker, model and driver file, and a
// section titled with the printer's name that holds the port, 9600 baud, time-outs of 8 and error
// mode 1. For port 3 that section reads "Nr portu=3".
std::string readyConfiguration(bool vivo, int port) {
    const std::string name = vivo ? "OPTIMUS VIVO" : "POSNET THERMAL";
    const std::string maker = vivo ? "OPTIMUS" : "POSNET";
    const std::string model = vivo ? "VIVO" : "THERMAL";
    const std::string file = vivo ? "kavrel.dll" : "sodrin.dll";
    return "[Aktywna drukarka]\nProducent=" + maker + "\nModel=" + model + "\nNazwa=" + name +
           "\nPlik sterownika=" + file + "\n\n[" + name + "]\nNr portu=" + std::to_string(port) +
           "\nSzybkosc transmisji=9600\nTime out wysylania=8\nTime out odbierania=8\n"
           "Tryb obslugi bledow=1\nNazwa=" +
           name + "\nProducent=" + maker + "\nModel=" + model + "\nPlik sterownika=" + file + "\n";
}

int32_t detect(Context& ctx, const std::vector<std::string>&) {
    int found = 0;
    for (const std::string& name : platform::systemSerialPorts()) {
        // Port names have the form COMn, so skipping three characters leaves the number: "COM3"
        // gives 3.
        const int port = std::atoi(name.c_str() + 3);
        const std::string device = platform::serialDevicePath(name);
        // Both printers answer the version query alike; its type names the model.
        auto printer = probeOn(sodrin::thermalProfile(), ctx.directory, port);
        try {
            // OpenPort throws on failure; the port is reported and the loop goes on to the next
            // one.
            printer->Session().OpenPort();
        } catch (const std::exception& e) {
            ctx.out << name << " (" << device << "): cannot open: " << e.what() << "\n";
            continue;
        }
        driver::DleStatus dle;
        std::string type, version;
        // The version is asked only when the DLE status query succeeded; a nonzero result from
        // either means nothing answered.
        if (printer->Session().QueryDle(dle) != 0 ||
            printer->Queries().ReadVersion(type, version) != 0) {
            ctx.out << name << " (" << device << "): no printer answers\n";
            continue;
        }
        // profileNamed returns one of two static profiles, so comparing addresses tells which
        // model the type names.
        const bool vivo = &profileNamed(type) == &kavrel::vivoProfile();
        ctx.out << name << " (" << device << "): " << type << " " << version << "\n\n"
                << "; ledgix.ini for this printer\n"
                << readyConfiguration(vivo, port) << "\n";
        ++found;
    }
    if (found == 0) ctx.out << "no printer found\n";
    // Exit status 0 when at least one port answered, 1 otherwise.
    return found > 0 ? 0 : 1;
}

int32_t health(Context& ctx, const std::vector<std::string>&) {
    const std::string ini = ctx.directory + "ledgix.ini";
    std::string file;
    // A missing or unreadable ini is caught here and leaves file empty, which reports UNKNOWN (3).
    try {
        file = platform::IniFile(ini).readString("Aktywna drukarka", "Plik sterownika", "");
    } catch (const std::exception&) {
    }
    if (file.empty()) {
        ctx.out << "UNKNOWN: no active printer in " << ini << "\n";
        return kHealthUnknown;
    }
    // A driver file name containing "kavrel" selects the vivo profile, any other the thermal one.
    const bool vivo = file.find("kavrel") != std::string::npos;
    auto printer =
        probeOn(vivo ? kavrel::vivoProfile() : sodrin::thermalProfile(), ctx.directory, 0);
    // The port number passed to probeOn is 0; the settings loaded here are the ones that count,
    // and a failure to load reports UNKNOWN.
    if (printer->Session().LoadSettings() != 0) {
        ctx.out << "UNKNOWN: the printer's settings cannot be read from " << ini << "\n";
        return kHealthUnknown;
    }
    // A health check must answer soon, whatever the configured time-outs.
    printer->Session().Settings().ReceiveTimeout =
        std::min(printer->Session().Settings().ReceiveTimeout, int32_t{3});
    try {
        printer->Session().OpenPort();
    } catch (const std::exception& e) {
        ctx.out << "CRITICAL: port COM" << int(printer->Session().Settings().PortNumber)
                << " cannot be opened: " << e.what() << "\n";
        return kHealthCritical;
    }
    driver::DleStatus dle;
    driver::EnqStatus enq;
    // The ENQ query runs only when the DLE query succeeded; either failing is CRITICAL.
    if (printer->Session().QueryDle(dle) != 0 || printer->Session().QueryEnq(enq) != 0) {
        ctx.out << "CRITICAL: printer not answering on COM"
                << int(printer->Session().Settings().PortNumber) << "\n";
        return kHealthCritical;
    }
    driver::TDfInfo info;
    // A failed info read does not stop the check; it only yields WARNING and "fiscal unknown".
    const bool infoRead = printer->Queries().ReadInfo(info) == 0;
    int32_t y = 0, mo = 0, d = 0, h = 0, mi = 0;
    std::string clock = "unknown";
    long offset = 0;
    // The printer's two-digit year is offset by 2000, and the date and time must be valid before
    // encoding; otherwise the clock stays "unknown", which counts as WARNING.
    if (printer->Queries().ReadDateTime(y, mo, d, h, mi) == 0 &&
        platform::isValidDate(y + 2000, mo, d) && h >= 0 && h < 24 && mi >= 0 && mi < 60) {
        // The printer tells minutes: compare with this computer's minute.
        const double printerTime = platform::encodeDateTime({y + 2000, mo, d, h, mi, 0, 0});
        // Multiplying the day-based time values by 24*60 gives minutes. The printer's minute is
        // rounded and the computer's minute is floored, the 1e-6 keeping an exact minute from
        // flooring down. A printer showing 10:05 while the computer shows 10:03:40 gives 605 - 603
        // = +2, so a positive offset means the printer is ahead.
        offset = std::lround(printerTime * 24 * 60) -
                 static_cast<long>(std::floor(platform::now() * 24 * 60 + 1e-6));
        clock = (offset >= 0 ? "+" : "") + std::to_string(offset) + " min";
    }
    HealthStatus status = kHealthOk;
    // Status only ever rises, following the enum order OK < WARNING < CRITICAL; this path never
    // sets UNKNOWN.
    auto worse = [&](HealthStatus s) { status = std::max(status, s); };
    if (!dle.online) worse(kHealthCritical);
    if (dle.paperOut) worse(kHealthCritical);
    if (enq.inTransaction) worse(kHealthWarning);
    if (!infoRead || !info.FiscalMode) worse(kHealthWarning);
    // Any offset of five minutes or more either way warns: +4 passes, -5 warns.
    if (clock == "unknown" || std::labs(offset) >= 5) worse(kHealthWarning);
    // Indexed by the HealthStatus value, 0 to 3.
    static const char* const kNames[] = {"OK", "WARNING", "CRITICAL", "UNKNOWN"};
    ctx.out << kNames[status] << ": answering " << (dle.online ? "yes" : "off-line") << "; fiscal "
            << (!infoRead         ? "unknown"
                : info.FiscalMode ? "yes"
                                  : "no")
            << "; paper " << (dle.paperOut ? "out" : "ok") << "; transaction "
            << (enq.inTransaction ? "open" : "none") << "; clock offset " << clock << "\n";
    // The status becomes the exit status that monitoring reads.
    return status;
}

}  // namespace

// Registered with the command table when the program starts.
const CommandRegistration diagnostics({
    {"ports", "", "list the serial ports (COMn), their devices and whether they can be opened",
     "Each COMn that resolves: its device, the stable /dev/serial/by-id name, the kernel\n"
     "driver and USB vendor:product where known, and whether this user can open it.\n"
     "Exit status 0.",
     0, 0, ports, true},
    {"detect", "", "look for a printer on every serial port and print a ready configuration",
     "Asks each port for the printer's status and version, as the configuration dialog's\n"
     "driver test does. Exit status 0 when a printer was found, 1 otherwise.",
     0, 0, detect, true},
    {"health", "", "one line on the configured printer, with a monitoring exit status",
     "Printer answering, fiscal mode, paper, transaction open and the clock's offset from\n"
     "this computer. Exit status 0 OK, 1 WARNING (transaction open, not fiscal, clock 5\n"
     "minutes or more off), 2 CRITICAL (port or printer unusable, paper out), 3 UNKNOWN\n"
     "(no configuration). Run it while no program holds the printer's port.",
     0, 0, health, true},
});

}  // namespace cli

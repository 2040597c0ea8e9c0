// How fast the driver's exchange is, against the printer emulator on a
// pseudo-terminal:
//  1. one status exchange (ENQ) with an instantly answering printer: the median
//     of many, target under 1 ms (a 50 ms polling wait would need about 50);
//  2. a 20-item receipt through sodrin.so with the line paced at 9600 bit/s in
//     both directions: total time against the line time of every byte sent and
//     received, target at most 1.15 times that.
// It also prints the emulator's own intake pace (a 500-byte frame and one
// status query), since the receipt's figure can be no better than that.
#include <dlfcn.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "contract/entry_points.h"
#include "driver/printer_session.h"
#include "driver/ui_notifier.h"
#include "drivers/sodrin/thermal_profile.h"
#include "platform/counted_text.h"
#include "platform/ini_document.h"
#include "tests/support/emulator_harness.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kPort = 7;

double medianStatusExchangeMs(ledgix_test::Emulator& emu, int rounds) {
    emu.exportAsPort(kPort);
    std::string directory;
    driver::UiNotifier notifier;
    driver::PrinterSession printer(sodrin::thermalProfile(), directory, driver::makeSerialTransport,
                                   notifier);
    printer.Settings().PortNumber = kPort;
    printer.Settings().ReceiveTimeout = 4;
    printer.OpenPort();
    std::vector<double> times;
    times.reserve(static_cast<size_t>(rounds));
    for (int i = 0; i < rounds; ++i) {
        driver::EnqStatus status;
        const auto start = Clock::now();
        if (printer.QueryEnq(status) != 0) {
            std::fprintf(stderr, "status exchange failed: %d\n", printer.LastError());
            return -1;
        }
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    printer.ClosePort();
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// Milliseconds per byte the paced emulator takes to read a long frame and
// answer one status query; the nominal line needs 10/9600 s per byte.
double pacedIntakeMsPerByte(ledgix_test::Emulator& emu) {
    emu.exportAsPort(kPort);
    std::string directory;
    driver::UiNotifier notifier;
    driver::PrinterSession printer(sodrin::thermalProfile(), directory, driver::makeSerialTransport,
                                   notifier);
    printer.Settings().PortNumber = kPort;
    printer.Settings().ReceiveTimeout = 10;
    printer.OpenPort();
    const std::string frame = "\x1BP" + std::string(500, 'x') + "\x1B\\";
    const auto start = Clock::now();
    printer.SendCommand(frame);
    driver::EnqStatus status;
    if (printer.QueryEnq(status) != 0) return -1;
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    printer.ClosePort();
    return ms / double(frame.size() + 2);
}

std::string receiptOf(int items) {
    std::string ini = "[NAGLOWEK]\nSUMA=" + std::to_string(items * 2) + ".00\n";
    for (int i = 1; i <= items; ++i) {
        ini += "[" + std::to_string(i) + "]\nTOWAR=Towar numer " + std::to_string(i) +
               "\nVAT_NR=1\nCENA=2.00\nILOSC=1\nWART=2.00\n";
    }
    ini += "[STOPKA]\nNUMER=B/1\nSTANOWISKO=Kasa 1\nOBSLUGUJACY=Kasjer\n";
    return ini;
}

struct PacedReceipt {
    double seconds = 0;
    double lineSeconds = 0;
    size_t bytes = 0;
    int result = -1;
};

PacedReceipt pacedReceipt(const std::filesystem::path& directory, int items) {
    PacedReceipt out;
    ledgix_test::Emulator emu({.paceBaud = 9600});
    emu.exportAsPort(kPort);
    void* library = dlopen((std::string(LEDGIX_BIN_DIR) + "/sodrin.so").c_str(), RTLD_NOW);
    if (library == nullptr) {
        std::fprintf(stderr, "%s\n", dlerror());
        return out;
    }
    auto setDirectory = reinterpret_cast<decltype(&_dfUstawBiezKatalogSterownika)>(
        dlsym(library, "_dfUstawBiezKatalogSterownika"));
    auto init = reinterpret_cast<decltype(&_dfInicjujPort)>(dlsym(library, "_dfInicjujPort"));
    auto print = reinterpret_cast<decltype(&_dfDrukujParagon)>(dlsym(library, "_dfDrukujParagon"));
    auto close = reinterpret_cast<decltype(&_dfZamknijPort)>(dlsym(library, "_dfZamknijPort"));

    platform::text::Holder dir(directory.string() + "/");
    setDirectory(dir.get());
    if (init() == 0) {
        emu.sync();
        emu.clearWire();
        platform::IniDocument receipt;
        receipt.load(receiptOf(items));
        const auto start = Clock::now();
        out.result = print(&receipt);
        out.seconds = std::chrono::duration<double>(Clock::now() - start).count();
        out.bytes = emu.received().size() + emu.sent().size();
        out.lineSeconds = double(out.bytes) * 10.0 / 9600.0;
    }
    close();
    dlclose(library);
    return out;
}

}  // namespace

int main() {
    setenv("LEDGIX_UI", "console", 1);
    char pattern[] = "/tmp/ledgix-bench-XXXXXX";
    if (mkdtemp(pattern) == nullptr) return 2;
    const std::filesystem::path directory = pattern;
    std::ofstream(directory / "ledgix.ini", std::ios::binary)
        << "[POSNET THERMAL]\r\nNr portu=" << kPort << "\r\nTime out odbierania=4\r\n";

    double median = -1;
    {
        ledgix_test::Emulator emu;
        median = medianStatusExchangeMs(emu, 2000);
    }
    double intake = -1;
    {
        ledgix_test::Emulator emu({.paceBaud = 9600});
        intake = pacedIntakeMsPerByte(emu);
    }
    const PacedReceipt receipt = pacedReceipt(directory, 20);
    std::filesystem::remove_all(directory);

    const bool statusOk = median >= 0 && median < 1.0;
    const double ratio = receipt.lineSeconds > 0 ? receipt.seconds / receipt.lineSeconds : 0;
    const bool receiptOk = receipt.result == 0 && ratio > 0 && ratio <= 1.15;
    std::printf("status exchange (ENQ), instant printer: median %.3f ms   target < 1 ms   %s\n",
                median, statusOk ? "met" : "MISSED");
    std::printf(
        "20-item receipt at 9600 bit/s: %.3f s for %zu bytes on the line (line time %.3f s), "
        "ratio %.3f   target <= 1.15   %s\n",
        receipt.seconds, receipt.bytes, receipt.lineSeconds, ratio,
        receipt.result != 0 ? "FAILED (receipt result)"
        : receiptOk         ? "met"
                            : "MISSED");
    std::printf("emulator's own pace at 9600 bit/s: %.3f ms per byte (the line: %.3f)\n", intake,
                10000.0 / 9600.0);
    return statusOk && receiptOk ? 0 : 1;
}

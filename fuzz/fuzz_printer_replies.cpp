// The printer's replies as the driver reads them: frames, the information
// reply, the clock, the version, daily report records and the status bytes,
// through a transport that answers each command at once with the next piece
// of the input (a command left without an answer fails at once: the receive
// time-out is 0).
#include <fuzzer/FuzzedDataProvider.h>
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "driver/device_queries.h"
#include "driver/notifier.h"
#include "driver/printer.h"
#include "driver/status_bits.h"
#include "driver/till_info.h"
#include "drivers/sodrin/thermal_profile.h"
#include "platform/date_time.h"
#include "platform/ini_document.h"

namespace {

// Points at the current input only while LLVMFuzzerTestOneInput runs. The transport reads it
// through this global because the printer builds transports through a factory that takes no
// arguments.
FuzzedDataProvider* g_input = nullptr;

// Answers inside write itself: the reply reaches the receive handler before write returns, so the
// driver sees each answer synchronously.
class AnsweringTransport : public driver::PortTransport {
  public:
    void open(const std::string&, ReceiveHandler onReceive) override {
        handler_ = std::move(onReceive);
        open_ = true;
    }
    void close() override { open_ = false; }
    bool isOpen() const override { return open_; }
    bool isConnected() const override { return open_; }
    void write(std::string_view) override {
        // Once the input is used up, or outside a run, a command gets no answer at all; an empty
        // piece is not delivered either.
        if (g_input == nullptr || g_input->remaining_bytes() == 0) return;
        std::string reply = g_input->ConsumeRandomLengthString(256);
        if (!reply.empty()) handler_(reply);
    }
    void purge(bool, bool) override {}

  private:
    ReceiveHandler handler_;
    bool open_ = false;
};

// What a person would be shown is of no interest here.
class SilentNotifier : public driver::Notifier {
  public:
    void Message(const std::string&) override {}
    void Warning(const std::string&) override {}
    void Error(const std::string&) override {}
    void ShowWait(const std::string&) override {}
    void HideWait() override {}
    void ShowForm(const char*, driver::Printer*) override {}
};

const char* const kReceipt =
    "[NAGLOWEK]\r\nSUMA=2.00\r\n[1]\r\nTOWAR=Bu\xB3ka\r\nVAT_NR=1\r\nCENA=1.00\r\nILOSC=2\r\n"
    "WART=2.00\r\n[P1]\r\nKWOTA PLATN=2.00\r\nTYP PLATN=0\r\n";

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Set once, before the first input, so every run sees these values.
    setenv("LEDGIX_UI", "console", 1);
    setenv("LEDGIX_UI_ANSWERS", "", 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    g_input = &input;
    {
        // The pure parsers on the raw input too.
        std::string text = input.ConsumeRandomLengthString(512);
        driver::TDfInfo info;
        driver::ParseInfo(text, info);
        int32_t a = 0, b = 0, c = 0, d = 0, e = 0;
        int32_t* fields[5] = {&a, &b, &c, &d, &e};
        // parseDateTimeReply writes through five pointers, here into a to e, which are zeroed so
        // each starts from a known value.
        driver::parseDateTimeReply(text, fields);
        for (unsigned char byte : text) {
            driver::decodeEnq(byte);
            driver::decodeDle(byte);
        }
    }
    SilentNotifier notifier;
    // A fresh printer for each input, so no driver state carries over between inputs; its
    // transports are the answering ones above.
    driver::Printer printer(
        sodrin::thermalProfile(), "/nonexistent/",
        [] { return std::make_unique<AnsweringTransport>(); }, notifier);
    driver::PrinterSession& session = printer.Session();
    driver::DeviceQueries& queries = printer.Queries();
    session.Settings().ReceiveTimeout = 0;
    session.Settings().ErrorMode = 1;
    session.OpenPort();
    platform::IniDocument receipt;
    // Loaded once per input and reused by every step that picks case 6.
    receipt.load(kReceipt);
    // At most eight steps, and fewer when the input runs out; each step's choice consumes input
    // bytes as well as the replies its commands take.
    for (int step = 0; step < 8 && input.remaining_bytes() > 0; ++step) {
        // Nine outcomes for nine branches: 8 falls to default and checks the printer status.
        switch (input.ConsumeIntegralInRange<int>(0, 8)) {
            case 0: {
                driver::TDfInfo info;
                queries.ReadInfo(info);
                break;
            }
            case 1: {
                int32_t y, m, d, h, mi;
                queries.ReadDateTime(y, m, d, h, mi);
                break;
            }
            case 2: {
                std::string type, version;
                queries.ReadVersion(type, version);
                break;
            }
            case 3: {
                TDailyTotals totals{};
                // The day is fixed, so only the replies vary between inputs.
                queries.ReadDailyReports(totals, platform::encodeDate(2024, 5, 3));
                break;
            }
            case 4: {
                driver::EnqStatus enq;
                session.QueryEnq(enq);
                driver::DleStatus dle;
                session.QueryDle(dle);
                break;
            }
            case 5: {
                double rates[7];
                queries.ReadVatRates(rates);
                break;
            }
            case 6:
                printer.Receipt().PrintReceipt(&receipt);
                break;
            case 7:
                session.ReadLastError();
                break;
            default:
                queries.CheckPrinterStatus();
                break;
        }
    }
    // Cleared before the printer is destroyed at the end of scope, so anything it writes while
    // shutting down gets no answer.
    g_input = nullptr;
    return 0;
}

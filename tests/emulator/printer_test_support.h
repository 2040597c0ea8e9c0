// Helpers shared by the emulator core tests: frames built here, apart from
// the emulator's own code, and a printer with a fixed clock.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "tools/emulator/printer.h"

namespace emulator_test {

inline constexpr char ENQ = 0x05;
inline constexpr char DLE = 0x10;
inline constexpr char CAN = 0x18;
inline constexpr char ESC = 0x1B;

// ESC 'P' payload checksum ESC '\', the checksum 0xFF exclusive-or every byte.
inline std::string frame(std::string_view payload) {
    unsigned sum = 0xFF;
    for (unsigned char byte : payload) sum ^= byte;
    static const char digits[] = "0123456789ABCDEF";
    return std::string("\x1bP") + std::string(payload) + digits[sum >> 4] + digits[sum & 15] +
           "\x1b\\";
}

// A reply frame's body, or "<not a frame: ...>".
inline std::string replyBody(const std::string& reply) {
    if (reply.size() < 4 || reply.substr(0, 2) != "\x1bP" ||
        reply.substr(reply.size() - 2) != "\x1b\\") {
        return "<not a frame: " + reply + ">";
    }
    return reply.substr(2, reply.size() - 4);
}

inline emulator::DateTime fixedTime() {
    return {2024, 5, 3, 14, 30, 15};
}

class PrinterFixture : public ::testing::Test {
  protected:
    explicit PrinterFixture(emulator::Model model = emulator::Model::Thermal)
        : printer(model, [this] { return now; }) {}

    std::string send(std::string_view bytes) { return printer.receive(bytes); }
    std::string sendFrame(std::string_view payload) { return send(frame(payload)); }
    int enq() {
        const std::string reply = send(std::string(1, ENQ));
        return reply.size() == 1 ? (unsigned char)reply[0] : -1;
    }
    int dle() {
        const std::string reply = send(std::string(1, DLE));
        return reply.size() == 1 ? (unsigned char)reply[0] : -1;
    }
    bool commandOk() { return (enq() & 0x04) != 0; }
    // The printer's last error number, read with "0#n" as a driver reads it.
    int lastError() {
        const std::string body = replyBody(sendFrame("0#n"));
        EXPECT_EQ(body.substr(0, 3), "1#N");
        return std::stoi(body.substr(3));
    }
    // Sends a frame that has no reply; returns the printer's error for it.
    int run(std::string_view payload) {
        EXPECT_EQ(sendFrame(payload), "");
        return commandOk() ? 0 : lastError();
    }
    void openReceiptWithItem() {
        ASSERT_EQ(run("0$h"), 0);
        ASSERT_EQ(run("1$lChleb\r1.0000\rA/3.50/3.50/"), 0);
    }

    emulator::DateTime now = fixedTime();
    emulator::Printer printer;
};

class VivoFixture : public PrinterFixture {
  protected:
    VivoFixture() : PrinterFixture(emulator::Model::Vivo) {}
};

}  // namespace emulator_test

// The two one-byte status replies: ENQ (transaction state) and DLE (device).
#pragma once

#include <cstdint>
#include <string>

namespace driver {

struct EnqStatus {
    bool fiscalMode = false;     // bit 3
    bool commandOk = false;      // bit 2: the last command was executed correctly
    bool inTransaction = false;  // bit 1: a receipt is open
    bool transactionOk = false;  // bit 0: the last transaction was completed
};

struct DleStatus {
    bool online = false;          // bit 2
    bool paperOut = false;        // bit 1
    bool mechanismError = false;  // bit 0
};

EnqStatus decodeEnq(uint8_t status);
DleStatus decodeDle(uint8_t status);

// The lines of the status message: the bits' texts, highest bit first, each
// ended by CR (ENQ: bits 3 to 0; DLE: bits 2 to 0).
std::string enqBitTexts(uint8_t status);
std::string dleBitTexts(uint8_t status);

}  // namespace driver

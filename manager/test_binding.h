// LinkowanieSterownikaDF: the second binding of a driver library, used only by
// the configuration routines. It loads a library by full path into the 32
// entry points of the contract's list that have a test-binding slot, notes
// every name the library lacks in BindReport, and offers table calls that
// answer -301 for an empty slot.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "contract/result_codes.h"
#include "manager/entry_table.h"
#include "platform/dynamic_library.h"

namespace ledgix {

using result::kBindIncomplete;
using result::kBindLoadFailed;
using result::kSlotEmpty;

class TestBinding {
  public:
    static constexpr int kSlotCount = 32;
    // The entry points of the slots in lookup order (slot 1 first).
    static const std::array<const EntryRow*, kSlotCount>& slotRows();

    // Shows a plain message box; a parameter for tests (defaults to the UI).
    using PlainMessage = std::function<void(const std::string& text)>;
    explicit TestBinding(PlainMessage plainMessage = {});
    TestBinding(const TestBinding&) = delete;
    TestBinding& operator=(const TestBinding&) = delete;

    // 0 every slot bound, -300 the library did not load, -302 loaded with
    // lines in bindReport().
    int32_t bindDriver(const std::string& fullPath);
    // True when nothing was bound or the library was freed.
    bool unbindDriver();
    // One line per problem, each ended by CR LF.
    const std::string& bindReport() const { return report_; }
    bool bound() const { return library_.isOpen(); }

    // Table calls: -301 when the slot is empty, else the entry point's result.
    int32_t initPort();
    int32_t closePort();
    int32_t setDriverDirectory(const std::string& directory);
    int32_t printerVersion(std::string& type, std::string& version);
    int32_t uniqueNumber(std::string& number);
    int32_t printerNumber(std::string& number);
    // The printer name; empty when the slot is empty.
    std::string printerName();
    // "Nie załadowano procedury: DF_PROC_IS_NIL" for -301; otherwise the
    // driver's text for the code (empty without _dfOpisBledu).
    std::string tableErrorText(int32_t code);

  private:
    platform::DynamicLibrary library_;
    EntryTable table_;  // only the slotted entry points are ever filled
    std::string report_;
    PlainMessage plainMessage_;
};

// The process's test binding (used by the configuration routines).
TestBinding& testBinding();

}  // namespace ledgix

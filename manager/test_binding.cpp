/*
 * A second binding of a driver library, used only for tests. bindDriver opens a library by path
 * and fills one table slot per row of slotRows, reporting every name the library lacks. The table
 * calls go through LEDGIX_CALL_ENTRY, which yields kSlotEmpty for an empty slot. Output texts pass
 * through TextOut, which copies the driver's text into the caller's string and releases it when it
 * leaves scope.
 */
#include "manager/test_binding.h"

#include "platform/counted_text.h"
#include "platform/cp1250_literal.h"
#include "platform/dynamic_library.h"
#include "ui/ui.h"

using namespace platform::literals;

namespace ledgix {

const std::array<const EntryRow*, TestBinding::kSlotCount>& TestBinding::slotRows() {
    // Built once on first use. A row with a slot above zero goes to index slot - 1, so slot 1
    // lands at index 0. A slot above 32 makes at() throw, and a second row for one slot replaces
    // the first.
    static const auto rows = [] {
        std::array<const EntryRow*, kSlotCount> bySlot{};
        for (const EntryRow& row : entryRows())
            if (row.slot > 0) bySlot.at(row.slot - 1) = &row;
        return bySlot;
    }();
    return rows;
}

namespace {

// A text variable handed to a table call, copied out and released after it.
class TextOut {
  public:
    explicit TextOut(std::string& out) : out_(out) {}
    TextOut(const TextOut&) = delete;
    TextOut& operator=(const TextOut&) = delete;
    // The copy must come before the release because it reads the text; as a destructor, this runs
    // only after the call has filled the variable.
    ~TextOut() {
        out_ = platform::text::str(text_);
        platform::text::release(text_);
    }
    DfText* var() { return &text_; }

  private:
    std::string& out_;
    DfText text_ = nullptr;
};

}  // namespace

TestBinding::TestBinding(PlainMessage plainMessage) : plainMessage_(std::move(plainMessage)) {
    if (!plainMessage_) plainMessage_ = [](const std::string& text) { ui::showPlainMessage(text); };
}

TestBinding& testBinding() {
    // Allocated and never deleted, so the binding and its library are not torn down at process
    // exit.
    static TestBinding* binding = new TestBinding;
    return *binding;
}

int32_t TestBinding::bindDriver(const std::string& fullPath) {
    report_.clear();
    unbindDriver();
    // A missing file is only noted, and the open is still tried on the resolved path; if that open
    // succeeds, this line alone makes the result kBindIncomplete.
    if (!platform::libraryFileExists(fullPath))
        report_ += "Brak pliku w określonej lokalizacji.\r\n"_cp1250;
    if (!library_.open(platform::resolveLibraryPath(fullPath))) {
        report_ += "Nie załadowano sterownika drukarki fiskalnej.\r\n"_cp1250;
        plainMessage_(library_.errorText() + ": " + fullPath);
        return kBindLoadFailed;
    }
    for (const EntryRow* row : slotRows()) {
        void* address = library_.symbol(row->name);
        // The address is stored even when it is null, and the name is then reported.
        row->store(table_, address);
        if (address == nullptr)
            report_ += fullPath + ": " + row->name + " - funkcja nie obsługiwana!\r\n"_cp1250;
    }
    return report_.empty() ? 0 : kBindIncomplete;
}

bool TestBinding::unbindDriver() {
    // Freeing a mapped library does not fail on this platform; the slots are
    // emptied first so that nothing can call into an unmapped library.
    table_ = {};
    library_.close();
    return true;
}

int32_t TestBinding::initPort() {
    return LEDGIX_CALL_ENTRY(kSlotEmpty, table_, _dfInicjujPort);
}

int32_t TestBinding::closePort() {
    return LEDGIX_CALL_ENTRY(kSlotEmpty, table_, _dfZamknijPort);
}

int32_t TestBinding::setDriverDirectory(const std::string& directory) {
    platform::text::Holder text(directory);
    return LEDGIX_CALL_ENTRY(kSlotEmpty, table_, _dfUstawBiezKatalogSterownika, text.get());
}

// The calls that fill texts leave them as they were when the slot is empty.
int32_t TestBinding::printerVersion(std::string& type, std::string& version) {
    // This check must come before any TextOut exists; its destructor would otherwise overwrite
    // type and version although nothing was called.
    if (table_._dfWersjaDrukarki == nullptr) return kSlotEmpty;
    TextOut t(type), v(version);
    return LEDGIX_CALL_ENTRY(kSlotEmpty, table_, _dfWersjaDrukarki, t.var(), v.var());
}

int32_t TestBinding::uniqueNumber(std::string& number) {
    if (table_._dfNumerUnikatowy == nullptr) return kSlotEmpty;
    TextOut n(number);
    return LEDGIX_CALL_ENTRY(kSlotEmpty, table_, _dfNumerUnikatowy, n.var());
}

int32_t TestBinding::printerNumber(std::string& number) {
    if (table_._dfOdczytajNumerDrukarki == nullptr) return kSlotEmpty;
    TextOut n(number);
    return LEDGIX_CALL_ENTRY(kSlotEmpty, table_, _dfOdczytajNumerDrukarki, n.var());
}

std::string TestBinding::printerName() {
    std::string name;
    {
        TextOut n(name);
        LEDGIX_CALL_ENTRY(kSlotEmpty, table_, _dfZwrocNazweDrukarki, n.var());
    }
    return name;
}

std::string TestBinding::tableErrorText(int32_t code) {
    // kSlotEmpty is answered from this fixed text and is never passed to _dfOpisBledu.
    if (code == kSlotEmpty) return "Nie załadowano procedury: DF_PROC_IS_NIL"_cp1250;
    std::string text;
    {
        TextOut t(text);
        LEDGIX_CALL_ENTRY(kSlotEmpty, table_, _dfOpisBledu, t.var(), code);
    }
    return text;
}

}  // namespace ledgix

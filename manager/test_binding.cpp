#include "manager/test_binding.h"

#include <cstring>

#include "manager/entry_point_types.h"
#include "platform/counted_text.h"
#include "platform/cp1250_literal.h"
#include "platform/dynamic_library.h"
#include "ui/ui.h"

using namespace platform::literals;

namespace ledgix {

const std::array<const char*, TestBinding::kSlotCount> TestBinding::kEntryNames = {
    "_dfRaportyOkresoweDialog",
    "_dfDrukujTowaryZablokowane",
    "_dfAnulujParagon",
    "_dfDrukujParagon",
    "_dfInicjujPort",
    "_dfOpcjeDrukarkiDialog",
    "_dfOpisBledu",
    "_dfPobierzCzas",
    "_dfPrzestawCzas",
    "_dfPobierzNumerParagonu",
    "_dfPonowDrukowanieDokumentu",
    "_dfPobierzDate",
    "_dfRaportDobowy",
    "_dfSTAN_DRUKARKI",
    "_dfUstawBiezKatalogSterownika",
    "_dfWyslijStawkiPodatkowe",
    "_dfWyswietlZegarNaWyswietlaczu",
    "_dfWyswietlacz",
    "_dfZamknijPort",
    "_dfWersjaDrukarki",
    "_dfZdalneWylaczenieDrukarki",
    "_dfNumerUnikatowy",
    "_dfNumerOstatniegoParagonu",
    "_dfNumerStanowiska",
    "_dfKodObslugujacego",
    "_dfPobierzDateICzas",
    "_dfPobierzStawkiPodatkowe",
    "_dfSprawdzStatusyDrukarki",
    "_dfWyswietlNapisNaWyswietlaczu",
    "_dfZwrocNazweDrukarki",
    "_dfOpcje",
    "_dfOdczytajNumerDrukarki",
};

namespace {

template <typename Fn>
Fn entryAt(const std::array<void*, TestBinding::kSlotCount>& slots, const char* name) {
    for (int i = 0; i < TestBinding::kSlotCount; ++i)
        if (std::strcmp(TestBinding::kEntryNames[i], name) == 0)
            return reinterpret_cast<Fn>(slots[i]);
    return nullptr;
}

int32_t readText(void* slot, std::string& out) {
    if (slot == nullptr) return kSlotEmpty;
    DfText value = nullptr;
    int32_t rc = reinterpret_cast<entry::TextVar>(slot)(&value);
    out = platform::text::str(value);
    platform::text::release(value);
    return rc;
}

}  // namespace

TestBinding::TestBinding(PlainMessage plainMessage) : plainMessage_(std::move(plainMessage)) {
    if (!plainMessage_) plainMessage_ = [](const std::string& text) { ui::showPlainMessage(text); };
}

TestBinding& testBinding() {
    static TestBinding* binding = new TestBinding;
    return *binding;
}

int32_t TestBinding::bindDriver(const std::string& fullPath) {
    report_.clear();
    unbindDriver();
    if (!platform::libraryFileExists(fullPath))
        report_ += "Brak pliku w określonej lokalizacji.\r\n"_cp1250;
    if (!library_.open(platform::resolveLibraryPath(fullPath))) {
        report_ += "Nie załadowano sterownika drukarki fiskalnej.\r\n"_cp1250;
        plainMessage_(library_.errorText() + ": " + fullPath);
        return kBindLoadFailed;
    }
    for (int i = 0; i < kSlotCount; ++i) slots_[i] = library_.symbol(kEntryNames[i]);
    for (int i = 0; i < kSlotCount; ++i)
        if (slots_[i] == nullptr)
            report_ += fullPath + ": " + kEntryNames[i] + " - funkcja nie obsługiwana!\r\n"_cp1250;
    return report_.empty() ? 0 : kBindIncomplete;
}

bool TestBinding::unbindDriver() {
    // Freeing a mapped library does not fail on this platform; the slots are
    // emptied first so that nothing can call into an unmapped library.
    slots_.fill(nullptr);
    library_.close();
    return true;
}

void* TestBinding::slot(const char* entryName) const {
    return entryAt<void*>(slots_, entryName);
}

int32_t TestBinding::initPort() {
    auto fn = entryAt<entry::NoArgs>(slots_, "_dfInicjujPort");
    return fn ? fn() : kSlotEmpty;
}

int32_t TestBinding::closePort() {
    auto fn = entryAt<entry::NoResult>(slots_, "_dfZamknijPort");
    if (!fn) return kSlotEmpty;
    fn();
    return 0;
}

int32_t TestBinding::setDriverDirectory(const std::string& directory) {
    auto fn = entryAt<entry::TextArg>(slots_, "_dfUstawBiezKatalogSterownika");
    if (!fn) return kSlotEmpty;
    platform::text::Holder text(directory);
    return fn(text.get());
}

int32_t TestBinding::printerVersion(std::string& type, std::string& version) {
    auto fn = entryAt<entry::TwoTextVars>(slots_, "_dfWersjaDrukarki");
    if (!fn) return kSlotEmpty;
    DfText t = nullptr, v = nullptr;
    int32_t rc = fn(&t, &v);
    type = platform::text::str(t);
    version = platform::text::str(v);
    platform::text::release(t);
    platform::text::release(v);
    return rc;
}

int32_t TestBinding::uniqueNumber(std::string& number) {
    return readText(slot("_dfNumerUnikatowy"), number);
}

int32_t TestBinding::printerNumber(std::string& number) {
    return readText(slot("_dfOdczytajNumerDrukarki"), number);
}

std::string TestBinding::printerName() {
    auto fn = entryAt<entry::PrinterName>(slots_, "_dfZwrocNazweDrukarki");
    if (!fn) return "";
    DfText name = nullptr;
    fn(&name);
    std::string out = platform::text::str(name);
    platform::text::release(name);
    return out;
}

std::string TestBinding::tableErrorText(int32_t code) {
    if (code == kSlotEmpty) return "Nie załadowano procedury: DF_PROC_IS_NIL"_cp1250;
    auto fn = entryAt<entry::DescribeError>(slots_, "_dfOpisBledu");
    if (!fn) return "";
    DfText text = nullptr;
    fn(&text, code);
    std::string out = platform::text::str(text);
    platform::text::release(text);
    return out;
}

}  // namespace ledgix

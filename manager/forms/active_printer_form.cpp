/*
 * Defines the TfrmOpcje form over the configuration INI file. On show it lists the file's
 * sections, and selecting one fills read-only boxes from that section. The set-active button
 * copies the chosen section's name, driver file, path, maker and model into the active-printer
 * section. Each handler opens the INI file anew instead of holding it, and every failure becomes a
 * ui::FormError with a fixed Polish text. showActivePrinterForm pairs the form description with a
 * fresh logic object and runs them modally.
 */
#include "manager/forms/active_printer_form.h"

#include "manager/config_file.h"
#include "platform/cp1250_literal.h"
#include "platform/ini_file.h"
#include "ui/form_wiring.h"

using namespace platform::literals;

namespace ledgix::forms {
namespace {

// Pairs of edit-control name and INI key. PobierzDaneODrukarce fills each edit from its key in the
// selected section.
const char* const kEditKeys[][2] = {{"edProducent", "Producent"},
                                    {"edModel", "Model"},
                                    {"edPlikSterownika", "Plik sterownika"},
                                    {"edSciezkaSterownika", "Pelna sciezka"}};

class TfrmOpcje : public ui::WiredFormLogic {
  public:
    // The handlers are wired by control name. The names must match those that activePrinterForm
    // gives.
    explicit TfrmOpcje(std::filesystem::path configFile) : configFile_(std::move(configFile)) {
        onShown([this](ui::FormView& v) { FormShow(v); });
        onClick("ListBox1", [this](ui::FormView& v) { PobierzDaneODrukarce(v); });
        onClick("btnUstawAktywna", [this](ui::FormView& v) { btnUstawAktywnaClick(v); });
    }

  private:
    void FormShow(ui::FormView& v) {
        std::vector<std::string> sections;
        try {
            sections = platform::IniFile(configFile_).sections();
        } catch (const std::exception&) {
            throw ui::FormError("Blad przy pobieraniu danych");
        }
        v.setItems("ListBox1", sections);
        // An empty file gives index -1, so the fill below throws "nothing chosen" and the form
        // shows its data error as soon as it opens.
        v.setIndex("ListBox1", sections.empty() ? -1 : 0);
        PobierzDaneODrukarce(v);
    }

    void PobierzDaneODrukarce(ui::FormView& v) {
        try {
            const std::string section = v.selectedItem("ListBox1");
            if (v.index("ListBox1") < 0) throw std::runtime_error("nothing chosen");
            platform::IniFile ini(configFile_);
            for (const auto& [edit, key] : kEditKeys)
                v.setText(edit, ini.readString(section, key, ""));
            // The caption shows the Nazwa key of the active-printer section, read from the same
            // file. It therefore changes after btnUstawAktywnaClick refills the form.
            v.setCaption("",
                         "Aktywna drukarka: " + ini.readString(kActivePrinterSection, "Nazwa", ""));
        } catch (const std::exception&) {
            throw ui::FormError("Blad przy pobieraniu danych");
        }
    }

    void btnUstawAktywnaClick(ui::FormView& v) {
        try {
            if (v.index("ListBox1") < 0) throw std::runtime_error("nothing chosen");
            const std::string s = v.selectedItem("ListBox1");
            platform::IniFile ini(configFile_);
            // Maker and model come with the printer, as the configuration
            // dialog copies them when it activates one.
            const char* const keys[] = {"Plik sterownika", "Pelna sciezka", "Producent", "Model"};
            // All four values are read before the first write. Nazwa is written first, then the
            // four keys in the order of keys.
            std::string values[4];
            for (int i = 0; i < 4; ++i) values[i] = ini.readString(s, keys[i], "");
            ini.writeString(kActivePrinterSection, "Nazwa", s);
            for (int i = 0; i < 4; ++i) ini.writeString(kActivePrinterSection, keys[i], values[i]);
        } catch (const std::exception&) {
            throw ui::FormError("Blad przy ustawianiu aktywnej drukarki");
        }
        // The refill is outside the try, so the caption shows the new active printer. A failure
        // here raises the data-reading message, not the activation message.
        PobierzDaneODrukarce(v);
    }

    std::filesystem::path configFile_;
};

}  // namespace

ui::FormDescription activePrinterForm() {
    ui::FormDescription f;
    f.name = "TfrmOpcje";
    f.caption = "Aktywna drukarka: ";
    // Empty at first; FormShow fills the list with the section names.
    auto printers = ui::list("ListBox1", {}, 1);
    printers.kind = ui::ControlKind::ListBox;
    auto readOnlyEdit = [](const char* name, int row) {
        auto e = ui::edit(name, row);
        e.readOnly = true;  // shows a value; nothing typed is saved
        return e;
    };
    // Marked as the cancel button, with mrCancel as its modal result. btnUstawAktywna has no modal
    // result, so it leaves the form open.
    auto exit = ui::button("btnWyjscie", "Wyjście"_cp1250, 6);
    exit.isCancel = true;
    exit.modalResult = ui::mrCancel;
    // The numbers are rows from top to bottom. The set-active and exit buttons share row 6.
    f.controls = {ui::label("Label1", "Dostępne drukarki:"_cp1250, 0),
                  printers,
                  ui::label("Label3", "Producent:", 2),
                  readOnlyEdit("edProducent", 2),
                  ui::label("Label4", "Model:", 3),
                  readOnlyEdit("edModel", 3),
                  ui::label("Label6", "Nazwa pliku steronika:", 4),
                  readOnlyEdit("edPlikSterownika", 4),
                  ui::label("Label5", "Ścieżka pliku sterownika:"_cp1250, 5),
                  readOnlyEdit("edSciezkaSterownika", 5),
                  ui::button("btnUstawAktywna", "Ustaw atywną"_cp1250, 6),
                  exit};
    return f;
}

int showActivePrinterForm(const std::filesystem::path& configFile) {
    const ui::FormDescription form = activePrinterForm();
    TfrmOpcje logic(configFile);
    return ui::runForm(form, logic);
}

}  // namespace ledgix::forms

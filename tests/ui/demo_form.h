// A small form as the suite's forms are written: a description and one class
// of handlers that reach the controls only through the view. It records the
// events it receives so tests can check what each action fires.
#pragma once

#include <string>
#include <vector>

#include "ui/form.h"
#include "ui/form_view.h"

namespace demo {

using namespace ui;

// Controls placed on the tab control name it as parent. Those that set page 1 go to its second
// tab; the rest stay on the first.
inline FormDescription demoForm() {
    FormDescription f;
    f.name = "TfrmDemo";
    f.caption = "Ustawienia drukarki";
    auto pgc = tabs("pgcUstawienia", {"&Transmisja", "Stawki VAT"});
    auto port = list("cmbPort", {"COM1", "COM2", "kavrel.dll\xA0   (Optimus VIVO)"}, 0);
    port.parent = "pgcUstawienia";
    auto portLabel = label("lbPort", "&Numer portu:", 0);
    portLabel.parent = "pgcUstawienia";
    auto timeout = number("edTimeOut", 2, 0, false, 1);
    timeout.parent = "pgcUstawienia";
    // The timeout starts as "8", which okClick accepts because it parses and is above zero.
    timeout.text = "8";
    auto active = check("cbAktywna", "Stawka &aktywna", 0);
    active.parent = "pgcUstawienia";
    active.page = 1;
    auto rate = number("medStawka", 2, 2, true, 0);
    rate.parent = "pgcUstawienia";
    rate.page = 1;
    // The rate starts disabled; a click on cbAktywna then enables it exactly when the box is
    // checked.
    rate.enabled = false;
    auto cashier = edit("edKasjer", 1);
    cashier.parent = "pgcUstawienia";
    cashier.page = 1;
    cashier.maxLength = 8;
    auto cash = edit("edGotowka", 1);
    cash.parent = "pgcUstawienia";
    cash.page = 1;
    cash.readOnly = true;
    cash.text = "0.00";
    auto kind = radio("rgrRodzaj", "Rodzaj raportu", {"Sumaryczny", "Szczeg\xF3\xB3owy"}, 2);
    kind.index = 0;
    auto from = date("dtpOd", "yyyy.MM.dd", 3);
    from.text = "2024-02-01";
    auto month = date("dtpMiesiac", "yyyy.MM", 3);
    month.monthPicker = true;
    month.text = "2024-01-01";
    // The month picker starts hidden; a click on rgrRodzaj shows it only while the second option,
    // index 1, is selected.
    month.visible = false;
    auto printers = list("ListBox1", {"Aktywna drukarka", "POSNET THERMAL"}, 4);
    printers.kind = ControlKind::ListBox;
    auto status = ControlDescription{};
    status.name = "sbStatus";
    status.kind = ControlKind::Status;
    status.row = 6;
    auto ok = button("btnOk", "O&K", 5);
    ok.kind = ControlKind::BitmapButton;
    ok.isDefault = true;
    auto cancel = button("btnAnuluj", "&Anuluj", 5);
    cancel.isCancel = true;
    cancel.modalResult = mrCancel;
    // btnInfo has no modal result, and its click throws FormError, so it exercises how a backend
    // meets a handler that fails.
    auto failing = button("btnInfo", "&Info", 5);
    f.controls = {pgc,  portLabel, port,  timeout,  active, rate,   cashier, cash,
                  kind, from,      month, printers, ok,     cancel, failing, status};
    return f;
}

// Every handler appends to trace before it acts, so a test can check the exact order of events,
// even for the click that throws.
class DemoLogic : public FormLogic {
  public:
    void shown(FormView& v) override {
        trace.push_back("shown");
        v.setText("sbStatus", "Wybierz port");
    }
    void click(FormView& v, const std::string& control) override {
        trace.push_back("click " + control);
        // The check box is read after the click, so the rate follows its new state.
        if (control == "cbAktywna") v.setEnabled("medStawka", v.checked("cbAktywna"));
        if (control == "rgrRodzaj") v.setVisible("dtpMiesiac", v.index("rgrRodzaj") == 1);
        if (control == "btnInfo")
            throw FormError(
                "B\xB3\xB9"
                "d przy pobieraniu danych");
        if (control == "btnOk") okClick(v);
    }
    void change(FormView& v, const std::string& control) override {
        trace.push_back("change " + control);
        if (control == "cmbPort") v.setText("sbStatus", "Port: " + v.text("cmbPort"));
    }
    // Only edKasjer keeps the key; any other control gets false. The trace names Enter, and
    // records every other key as Escape.
    bool key(FormView&, const std::string& control, Key key) override {
        trace.push_back("key " + control + (key == Key::Enter ? " Enter" : " Escape"));
        return control == "edKasjer";  // the cashier box keeps its keys
    }
    // A test sets allowClose to false to see a close refused after closeQuery is recorded.
    bool closeQuery(FormView&) override {
        trace.push_back("closeQuery");
        return allowClose;
    }

    std::vector<std::string> trace;
    bool allowClose = true;

  private:
    // The timeout must parse and be above zero. "0", a negative value or unreadable text gives a
    // warning and the form stays open. Otherwise a confirmation follows: only Tak closes the form
    // with mrOk, and Nie leaves it open.
    void okClick(FormView& v) {
        const auto timeout = numberBoxValue(v.text("edTimeOut"));
        if (!timeout || *timeout <= 0) {
            v.message("Limit czasu musi by\xE6 wi\xEAkszy od zera!", MessageKind::Warning, OK);
            return;
        }
        if (v.message("Zapisa\xE6 ustawienia?", MessageKind::Confirmation, Tak | Nie) == mrYes)
            v.close(mrOk);
    }
};

}  // namespace demo

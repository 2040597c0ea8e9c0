// Shows one confirmation (Tak, Nie, Anuluj) or one small form through this
// module's copy of ui.
#include "contract/export.h"
#include "ui/form.h"
#include "ui/form_view.h"
#include "ui/ui.h"

DF_EXPORT int probeConfirm(const char* module) {
    ui::setModuleName(module);
    return ui::showMessageDialog("Kontynuowa\xE6?", ui::MessageKind::Confirmation,
                                 ui::Tak | ui::Nie | ui::Anuluj);
}

DF_EXPORT int probeForm(const char* module) {
    ui::setModuleName(module);
    ui::FormDescription form;
    form.name = "TfrmProbe";
    auto ok = ui::button("btnOk", "OK");
    ok.modalResult = ui::mrOk;
    form.controls = {ok};
    ui::FormLogic none;
    return ui::runForm(form, none);
}

// Shows one confirmation (Tak, Nie, Anuluj) through this module's copy of ui.
#include "contract/export.h"
#include "ui/ui.h"

DF_EXPORT int probeConfirm(const char* module) {
    ui::setModuleName(module);
    return ui::showMessageDialog("Kontynuowa\xE6?", ui::MessageKind::Confirmation,
                                 ui::Tak | ui::Nie | ui::Anuluj);
}

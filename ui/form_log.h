// The form lines of the UI log (ui_log.h):
//   {"module": M, "form": NAME, "event": "shown"|"action"|"refused"|"closed",
//    "action": "click btnOk" (action and refused), "result": N (closed),
//    "caption": ..., "controls": {COMPONENT: {"kind": ..., ...}, ...}}
// Every named control in description order, with the fields its kind has:
//   label, button, panel, group: caption
//   edit, number, date, status:  text
//   list:                        text, items, index
//   listbox, tabs:               items, index
//   radio:                       caption, items, index
//   check:                       caption, checked
// and enabled and visible for all. Texts are UTF-8 ('&' marks kept).
#pragma once

#include <string>

#include "ui/form_view.h"

namespace ui {

// The "controls" object of a form's state, as written in the log.
std::string controlsJson(const FormView& view);
// event: "shown", "action", "refused" or "closed"; action (UTF-8) and result
// where the event has them.
void logFormEvent(const FormView& view, const char* event, const std::string* action,
                  const int* result);

}  // namespace ui

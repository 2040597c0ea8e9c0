// One renderer for every form: a widget per control of the description
// (object name = component name), laid out in the description's rows with
// Qt layouts, run modally; each thing a person does is reported through the
// callback after it is in the widget, as the console reports a script line.
#pragma once

#include "ui/gui_plugin.h"

namespace ledgix_qt {

LedgixUiFormHandle* createForm(const LedgixUiForm& form);
const char* getText(LedgixUiFormHandle* form, const char* control, int property);
int setText(LedgixUiFormHandle* form, const char* control, int property, const char* value);
int getValue(LedgixUiFormHandle* form, const char* control, int property, int* value);
int setValue(LedgixUiFormHandle* form, const char* control, int property, int value);
int getItemCount(LedgixUiFormHandle* form, const char* control);
const char* getItem(LedgixUiFormHandle* form, const char* control, int index);
int setItems(LedgixUiFormHandle* form, const char* control, const char* const* items, int count);
int runForm(LedgixUiFormHandle* form, LedgixUiActionCallback callback, void* context);
void closeForm(LedgixUiFormHandle* form, int modalResult);
void destroyForm(LedgixUiFormHandle* form);

}  // namespace ledgix_qt

// Stands in for the windowing plugin: records each call as one line and
// answers a dialog with 40 + the index of its default button. Its forms keep
// their controls in memory; runForm plays the actions a test queued, as a
// person would: the change first, then the report.
#include <map>
#include <string>
#include <vector>

#include "contract/export.h"
#include "ui/gui_plugin.h"

// Defines the handle type the C header leaves opaque: an in-memory copy of one form, allocated by
// createForm and freed only by destroyForm.
struct LedgixUiFormHandle {
    struct Control {
        std::string caption, text, hint;
        std::vector<std::string> items;
        // index -1 means no entry chosen; enabled and visible start at 1 and are overwritten from
        // the description in createForm.
        int index = -1, checked = 0, enabled = 1, visible = 1;
    };
    std::string name;
    // The form's own caption and values, reached by a null or empty control name (see find).
    Control form;
    std::map<std::string, Control> controls;
    // Set by runForm and cleared by closeForm, which a handler may call from inside the callback
    // to end the action loop.
    bool running = false;
    // Backing store for the pointers getText and getItem return, so each pointer stays valid only
    // until the next such call on the same form.
    std::string returned;  // the last text handed out
};

namespace {

// One line per recorded plugin call, kept across all forms until fakePluginTakeCalls hands it out
// and clears it.
std::string calls;

// Member order matters: fakePluginQueueAction builds these by brace initialisation in this order.
struct QueuedAction {
    int kind;
    std::string control, value, description;
    int key;
};
// First in, first out, and shared by every form: whichever form runs next takes the actions from
// the front.
std::vector<QueuedAction> queued;
bool refuseForms = false;

// Turns a null C string into "(null)", so records show the null and no std::string is ever built
// from a null pointer.
std::string orNull(const char* s) {
    return s == nullptr ? "(null)" : s;
}

// Records every field of the dialog and answers 40 + defaultIndex, e.g. 41 for a default button at
// index 1 and 39 for defaultIndex -1.
int showDialog(const LedgixUiDialog* d) {
    calls += "dialog module=" + orNull(d->module) + " kind=" + std::to_string(d->kind) +
             " caption=" + orNull(d->caption) + " text=" + orNull(d->text) + " buttons=";
    for (int i = 0; i < d->buttonCount; ++i) {
        calls += i ? "," : "";
        calls += orNull(d->buttons[i].name) + ":" + orNull(d->buttons[i].caption) + ":" +
                 std::to_string(d->buttons[i].modalResult);
    }
    calls += " default=" + std::to_string(d->defaultIndex) +
             " cancel=" + std::to_string(d->cancelIndex) +
             " help=" + std::to_string(d->helpContext) + "\n";
    return 40 + d->defaultIndex;
}

void showWaitWindow(const char* text, int withProgressBar) {
    calls += "wait show " + orNull(text) + " bar=" + std::to_string(withProgressBar) + "\n";
}

void setWaitText(const char* text) {
    calls += "wait text " + orNull(text) + "\n";
}

void hideWaitWindow() {
    calls += "wait hide\n";
}

// Null or empty names address the form itself; an unknown name gives nullptr, which callers turn
// into -1 or a null result.
LedgixUiFormHandle::Control* find(LedgixUiFormHandle* f, const char* control) {
    if (control == nullptr || *control == '\0') return &f->form;
    auto it = f->controls.find(control);
    return it == f->controls.end() ? nullptr : &it->second;
}

LedgixUiFormHandle* createForm(const LedgixUiForm* form) {
    // A refused form returns before anything is recorded in calls.
    if (refuseForms) return nullptr;
    auto* f = new LedgixUiFormHandle;
    f->name = orNull(form->name);
    f->form.caption = orNull(form->caption);
    calls += "form create module=" + orNull(form->module) + " name=" + f->name +
             " caption=" + f->form.caption + " controls=";
    for (int i = 0; i < form->controlCount; ++i) {
        const LedgixUiControl& c = form->controls[i];
        LedgixUiFormHandle::Control s;
        s.caption = orNull(c.caption);
        s.text = orNull(c.text);
        s.hint = orNull(c.hint);
        for (int k = 0; k < c.itemCount; ++k) s.items.push_back(orNull(c.items[k]));
        s.index = c.index;
        s.checked = c.checked;
        s.enabled = c.enabled;
        s.visible = c.visible;
        // Two controls with one name leave only the later one in the map, while the record still
        // lists both.
        f->controls[orNull(c.name)] = s;
        calls += (i ? "," : "") + orNull(c.name) + ":" + std::to_string(c.kind) + ":" +
                 orNull(c.parent) + "/" + std::to_string(c.page) + "/" + std::to_string(c.row);
    }
    calls += "\n";
    return f;
}

const char* getText(LedgixUiFormHandle* f, const char* control, int property) {
    auto* c = find(f, control);
    if (c == nullptr) return nullptr;
    // Any property other than caption or text reads the hint.
    f->returned = property == LEDGIX_UI_CAPTION ? c->caption
                  : property == LEDGIX_UI_TEXT  ? c->text
                                                : c->hint;
    return f->returned.c_str();
}

int setText(LedgixUiFormHandle* f, const char* control, int property, const char* value) {
    auto* c = find(f, control);
    if (c == nullptr) return -1;
    (property == LEDGIX_UI_CAPTION ? c->caption
     : property == LEDGIX_UI_TEXT  ? c->text
                                   : c->hint) = orNull(value);
    return 0;
}

// Maps integer properties to their members. For any other property it returns nullptr, so getValue
// and setValue then return -1 without touching anything.
int* field(LedgixUiFormHandle::Control* c, int property) {
    switch (property) {
        case LEDGIX_UI_INDEX:
            return &c->index;
        case LEDGIX_UI_CHECKED:
            return &c->checked;
        case LEDGIX_UI_ENABLED:
            return &c->enabled;
        case LEDGIX_UI_VISIBLE:
            return &c->visible;
        default:  // colours: this plugin predates them
            return nullptr;
    }
}

int getValue(LedgixUiFormHandle* f, const char* control, int property, int* value) {
    auto* c = find(f, control);
    if (c == nullptr || field(c, property) == nullptr) return -1;
    *value = *field(c, property);
    return 0;
}

int setValue(LedgixUiFormHandle* f, const char* control, int property, int value) {
    auto* c = find(f, control);
    if (c == nullptr || field(c, property) == nullptr) return -1;
    *field(c, property) = value;
    return 0;
}

int getItemCount(LedgixUiFormHandle* f, const char* control) {
    auto* c = find(f, control);
    return c == nullptr ? -1 : static_cast<int>(c->items.size());
}

const char* getItem(LedgixUiFormHandle* f, const char* control, int index) {
    auto* c = find(f, control);
    if (c == nullptr || index < 0 || index >= static_cast<int>(c->items.size())) return nullptr;
    f->returned = c->items[static_cast<size_t>(index)];
    return f->returned.c_str();
}

int setItems(LedgixUiFormHandle* f, const char* control, const char* const* items, int count) {
    auto* c = find(f, control);
    if (c == nullptr) return -1;
    // Replaces the whole list, and count 0 empties it; index is left as it was.
    c->items.assign(items, items + count);
    return 0;
}

// The loop ends when the queue is empty or a handler closes the form. It returns 0 either way: the
// close result is passed only to closeForm.
int runForm(LedgixUiFormHandle* f, LedgixUiActionCallback callback, void* context) {
    calls += "form run " + f->name + "\n";
    f->running = true;
    while (f->running && !queued.empty()) {
        // The action is copied before being erased, because the struct passed to the callback
        // points into this copy's strings, which must outlive the callback.
        const QueuedAction a = queued.front();
        queued.erase(queued.begin());
        auto* c = find(f, a.control.c_str());
        // The control changes before the callback, so handlers see the new state. For example,
        // value "1" on items COM1, COM2 gives index 1 and text COM2.
        if (c != nullptr && a.kind == LEDGIX_UI_ACTION_SELECT) {
            c->index = std::stoi(a.value);  // a combo box shows the entry chosen
            c->text = c->items.at(static_cast<size_t>(c->index));
        }
        if (c != nullptr && a.kind == LEDGIX_UI_ACTION_SET) c->text = a.value;
        if (c != nullptr && a.kind == LEDGIX_UI_ACTION_CHECK) c->checked = std::stoi(a.value);
        const LedgixUiAction action{a.kind, a.control.c_str(), a.key, a.description.c_str()};
        callback(context, &action);
    }
    return 0;
}

// Clearing running stops runForm only after the current callback returns; actions still queued are
// left for the next form run.
void closeForm(LedgixUiFormHandle* f, int result) {
    calls += "form close " + f->name + " " + std::to_string(result) + "\n";
    f->running = false;
}

void destroyForm(LedgixUiFormHandle* f) {
    calls += "form destroy " + f->name + "\n";
    delete f;
}

// Entries are positional and follow the member order of LedgixUiPlugin; the entry after showDialog
// is left null.
LedgixUiPlugin plugin = {LEDGIX_UI_PLUGIN_ABI,
                         showDialog,
                         nullptr,
                         showWaitWindow,
                         setWaitText,
                         hideWaitWindow,
                         createForm,
                         getText,
                         setText,
                         getValue,
                         setValue,
                         getItemCount,
                         getItem,
                         setItems,
                         runForm,
                         closeForm,
                         destroyForm};

}  // namespace

// Returns the mutable table itself, so fakePluginSetAbi changes what any later caller of this
// function reads.
DF_EXPORT const LedgixUiPlugin* ledgixUiPlugin() {
    return &plugin;
}

// For the tests: the calls recorded since the last look, then forgotten.
DF_EXPORT const char* fakePluginTakeCalls() {
    // Static, so the returned pointer stays valid until the next call replaces its contents.
    static std::string taken;
    taken = calls;
    calls.clear();
    return taken.c_str();
}

// For the tests: what the next person does in runForm (value: the index,
// text or 0/1 the action leaves in the control).
DF_EXPORT void fakePluginQueueAction(int kind, const char* control, const char* value, int key,
                                     const char* description) {
    // A null control is stored as the name "(null)", which find looks up as a control; the form
    // itself is addressed by queuing an empty name.
    queued.push_back({kind, orNull(control), orNull(value), orNull(description), key});
}

// For the tests: createForm fails (as a plugin that cannot build a window).
DF_EXPORT void fakePluginRefuseForms(int refuse) {
    refuseForms = refuse != 0;
}

// For the tests: the interface version the plugin says it speaks.
DF_EXPORT void fakePluginSetAbi(int abi) {
    // Only the version field changes; the function pointers in the table stay as they are.
    plugin.abiVersion = abi;
}

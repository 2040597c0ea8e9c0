/*
 * Finds the windowing plugin's shared library, loads it with dlopen, checks its function table and
 * wraps that table in a Backend that forwards dialogs, wait-window calls and forms to the plugin's
 * C functions. pluginBackend caches each path's outcome, so a path that failed is not tried again.
 * Every text crosses the boundary as UTF-8, converted from CP1250 going in and back coming out.
 * Forms go to PluginControls when the plugin has ABI 2's form functions, and to MemoryControls
 * otherwise. runForPerson then lets the plugin run a form, and actionCallback feeds each action
 * back into the FormSession.
 */
#include "ui/plugin_backend.h"

#include <dlfcn.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>

#include "platform/code_page.h"
#include "ui/form_script.h"
#include "ui/form_session.h"
#include "ui/memory_controls.h"
#include "ui/module_name.h"
#include "ui/stderr_output.h"
#include "ui/unattended_answer.h"

namespace ui {
namespace {

// Every string handed to the plugin passes through here: this library works in CP1250, the plugin
// in UTF-8.
std::string utf8(const std::string& cp1250) {
    return platform::cp1250ToUtf8(cp1250);
}

// An empty environment variable counts as unset. Without it, the path is derived from the file
// this code's module was loaded from, which dladdr finds from the address of one of its functions.
// An empty result means the directory is unknown.
std::string pluginPath() {
    if (const char* path = std::getenv(kPluginVariable); path != nullptr && *path != '\0')
        return path;
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&pluginBackend), &info) == 0 || info.dli_fname == nullptr)
        return {};
    // Beside the module's file itself: an installed driver is reached through
    // a link in the driver directory, and the plugin sits beside the modules.
    std::error_code error;
    // canonical resolves the link, so the plugin is looked for next to the real module file; if
    // resolving fails, the name dladdr reported is used as it stands.
    std::filesystem::path module = std::filesystem::canonical(info.dli_fname, error);
    if (error) module = info.dli_fname;
    return (module.parent_path() / LEDGIX_UI_PLUGIN_FILE).string();
}

// The plugin's backend, or nullptr with the reason in `why` (empty when the
// plugin itself said why it shows no windows).
std::unique_ptr<Backend> load(const std::string& path, std::string* why) {
    // Never unloaded: the plugin owns the process's windowing state.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    // dlerror may return null, so a plain message is built in its place.
    if (handle == nullptr) {
        const char* error = dlerror();
        *why = error != nullptr ? error : "cannot load " + path;
        return nullptr;
    }
    auto entry = reinterpret_cast<LedgixUiPluginEntry>(dlsym(handle, LEDGIX_UI_PLUGIN_ENTRY));
    if (entry == nullptr) {
        *why = path + " has no " LEDGIX_UI_PLUGIN_ENTRY;
        return nullptr;
    }
    // The returned table is kept by reference in PluginBackend, which is why the library is never
    // closed.
    const LedgixUiPlugin* plugin = entry();
    if (plugin == nullptr) return nullptr;  // no display: the plugin has said so
    // ABI 2 only adds to ABI 1: an older plugin still shows dialogs.
    if (plugin->abiVersion < 1 || plugin->abiVersion > LEDGIX_UI_PLUGIN_ABI ||
        plugin->showDialog == nullptr || plugin->showWaitWindow == nullptr ||
        plugin->setWaitText == nullptr || plugin->hideWaitWindow == nullptr) {
        *why = path + " speaks another interface (" + std::to_string(plugin->abiVersion) + ")";
        // Any ABI from 1 up to this build's is accepted, and only the dialog and wait-window
        // functions are required here; the form functions are checked later, in hasForms.
        return nullptr;
    }
    return std::make_unique<PluginBackend>(*plugin);
}

int kindCode(ControlKind kind) {
    return static_cast<int>(kind);  // the same order as LEDGIX_UI_LABEL ...
}

// The form's controls as the plugin's widgets.
class PluginControls final : public FormControls {
  public:
    // Owns the plugin's form handle; the destructor destroys it, so the handle is dead once this
    // object is gone.
    PluginControls(const LedgixUiPlugin& plugin, LedgixUiFormHandle* handle, std::string formName)
        : plugin_(plugin), handle_(handle), formName_(std::move(formName)) {}
    ~PluginControls() override { plugin_.destroyForm(handle_); }

    // A null answer means the plugin has no such control; unknown throws, so the conversion only
    // ever sees real text.
    std::string text(const std::string& control, TextProperty property) const override {
        const char* value =
            plugin_.getText(handle_, utf8(control).c_str(), static_cast<int>(property));
        if (value == nullptr) unknown(control);
        return platform::utf8ToCp1250(value);
    }
    void setText(const std::string& control, TextProperty property,
                 const std::string& value) override {
        // A nonzero return from the plugin is taken to mean the control does not exist.
        if (plugin_.setText(handle_, utf8(control).c_str(), static_cast<int>(property),
                            utf8(value).c_str()) != 0)
            unknown(control);
    }
    int value(const std::string& control, FlagProperty property) const override {
        int v = 0;
        // A failed colour read on an existing control yields kDefaultColor rather than an
        // exception; a failure on any other property, or on a missing control, throws.
        if (plugin_.getValue(handle_, utf8(control).c_str(), static_cast<int>(property), &v) != 0) {
            // A plugin without colours shows every control in the style's.
            if (property == FlagProperty::Color && known(control)) return kDefaultColor;
            unknown(control);
        }
        return v;
    }
    void setValue(const std::string& control, FlagProperty property, int v) override {
        // In the same way, a colour write the plugin refuses is ignored when the control exists.
        if (plugin_.setValue(handle_, utf8(control).c_str(), static_cast<int>(property), v) != 0 &&
            !(property == FlagProperty::Color && known(control)))
            unknown(control);
    }
    std::vector<std::string> items(const std::string& control) const override {
        const std::string name = utf8(control);
        // A negative count means no such control. Null items become empty strings, so each item
        // keeps its index.
        const int count = plugin_.getItemCount(handle_, name.c_str());
        if (count < 0) unknown(control);
        std::vector<std::string> out;
        for (int i = 0; i < count; ++i) {
            const char* item = plugin_.getItem(handle_, name.c_str(), i);
            out.push_back(item != nullptr ? platform::utf8ToCp1250(item) : std::string());
        }
        return out;
    }
    void setItems(const std::string& control, const std::vector<std::string>& items) override {
        // All UTF-8 copies are made before any pointer is taken, because growing texts could move
        // the strings and leave earlier c_str pointers dangling.
        std::vector<std::string> texts;
        for (const auto& item : items) texts.push_back(utf8(item));
        std::vector<const char*> pointers;
        for (const auto& t : texts) pointers.push_back(t.c_str());
        if (plugin_.setItems(handle_, utf8(control).c_str(), pointers.data(),
                             static_cast<int>(pointers.size())) != 0)
            unknown(control);
    }
    void closeWindow(int modalResult) override { plugin_.closeForm(handle_, modalResult); }

    LedgixUiFormHandle* handle() const { return handle_; }

  private:
    // A control counts as existing when its caption can be read; this tells a missing control
    // apart from a plugin that lacks colour support.
    bool known(const std::string& control) const {
        return plugin_.getText(handle_, utf8(control).c_str(), LEDGIX_UI_CAPTION) != nullptr;
    }
    [[noreturn]] void unknown(const std::string& control) const {
        throw std::invalid_argument("no control " + control + " on form " + formName_);
    }
    const LedgixUiPlugin& plugin_;
    LedgixUiFormHandle* handle_;
    std::string formName_;
};

// A person's action reported by the plugin, handed to the session. Nothing
// may be thrown back into the plugin.
void actionCallback(void* context, const LedgixUiAction* action) noexcept {
    // The context is the session that runForPerson passed to runForm. Every exception, including
    // any thrown from perform, is caught here so that none unwinds through the plugin's C code.
    try {
        auto& session = *static_cast<FormSession*>(context);
        if (action == nullptr) return;
        PersonAction a;
        a.control = action->control != nullptr ? platform::utf8ToCp1250(action->control) : "";
        switch (action->kind) {
            case LEDGIX_UI_ACTION_SELECT:
                a.kind = PersonAction::Kind::Select;
                break;
            case LEDGIX_UI_ACTION_SET:
                a.kind = PersonAction::Kind::Set;
                break;
            case LEDGIX_UI_ACTION_CHECK:
                a.kind = PersonAction::Kind::Check;
                break;
            case LEDGIX_UI_ACTION_CLICK:
                a.kind = PersonAction::Kind::Click;
                break;
            case LEDGIX_UI_ACTION_KEY:
                // Only Enter and Escape reach the session; other keys, and action kinds not listed
                // here, are dropped without a word.
                if (action->key != static_cast<int>(Key::Enter) &&
                    action->key != static_cast<int>(Key::Escape))
                    return;
                a.kind = PersonAction::Kind::Key;
                a.key = static_cast<Key>(action->key);
                break;
            case LEDGIX_UI_ACTION_CLOSE:
                a.kind = PersonAction::Kind::Close;
                break;
            default:
                return;
        }
        a.description = action->description != nullptr ? action->description : "";
        session.perform(a);
    } catch (...) {
        writeToStderr("ledgix ui: a form's action failed\n");
    }
}

}  // namespace

// Forms need ABI 2 and every form function present. When this is false, createForm builds controls
// in memory instead, which canRunForPerson then refuses.
bool PluginBackend::hasForms() const {
    const auto& p = plugin_;
    return p.abiVersion >= 2 && p.createForm && p.getText && p.setText && p.getValue &&
           p.setValue && p.getItemCount && p.getItem && p.setItems && p.runForm && p.closeForm &&
           p.destroyForm;
}

std::unique_ptr<FormControls> PluginBackend::createForm(const FormDescription& form) {
    if (!hasForms()) return std::make_unique<MemoryControls>(form);
    // Every text in UTF-8, kept alive until the plugin has built the form.
    std::deque<std::string> texts;
    // A deque does not move its elements when it grows at the end, so each pointer handed out
    // stays valid while more texts are added.
    auto keep = [&texts](const std::string& cp1250) {
        return texts.emplace_back(utf8(cp1250)).c_str();
    };
    // For the same reason, each control's item list lives in a deque, so the items.data() stored
    // in u stays put.
    std::deque<std::vector<const char*>> itemLists;
    std::vector<LedgixUiControl> controls;
    for (const auto& c : form.controls) {
        auto& items = itemLists.emplace_back();
        for (const auto& item : c.items) items.push_back(keep(item));
        LedgixUiControl u{};
        u.name = keep(c.name);
        u.kind = kindCode(c.kind);
        u.parent = keep(c.parent);
        u.page = c.page;
        u.row = c.row;
        u.caption = keep(c.caption);
        u.hint = keep(c.hint);
        u.text = keep(c.text);
        u.items = items.data();
        u.itemCount = static_cast<int>(items.size());
        u.index = c.index;
        u.checked = c.checked;
        u.enabled = c.enabled;
        u.visible = c.visible;
        u.isDefault = c.isDefault;
        u.isCancel = c.isCancel;
        u.modalResult = c.modalResult;
        u.digitsBefore = c.digitsBefore;
        u.digitsAfter = c.digitsAfter;
        u.allowNegative = c.allowNegative;
        u.maxLength = c.maxLength;
        u.readOnly = c.readOnly;
        u.alignment = static_cast<int>(c.alignment);
        u.sorted = c.sorted;
        u.editable = c.editable;
        u.displayFormat = keep(c.displayFormat);
        u.monthPicker = c.monthPicker;
        u.bold = c.bold;
        controls.push_back(u);
    }
    // controls.data() is taken only after the loop, once the vector no longer grows and cannot
    // reallocate.
    const LedgixUiForm description{keep(moduleName()), keep(form.name), keep(form.caption),
                                   controls.data(), static_cast<int>(controls.size())};
    LedgixUiFormHandle* handle = plugin_.createForm(&description);
    // When the plugin cannot build this form it returns null, and the form still works, held in
    // memory.
    if (handle == nullptr) return std::make_unique<MemoryControls>(form);
    // form.name is kept only for the messages about unknown controls.
    return std::make_unique<PluginControls>(plugin_, handle, form.name);
}

// Only forms built by the plugin can run for a person; forms held in memory are refused.
bool PluginBackend::canRunForPerson(const FormControls& controls) {
    return dynamic_cast<const PluginControls*>(&controls) != nullptr;
}

void PluginBackend::runForPerson(FormControls& controls, FormSession& session) {
    auto* widgets = dynamic_cast<PluginControls*>(&controls);
    if (widgets == nullptr) return;
    // actionCallback casts the context back to FormSession, so the session goes in by address.
    plugin_.runForm(widgets->handle(), actionCallback, &session);
}

int PluginBackend::showDialog(const Dialog& dialog) {
    // The form script plays the person: a scripted run never waits for one,
    // and its dialogs are answered as on the console.
    if (scriptInPlay()) {
        const UnattendedAnswer answer = answerWithoutAPerson(dialog);
        if (!answer.warning.empty())
            writeToStderr("[" + utf8(moduleName()) + "] warning: " + answer.warning + "\n");
        return answer.result;
    }
    // Otherwise an answer queued by a form script, if there is one, is returned without showing
    // anything.
    if (const auto scripted = takeScriptAnswer()) return *scripted;
    // The captions get their own vector so the pointers stored in buttons stay valid until the
    // plugin call returns.
    std::vector<std::string> captions;
    for (const auto& b : dialog.buttons) captions.push_back(utf8(b.caption));
    std::vector<LedgixUiButton> buttons;
    for (size_t i = 0; i < dialog.buttons.size(); ++i) {
        const auto& b = dialog.buttons[i];
        buttons.push_back({b.componentName, captions[i].c_str(), b.modalResult});
    }
    // shownIndex turns the dialog's default and cancel positions into the indices the plugin
    // receives.
    const int defaultIndex = shownIndex(dialog, dialog.defaultPosition);
    const int cancelIndex = shownIndex(dialog, dialog.cancelPosition);
    // These are named locals, not temporaries, because d holds their c_str pointers until
    // showDialog returns.
    const std::string module = utf8(moduleName());
    const std::string caption = utf8(dialog.caption);
    const std::string text = utf8(dialog.text);
    const LedgixUiDialog d{
        module.c_str(),    static_cast<int>(dialog.kind),    caption.c_str(), text.c_str(),
        buttons.data(),    static_cast<int>(buttons.size()), defaultIndex,    cancelIndex,
        dialog.helpContext};
    return plugin_.showDialog(&d);
}

void PluginBackend::waitWindowShown(const std::string& text, bool withProgressBar) {
    plugin_.showWaitWindow(utf8(text).c_str(), withProgressBar ? 1 : 0);
}

void PluginBackend::waitTextChanged(const std::string& text) {
    plugin_.setWaitText(utf8(text).c_str());
}

void PluginBackend::waitWindowHidden() {
    plugin_.hideWaitWindow();
}

// There is one entry per path in a static map: each path is loaded at most once, and its outcome
// (a backend or a reason) is returned on every later call. Changing the environment variable gives
// a new path and a new attempt.
Backend* pluginBackend(std::string* why) {
    struct Tried {
        std::unique_ptr<Backend> backend;
        std::string why;
    };
    static std::map<std::string, Tried> tried;
    const std::string path = pluginPath();
    if (path.empty()) {
        if (why != nullptr) *why = "the windowing plugin's directory is unknown";
        return nullptr;
    }
    auto it = tried.find(path);
    if (it == tried.end()) {
        Tried t;
        t.backend = load(path, &t.why);
        it = tried.emplace(path, std::move(t)).first;
    }
    // The stored reason is copied out on every call, including the empty reason of a plugin that
    // declined on its own.
    if (why != nullptr) *why = it->second.why;
    return it->second.backend.get();
}

}  // namespace ui

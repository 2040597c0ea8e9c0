// A host without Qt for the window tests, run as a child process so that
// each run starts with no application object and no note said yet.
//   ui_qt_host demo           runs the demo form (LEDGIX_UI_SCRIPT plays it)
//   ui_qt_host confirm PROBE  one confirmation here and one through the probe
//                             module's own copy of ui
//   ui_qt_host form PROBE     the probe module's form (LEDGIX_UI_SCRIPT plays it)
// UI_QT_PRELOAD names a library loaded first (another Qt in the process).
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tests/ui/demo_form.h"
#include "ui/gui_plugin.h"
#include "ui/ui.h"

namespace {

// Whether the plugin serves this process with real widgets: it is loaded,
// Qt Widgets with it, and it builds a form.
bool pluginServes() {
    const char* path = std::getenv("LEDGIX_UI_PLUGIN");
    void* plugin = path != nullptr ? dlopen(path, RTLD_NOW | RTLD_NOLOAD) : nullptr;
    if (plugin == nullptr) return false;
    auto entry = reinterpret_cast<LedgixUiPluginEntry>(dlsym(plugin, LEDGIX_UI_PLUGIN_ENTRY));
    const LedgixUiPlugin* p = entry != nullptr ? entry() : nullptr;
    if (p == nullptr || dlopen("libQt6Widgets.so.6", RTLD_NOW | RTLD_NOLOAD) == nullptr)
        return false;
    LedgixUiControl ok{};
    ok.name = "btnOk";
    ok.kind = LEDGIX_UI_BUTTON;
    ok.parent = ok.caption = ok.hint = ok.text = ok.displayFormat = "";
    ok.enabled = ok.visible = 1;
    const LedgixUiForm form{"host", "TfrmHost", "Host", &ok, 1};
    LedgixUiFormHandle* handle = p->createForm(&form);
    if (handle == nullptr) return false;
    p->destroyForm(handle);
    return true;
}

}  // namespace

// In the sanitizer build: the font configuration library's caches, kept once
// Qt has asked for fonts, are not ours.
extern "C" __attribute__((visibility("default"))) const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

int main(int argc, char** argv) {
    if (const char* preload = std::getenv("UI_QT_PRELOAD"))
        if (dlopen(preload, RTLD_NOW | RTLD_GLOBAL) == nullptr) return 3;
    ui::setModuleName("test");
    if (argc >= 2 && std::strcmp(argv[1], "demo") == 0) {
        auto form = demo::demoForm();
        demo::DemoLogic logic;
        const int result = ui::runForm(form, logic);
        std::printf("result %d\n", result);
        std::printf("windows %s\n", pluginServes() ? "yes" : "no");
        return 0;
    }
    if (argc >= 3 && std::strcmp(argv[1], "confirm") == 0) {
        void* probe = dlopen(argv[2], RTLD_NOW | RTLD_LOCAL);
        auto confirm = probe != nullptr
                           ? reinterpret_cast<int (*)(const char*)>(dlsym(probe, "probeConfirm"))
                           : nullptr;
        if (confirm == nullptr) return 4;
        const int here =
            ui::showMessageDialog("Tutaj?", ui::MessageKind::Confirmation, ui::Tak | ui::Nie);
        const int there = confirm("probe");
        std::printf("answers %d %d\n", here, there);
        return 0;
    }
    if (argc >= 3 && std::strcmp(argv[1], "form") == 0) {
        void* probe = dlopen(argv[2], RTLD_NOW | RTLD_LOCAL);
        auto form = probe != nullptr
                        ? reinterpret_cast<int (*)(const char*)>(dlsym(probe, "probeForm"))
                        : nullptr;
        if (form == nullptr) return 4;
        const int result = form("probe");
        const bool qt = dlopen("libQt6Widgets.so.6", RTLD_NOW | RTLD_NOLOAD) != nullptr;
        std::printf("result %d windows %s\n", result, qt ? "yes" : "no");
        return 0;
    }
    std::fprintf(stderr, "usage: ui_qt_host demo | confirm PROBE | form PROBE\n");
    return 64;
}

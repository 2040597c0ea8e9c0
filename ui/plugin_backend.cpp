#include "ui/plugin_backend.h"

#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>

#include "platform/code_page.h"
#include "ui/module_name.h"

namespace ui {
namespace {

std::string utf8(const std::string& cp1250) {
    return platform::cp1250ToUtf8(cp1250);
}

std::string pluginPath() {
    if (const char* path = std::getenv(kPluginVariable); path != nullptr && *path != '\0')
        return path;
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&pluginBackend), &info) == 0 || info.dli_fname == nullptr)
        return {};
    return (std::filesystem::path(info.dli_fname).parent_path() / LEDGIX_UI_PLUGIN_FILE).string();
}

std::unique_ptr<Backend> load(const std::string& path) {
    // Never unloaded: the plugin owns the process's windowing state.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) return nullptr;
    auto entry = reinterpret_cast<LedgixUiPluginEntry>(dlsym(handle, LEDGIX_UI_PLUGIN_ENTRY));
    const LedgixUiPlugin* plugin = entry != nullptr ? entry() : nullptr;
    if (plugin == nullptr || plugin->abiVersion != LEDGIX_UI_PLUGIN_ABI ||
        plugin->showDialog == nullptr || plugin->showForm == nullptr ||
        plugin->showWaitWindow == nullptr || plugin->setWaitText == nullptr ||
        plugin->hideWaitWindow == nullptr)
        return nullptr;
    return std::make_unique<PluginBackend>(*plugin);
}

}  // namespace

int PluginBackend::showDialog(const Dialog& dialog) {
    std::vector<std::string> captions;
    for (const auto& b : dialog.buttons) captions.push_back(utf8(b.caption));
    std::vector<LedgixUiButton> buttons;
    int defaultIndex = -1, cancelIndex = -1;
    for (size_t i = 0; i < dialog.buttons.size(); ++i) {
        const auto& b = dialog.buttons[i];
        buttons.push_back({b.componentName, captions[i].c_str(), b.modalResult});
        if (b.position == dialog.defaultPosition) defaultIndex = static_cast<int>(i);
        if (b.position == dialog.cancelPosition) cancelIndex = static_cast<int>(i);
    }
    const std::string module = utf8(moduleName());
    const std::string caption = utf8(dialog.caption);
    const std::string text = utf8(dialog.text);
    const LedgixUiDialog d{
        module.c_str(),    static_cast<int>(dialog.kind),    caption.c_str(), text.c_str(),
        buttons.data(),    static_cast<int>(buttons.size()), defaultIndex,    cancelIndex,
        dialog.helpContext};
    return plugin_.showDialog(&d);
}

int PluginBackend::showForm(const std::string& formName) {
    return plugin_.showForm(utf8(moduleName()).c_str(), utf8(formName).c_str());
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

Backend* pluginBackend() {
    static std::map<std::string, std::unique_ptr<Backend>> tried;
    const std::string path = pluginPath();
    if (path.empty()) return nullptr;
    auto it = tried.find(path);
    if (it == tried.end()) it = tried.emplace(path, load(path)).first;
    return it->second.get();
}

}  // namespace ui

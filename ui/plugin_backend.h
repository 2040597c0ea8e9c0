// The windowing backend: a plugin (gui_plugin.h) loaded at run time.
#pragma once

#include <string>

#include "ui/backend.h"
#include "ui/gui_plugin.h"

namespace ui {

class PluginBackend final : public Backend {
  public:
    explicit PluginBackend(const LedgixUiPlugin& plugin) : plugin_(plugin) {}
    int showDialog(const Dialog& dialog) override;
    void waitWindowShown(const std::string& text, bool withProgressBar) override;
    void waitTextChanged(const std::string& text) override;
    void waitWindowHidden() override;
    // Widgets of the plugin (ABI 2); controls in memory for a plugin of ABI 1
    // or one that cannot build the form.
    std::unique_ptr<FormControls> createForm(const FormDescription& form) override;
    bool canRunForPerson(const FormControls& controls) override;
    void runForPerson(FormControls& controls, FormSession& session) override;

  private:
    bool hasForms() const;
    const LedgixUiPlugin& plugin_;
};

inline constexpr const char* kPluginVariable = "LEDGIX_UI_PLUGIN";

// The plugin backend, or nullptr when no usable plugin is found. The plugin is
// LEDGIX_UI_PLUGIN when set, else LEDGIX_UI_PLUGIN_FILE in the directory of the
// module holding this code. Each path is tried once per library. When there
// is none, `why` gets the reason, or stays empty when the plugin itself told
// standard error why it shows no windows (no display).
Backend* pluginBackend(std::string* why = nullptr);

}  // namespace ui

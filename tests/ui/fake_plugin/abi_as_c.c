/* The plugin interface compiles as C, so a plugin in any language can use it. */
#include "ui/gui_plugin.h"

int ledgixUiPluginAbiFromC(void) {
    LedgixUiPlugin plugin = {0};
    LedgixUiControl control = {0};
    control.kind = LEDGIX_UI_NUMBER;
    plugin.abiVersion = LEDGIX_UI_PLUGIN_ABI;
    return plugin.abiVersion + control.kind - LEDGIX_UI_NUMBER;
}

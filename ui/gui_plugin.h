/* The binary interface of a windowing backend (the Qt one: ledgix-ui-qt.so).
 *
 * The suite libraries never link a toolkit: when LEDGIX_UI asks for windows,
 * the facade loads the plugin at run time (dlopen) and calls its entry point
 * ledgixUiPlugin. Every library of the process loads the same file, so the
 * system maps it once and the plugin owns the one application object of the
 * process. Plain C, so the plugin may be built with any compiler or toolkit.
 *
 * Texts are UTF-8. Button captions keep their '&' accelerator marks. Every
 * call comes from the host's thread. */
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

#define LEDGIX_UI_PLUGIN_ABI 1
#define LEDGIX_UI_PLUGIN_ENTRY "ledgixUiPlugin"
#define LEDGIX_UI_PLUGIN_FILE "ledgix-ui-qt.so"

typedef struct LedgixUiButton {
    const char* name;    /* component name: "Tak", "Nie", "OK", ... */
    const char* caption; /* "&Tak", "P&on\u00f3w", ... */
    int modalResult;     /* 0 (Pomoc): opens help, does not close */
} LedgixUiButton;

typedef struct LedgixUiDialog {
    const char* module;  /* the library showing it: "ledgix", "sodrin", ... */
    int kind;            /* 0 warning, 1 error, 2 information, 3 confirmation,
                            4 custom (no icon), 5 the plain message box */
    const char* caption; /* the window caption, already chosen */
    const char* text;
    const LedgixUiButton* buttons; /* in left-to-right order */
    int buttonCount;
    int defaultIndex; /* index into buttons; -1: no default button shown */
    int cancelIndex;  /* index into buttons; -1: no button answers Escape */
    int helpContext;
} LedgixUiDialog;

typedef struct LedgixUiPlugin {
    int abiVersion; /* LEDGIX_UI_PLUGIN_ABI */
    /* Modal; returns the modal result (the close box gives 2). */
    int (*showDialog)(const LedgixUiDialog* dialog);
    /* Modal; returns the modal result. */
    int (*showForm)(const char* module, const char* formName);
    /* The wait window: created, text replaced, closed. Each library keeps its
       own wait-window state, so a show may arrive while another library's
       window is up: the plugin then shows the newer text in its one window. */
    void (*showWaitWindow)(const char* text, int withProgressBar);
    void (*setWaitText)(const char* text);
    void (*hideWaitWindow)(void);
} LedgixUiPlugin;

/* The entry point; returns NULL when no window can be opened (no display). */
typedef const LedgixUiPlugin* (*LedgixUiPluginEntry)(void);

#ifdef __cplusplus
}
#endif

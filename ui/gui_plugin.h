/* The binary interface of a windowing backend (the Qt one: ledgix-ui-qt.so).
 *
 * The suite libraries never link a toolkit: when LEDGIX_UI asks for windows,
 * the facade loads the plugin at run time (dlopen) and calls its entry point
 * ledgixUiPlugin. Every library of the process loads the same file, so the
 * system maps it once and the plugin owns the one application object of the
 * process. Plain C, so the plugin may be built with any compiler or toolkit.
 *
 * Texts are UTF-8. Button captions keep their '&' accelerator marks. Every
 * call comes from the host's thread.
 *
 * ABI 1: the message dialog and the wait window. ABI 2 adds forms: a form is
 * data (LedgixUiForm), so a new form needs no change here or in the plugin.
 * The plugin builds a widget per control, named after the component, runs
 * the form modally and reports each thing a person does (LedgixUiAction); the
 * library's handlers then read and change the controls through the property
 * calls, and close the form with closeForm. The plugin never closes a form by
 * itself: the close box, Enter and Escape are reported like any action.
 * When LEDGIX_UI_SCRIPT plays the form, the library works the widgets
 * through the property calls alone and never calls runForm.
 * A plugin of ABI 1 still serves dialogs and the wait window; its forms are
 * kept in memory and close at once, as on the console. */
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

#define LEDGIX_UI_PLUGIN_ABI 2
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

/* ---- ABI 2: forms ---- */

/* Control kinds (LedgixUiControl.kind). */
enum {
    LEDGIX_UI_LABEL = 0,
    LEDGIX_UI_BUTTON = 1,
    LEDGIX_UI_BITMAP_BUTTON = 2,
    LEDGIX_UI_EDIT = 3,
    LEDGIX_UI_NUMBER = 4, /* numeric edit box: digitsBefore[.digitsAfter], sign */
    LEDGIX_UI_LIST = 5,   /* drop-down list (combo box) */
    LEDGIX_UI_LISTBOX = 6,
    LEDGIX_UI_CHECK = 7,
    LEDGIX_UI_RADIO = 8, /* radio group: caption, items, one chosen index */
    LEDGIX_UI_DATE = 9,  /* date picker; text yyyy-mm-dd */
    LEDGIX_UI_TABS = 10, /* page control: items are the tab captions */
    LEDGIX_UI_PANEL = 11,
    LEDGIX_UI_GROUP = 12,
    LEDGIX_UI_STATUS = 13 /* status bar with one panel: its text */
};

/* Text alignment of edit and number boxes. */
enum { LEDGIX_UI_ALIGN_LEFT = 0, LEDGIX_UI_ALIGN_RIGHT = 1, LEDGIX_UI_ALIGN_CENTER = 2 };

typedef struct LedgixUiControl {
    const char* name;   /* component name, the widget's object name */
    int kind;           /* LEDGIX_UI_LABEL, ... */
    const char* parent; /* a panel, group or tabs control; "" for the form */
    int page;           /* the tab it sits on when parent is a tabs control */
    int row;            /* layout row within the parent; a row's controls stand
                           side by side in the order given */
    const char* caption;
    const char* hint; /* tool tip; may be "" */
    const char* text;
    const char* const* items;
    int itemCount;
    int index; /* -1: nothing chosen */
    int checked;
    int enabled;
    int visible;
    int isDefault;   /* buttons: Enter presses it */
    int isCancel;    /* buttons: Escape presses it */
    int modalResult; /* buttons: closes the form with it (the library does) */
    int digitsBefore, digitsAfter, allowNegative; /* number boxes */
    int maxLength;                                /* edit boxes; 0: no limit */
    int readOnly;
    int alignment;             /* LEDGIX_UI_ALIGN_... */
    int sorted;                /* lists */
    int editable;              /* lists: a person may type */
    const char* displayFormat; /* dates: "yyyy.MM.dd"; "" the short date */
    int monthPicker;           /* dates: month and year only */
    int bold;                  /* labels */
} LedgixUiControl;

typedef struct LedgixUiForm {
    const char* module; /* the library showing it */
    const char* name;   /* form class: "TfrmLedgixKonfig", ... */
    const char* caption;
    const LedgixUiControl* controls; /* parents come before their children */
    int controlCount;
} LedgixUiForm;

typedef struct LedgixUiFormHandle LedgixUiFormHandle;

/* Properties. A control name of "" or NULL means the form (its caption). */
enum { LEDGIX_UI_CAPTION = 0, LEDGIX_UI_TEXT = 1, LEDGIX_UI_HINT = 2 };
enum { LEDGIX_UI_INDEX = 0, LEDGIX_UI_CHECKED = 1, LEDGIX_UI_ENABLED = 2, LEDGIX_UI_VISIBLE = 3 };
/* The colour of a control's caption or text: 0x00BBGGRR (low byte red), or
   -1 for the style's own. A plugin that does not know it answers -1 and the
   library carries on without it. */
enum { LEDGIX_UI_COLOR = 4 };

/* What a person did. The plugin has already applied the change to its
   widget (entry chosen, text typed, box ticked) before it reports it. */
enum {
    LEDGIX_UI_ACTION_SELECT = 0, /* an entry of a list, list box, radio group, tabs */
    LEDGIX_UI_ACTION_SET = 1,    /* text typed into an edit or number box, a date set */
    LEDGIX_UI_ACTION_CHECK = 2,  /* a check box ticked or cleared */
    LEDGIX_UI_ACTION_CLICK = 3,  /* a button pressed */
    LEDGIX_UI_ACTION_KEY = 4,    /* Enter (13) or Escape (27) on a control or the form */
    LEDGIX_UI_ACTION_CLOSE = 5   /* the close box */
};

typedef struct LedgixUiAction {
    int kind;                /* LEDGIX_UI_SELECT, ... */
    const char* control;     /* component name; "" for the form (keys, close) */
    int key;                 /* LEDGIX_UI_KEY: 13 or 27 */
    const char* description; /* for the log: "click btnOk", "select cmbNrPortu COM2" */
} LedgixUiAction;

typedef void (*LedgixUiActionCallback)(void* context, const LedgixUiAction* action);

typedef struct LedgixUiPlugin {
    int abiVersion; /* LEDGIX_UI_PLUGIN_ABI: 1 or 2 */
    /* Modal; returns the modal result (the close box gives 2). */
    int (*showDialog)(const LedgixUiDialog* dialog);
    /* ABI 1 only; not called since ABI 2 (may be NULL). */
    int (*showForm)(const char* module, const char* formName);
    /* The wait window: created, text replaced, closed. Each library keeps its
       own wait-window state, so a show may arrive while another library's
       window is up: the plugin then shows the newer text in its one window. */
    void (*showWaitWindow)(const char* text, int withProgressBar);
    void (*setWaitText)(const char* text);
    void (*hideWaitWindow)(void);

    /* ---- ABI 2 ---- */
    /* Builds the form's widgets (not shown yet); NULL when it cannot. The
       description's texts live only during this call: the plugin copies
       what it keeps. */
    LedgixUiFormHandle* (*createForm)(const LedgixUiForm* form);
    /* A text property; the text stays valid until the next call for this
       form. NULL for an unknown control. */
    const char* (*getText)(LedgixUiFormHandle* form, const char* control, int property);
    /* 0 done; -1 unknown control or property. */
    int (*setText)(LedgixUiFormHandle* form, const char* control, int property, const char* value);
    int (*getValue)(LedgixUiFormHandle* form, const char* control, int property, int* value);
    int (*setValue)(LedgixUiFormHandle* form, const char* control, int property, int value);
    /* Items of a list, list box, radio group or tabs: count (-1 unknown
       control), one item (valid until the next call), all replaced. */
    int (*getItemCount)(LedgixUiFormHandle* form, const char* control);
    const char* (*getItem)(LedgixUiFormHandle* form, const char* control, int index);
    int (*setItems)(LedgixUiFormHandle* form, const char* control, const char* const* items,
                    int count);
    /* Shows the form modally (centred, fixed size) and reports each action
       through the callback until closeForm is called, which may happen
       inside a callback. 0 when it ran; -1 when no window could be shown. */
    int (*runForm)(LedgixUiFormHandle* form, LedgixUiActionCallback callback, void* context);
    /* Ends the modal run (or, outside one, hides the form). */
    void (*closeForm)(LedgixUiFormHandle* form, int modalResult);
    void (*destroyForm)(LedgixUiFormHandle* form);
} LedgixUiPlugin;

/* The entry point; returns NULL when no window can be opened (no display). */
typedef const LedgixUiPlugin* (*LedgixUiPluginEntry)(void);

#ifdef __cplusplus
}
#endif

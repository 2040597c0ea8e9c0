/*
 * Builds the Dialog values the facade hands to backends and looks up their shown buttons.
 * messageDialog maps a message kind to a dialog kind and falls back to the kind's caption. Its
 * buttons and default and cancel positions come from the message rules. plainMessage builds a
 * one-OK box captioned with the application's title. shownButton and shownIndex search the shown
 * buttons by position.
 */
#include "ui/dialog.h"

#include "ui/application_title.h"

namespace ui {

Dialog messageDialog(const std::string& caption, const std::string& message, MessageKind kind,
                     ButtonMask buttons, ButtonMask defaultButtons, ButtonMask cancelButtons,
                     int helpContext) {
    Dialog d;
    // A kind outside the table is shown as the custom kind (no icon).
    d.kind = static_cast<uint8_t>(kind) <= static_cast<uint8_t>(MessageKind::Custom)
                 ? static_cast<DialogKind>(kind)
                 : DialogKind::Custom;
    // An empty caption means the kind's own caption from kindCaption.
    d.caption = caption.empty() ? kindCaption(kind) : caption;
    d.text = message;
    d.buttons = buttonsOf(buttons);
    // Positions come from the rules alone and may name a button that is not among the shown ones.
    d.defaultPosition = defaultButtonPosition(buttons, defaultButtons);
    d.cancelPosition = cancelButtonPosition(buttons, cancelButtons);
    d.helpContext = helpContext;
    return d;
}

Dialog plainMessage(const std::string& text, const std::string& caption) {
    Dialog d;
    d.kind = DialogKind::Plain;
    d.caption = caption.empty() ? applicationTitle() : caption;
    d.text = text;
    d.buttons = buttonsOf(OK);
    // The single OK button is both the default and the cancel button.
    d.defaultPosition = d.cancelPosition = d.buttons.front().position;
    return d;
}

const char* dialogKindName(DialogKind kind) {
    if (kind == DialogKind::Plain) return "plain";
    // Plain is handled first because it has no message kind; the other dialog kinds share their
    // values 0 to 4 with MessageKind.
    return kindName(static_cast<MessageKind>(kind));
}

const ButtonInfo* shownButton(const Dialog& dialog, int position) {
    for (const auto& b : dialog.buttons)
        if (b.position == position) return &b;
    return nullptr;
}

int shownIndex(const Dialog& dialog, int position) {
    const ButtonInfo* b = shownButton(dialog, position);
    // The vector stores buttons contiguously, so the pointer difference is the index; it is -1
    // when no shown button has that position.
    return b != nullptr ? static_cast<int>(b - dialog.buttons.data()) : -1;
}

}  // namespace ui

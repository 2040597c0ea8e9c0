/*
 * Holds the fixed table of eleven message buttons in position order and derives from it what a
 * dialog shows: the buttons of a bit mask, captions without accelerator marks, window captions and
 * names per kind, and the default and cancel positions. Bit i of a mask stands for the button at
 * position i.
 */
#include "ui/message_rules.h"

#include <array>

#include "platform/cp1250_literal.h"
#include "ui/application_title.h"

using namespace platform::literals;

namespace ui {
namespace {

// Captions are Windows-1250 ("P&onów": 0xF3 is 'ó').
const std::array<ButtonInfo, kButtonCount> kButtons = {{
    {0, "Tak", "&Tak", mrYes},
    {1, "Nie", "&Nie", mrNo},
    {2, "OK", "OK", mrOk},
    {3, "Anuluj", "&Anuluj", mrCancel},
    {4, "Przerwij", "&Przerwij", mrAbort},
    {5, "Ponow", "P&onów"_cp1250, mrRetry},
    {6, "Ignoruj", "&Ignoruj", mrIgnore},
    {7, "Wszystkie", "&Wszystkie", mrAll},
    {8, "NieDlaWszystkich", "Nie dla wszystkich", mrNoToAll},
    {9, "TakDlaWszystkich", "Tak dla wszystkich", mrYesToAll},
    {10, "Pomoc", "Pomoc", mrNone},
}};

// Returns the index of the lowest set bit among the eleven button bits, or -1 when none is set;
// higher bits are never examined.
int lowestSet(ButtonMask mask) {
    for (int i = 0; i < kButtonCount; ++i)
        if (mask & (1u << i)) return i;
    return -1;
}

int position(Button b) {
    return lowestSet(b);
}

}  // namespace

std::string displayCaption(const char* caption) {
    std::string out;
    for (const char* p = caption; *p != '\0'; ++p) {
        if (*p == '&') {
            // A lone '&' is dropped, also at the end where the next byte is the terminator; for
            // "&&" the pointer steps onto the second '&', which is then copied.
            if (p[1] != '&') continue;  // an accelerator mark
            ++p;                        // "&&" is a literal '&'
        }
        out += *p;
    }
    return out;
}

const ButtonInfo& buttonAt(int pos) {
    // A position outside 0..10 throws std::out_of_range.
    return kButtons.at(static_cast<size_t>(pos));
}

std::vector<ButtonInfo> buttonsOf(ButtonMask buttons) {
    std::vector<ButtonInfo> out;
    // Walking the table rather than the mask yields the buttons in position order, left to right.
    for (const auto& b : kButtons)
        if (buttons & (1u << b.position)) out.push_back(b);
    return out;
}

std::string kindCaption(MessageKind kind) {
    switch (kind) {
        case MessageKind::Warning:
            return "Ostrzeżenie"_cp1250;
        case MessageKind::Error:
            return "Błąd"_cp1250;
        case MessageKind::Information:
            return "Informacja";
        case MessageKind::Confirmation:
            return "Potwierdzenie";
        case MessageKind::Custom:
            break;
    }
    return applicationTitle();
}

const char* kindName(MessageKind kind) {
    switch (kind) {
        case MessageKind::Warning:
            return "warning";
        case MessageKind::Error:
            return "error";
        case MessageKind::Information:
            return "information";
        case MessageKind::Confirmation:
            return "confirmation";
        case MessageKind::Custom:
            break;
    }
    return "custom";
}

int defaultButtonPosition(ButtonMask buttons, ButtonMask defaultButtons) {
    // Bits above the eleven buttons name no button: a mask of only those is empty.
    defaultButtons &= kAllButtons;
    // An explicit default wins, and when several bits are set the lowest one decides; otherwise
    // the fallback order is OK, then Tak, then Ponow, so Tak|Nie with no default gives Tak's
    // position.
    if (defaultButtons != 0) return lowestSet(defaultButtons);
    if (buttons & OK) return position(OK);
    if (buttons & Tak) return position(Tak);
    return position(Ponow);
}

int cancelButtonPosition(ButtonMask buttons, ButtonMask cancelButtons) {
    cancelButtons &= kAllButtons;
    // Escape follows the same scheme with the fallback order Anuluj, then Nie, then OK, so Tak|Nie
    // gives Nie's position.
    if (cancelButtons != 0) return lowestSet(cancelButtons);
    if (buttons & Anuluj) return position(Anuluj);
    if (buttons & Nie) return position(Nie);
    return position(OK);
}

}  // namespace ui

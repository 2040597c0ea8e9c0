/*
 * Writes form state to the UI log as JSON. controlsJson builds one object keyed by control name.
 * Each value holds the kind and only the fields that kind has, read from the view's current state
 * and converted to UTF-8. logFormEvent wraps that with the module, form name, event, optional
 * action and result, and the form caption. It appends the whole as one log line when the UI log is
 * enabled.
 */
#include "ui/form_log.h"

#include "platform/code_page.h"
#include "ui/json_line.h"
#include "ui/module_name.h"
#include "ui/ui_log.h"

namespace ui {
namespace {

std::string utf8(const std::string& cp1250) {
    return platform::cp1250ToUtf8(cp1250);
}

std::vector<std::string> utf8Items(const std::vector<std::string>& items) {
    std::vector<std::string> out;
    out.reserve(items.size());
    for (const auto& item : items) out.push_back(utf8(item));
    return out;
}

std::string controlJson(const FormView& view, const ControlDescription& c) {
    JsonLine j;
    j.text("kind", controlKindName(c.kind));
    const auto k = c.kind;
    // The three groups overlap: a list has both text and items, and a radio group has both a
    // caption and items.
    const bool hasCaption = k == ControlKind::Label || k == ControlKind::Button ||
                            k == ControlKind::BitmapButton || k == ControlKind::Panel ||
                            k == ControlKind::Group || k == ControlKind::Radio ||
                            k == ControlKind::Check;
    const bool hasText = k == ControlKind::Edit || k == ControlKind::Number ||
                         k == ControlKind::Date || k == ControlKind::Status ||
                         k == ControlKind::List;
    const bool hasItems = k == ControlKind::List || k == ControlKind::ListBox ||
                          k == ControlKind::Tabs || k == ControlKind::Radio;
    if (hasCaption) j.text("caption", utf8(view.caption(c.name)));
    if (hasText) j.text("text", utf8(view.text(c.name)));
    if (hasItems) {
        j.texts("items", utf8Items(view.items(c.name)));
        // The chosen index goes out with the items, so a reader sees which entry it picks.
        j.number("index", view.index(c.name));
    }
    if (k == ControlKind::Check) j.boolean("checked", view.checked(c.name));
    // Every kind records enabled and visible.
    j.boolean("enabled", view.enabled(c.name));
    j.boolean("visible", view.visible(c.name));
    return j.object();
}

}  // namespace

std::string controlsJson(const FormView& view) {
    JsonLine j;
    // Entries follow the description's order, and each name keys its control's object.
    for (const auto& c : view.description().controls) j.raw(c.name, controlJson(view, c));
    return j.object();
}

void logFormEvent(const FormView& view, const char* event, const std::string* action,
                  const int* result) {
    // Returns before any conversion or JSON building when logging is off.
    if (!uiLogEnabled()) return;
    JsonLine j;
    j.text("module", utf8(moduleName()))
        .text("form", utf8(view.description().name))
        .text("event", event);
    // A null action or result leaves that field out; the action is written as given, without
    // conversion.
    if (action != nullptr) j.text("action", *action);
    if (result != nullptr) j.number("result", *result);
    j.text("caption", utf8(view.caption()));
    j.raw("controls", controlsJson(view));
    appendLogLine(j.str());
}

}  // namespace ui

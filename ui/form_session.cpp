/*
 * Drives one showing of a form. runFormOn takes the script block, creates the backend's controls,
 * and then either plays each script line, hands the form to a person through the backend, or
 * closes it unseen with mrCancel. play checks a line against what a person could do: the control
 * exists and is reachable, it is of the right kind, and the value can be typed. It then writes the
 * change into the controls, and perform fires the handlers through dispatch and logs the action. A
 * refused line changes nothing and is logged as refused. Every path ends with one "closed" log
 * line.
 */
#include "ui/form_session.h"

#include <strings.h>

#include <cstdlib>
#include <optional>

#include "platform/code_page.h"
#include "ui/backend.h"
#include "ui/form_log.h"

namespace ui {
namespace {

bool isButton(ControlKind kind) {
    return kind == ControlKind::Button || kind == ControlKind::BitmapButton;
}

bool isFormName(const std::string& control) {
    return control.empty() || control == "form";
}

// Blanks (space, tab, no-break space 0xA0) in runs count as one space, so a
// script need not copy a list's alignment padding.
std::string blanksFolded(const std::string& cp1250) {
    std::string out;
    bool blank = false;
    for (char c : cp1250) {
        const bool isBlank = c == ' ' || c == '\t' || c == '\xA0';
        if (isBlank) {
            blank = true;
            continue;
        }
        // A space is written only between two non-blank characters, so leading and trailing blanks
        // drop and "  A \t B " becomes "A B".
        if (blank && !out.empty()) out += ' ';
        blank = false;
        out += c;
    }
    return out;
}

// The entry a `select` names: "#N" an index, else the text ('&' ignored on
// both sides), exactly or with blanks folded; -1 when none.
int entryNamed(const std::vector<std::string>& entries, const std::string& utf8) {
    // "#N" needs at least one digit and nothing but digits; "#" alone or "#1a" falls through to
    // text matching. An index past the end gives -1, as "#3" does with three entries.
    if (utf8.size() > 1 && utf8[0] == '#' &&
        utf8.find_first_not_of("0123456789", 1) == std::string::npos) {
        const long n = std::strtol(utf8.c_str() + 1, nullptr, 10);
        return n < static_cast<long>(entries.size()) ? static_cast<int>(n) : -1;
    }
    // The script's text is converted to Windows-1250 and both sides go through displayCaption. An
    // exact match wins over a folded one, and among duplicates the first entry wins.
    const std::string wanted = displayCaption(platform::utf8ToCp1250(utf8).c_str());
    for (size_t i = 0; i < entries.size(); ++i)
        if (displayCaption(entries[i].c_str()) == wanted) return static_cast<int>(i);
    const std::string folded = blanksFolded(wanted);
    for (size_t i = 0; i < entries.size(); ++i)
        if (blanksFolded(displayCaption(entries[i].c_str())) == folded) return static_cast<int>(i);
    return -1;
}

// What `set CONTROL TEXT` leaves in the control (Windows-1250), or nullopt
// with the reason when a person could not type it there.
std::optional<std::string> typedValue(const ControlDescription& c, const std::string& utf8,
                                      std::string* why) {
    // The length check runs on the converted text, so maxLength counts single-byte Windows-1250
    // characters rather than UTF-8 bytes.
    const std::string value = platform::utf8ToCp1250(utf8);
    auto fail = [why](std::string reason) -> std::optional<std::string> {
        *why = std::move(reason);
        return std::nullopt;
    };
    switch (c.kind) {
        case ControlKind::Edit:
        case ControlKind::Number:
            if (c.readOnly) return fail(c.name + " is read-only");
            if (c.maxLength > 0 && value.size() > static_cast<size_t>(c.maxLength))
                return fail(c.name + " takes at most " + std::to_string(c.maxLength) +
                            " characters");
            if (c.kind == ControlKind::Number && !fitsNumberBox(c, value))
                return fail(c.name + " takes no \"" + utf8 + "\"");
            return value;
        case ControlKind::List:
            if (!c.editable) return fail(c.name + " is a list to choose from");
            return value;
        case ControlKind::Date: {
            // A month picker's "yyyy-mm" gets "-01" appended before parsing. The stored text is
            // dateText of the parsed date, not the script's own spelling.
            const auto d = parseDateText(c.monthPicker ? value + "-01" : value);
            if (!d) return fail(c.monthPicker ? "a month is yyyy-mm" : "a date is yyyy-mm-dd");
            return dateText(*d);
        }
        default:
            return fail(c.name + " is a " + controlKindName(c.kind) + ", nothing to type into");
    }
}

std::optional<Key> keyNamed(const std::string& name) {
    // Key names match regardless of case, so "enter" and "ESCAPE" both work.
    if (strcasecmp(name.c_str(), "Enter") == 0) return Key::Enter;
    if (strcasecmp(name.c_str(), "Escape") == 0) return Key::Escape;
    return std::nullopt;
}

}  // namespace

FormSession::FormSession(const FormDescription& form, FormLogic& logic, FormControls& controls,
                         Backend* backend)
    : form_(form), logic_(logic), view_(form, controls), backend_(backend) {}

void FormSession::note(const std::string& utf8) {
    // Without a backend, the constructor's default, notes are dropped; the UI log is still
    // written.
    if (backend_ != nullptr) backend_->formNote(form_.name, utf8);
}

void FormSession::handlerFailed(const std::string& cp1250Text) {
    // As the platform shows an error a handler raises: a message; the form stays.
    showMessageDialog(cp1250Text, MessageKind::Error, OK);
}

void FormSession::start() {
    try {
        // If the shown handler throws, its error is shown as a message, and the "shown" note and
        // log line still follow.
        logic_.shown(view_);
    } catch (const std::exception& e) {
        handlerFailed(e.what());
    }
    note("shown");
    logFormEvent(view_, "shown", nullptr, nullptr);
}

bool FormSession::reachable(const std::string& control, std::string* why) const {
    auto fail = [why](std::string reason) {
        if (why != nullptr) *why = std::move(reason);
        return false;
    };
    if (isFormName(control)) return true;
    const ControlDescription* c = form_.find(control);
    if (c == nullptr) return fail("no control " + control);
    // Walks outward from the control through each parent; every level must be visible and enabled.
    // Where a parent is a page control, the page this control sits on must be its chosen index. A
    // hidden panel gives a reason such as "edtA is inside pnlB, which is hidden".
    for (const ControlDescription* at = c; at != nullptr;) {
        const std::string where =
            at == c ? control : control + " is inside " + at->name + ", which";
        if (!view_.visible(at->name)) return fail(where + " is hidden");
        if (!view_.enabled(at->name)) return fail(where + " is disabled");
        if (at->parent.empty()) break;
        const ControlDescription* parent = form_.find(at->parent);
        if (parent->kind == ControlKind::Tabs && view_.index(parent->name) != at->page)
            return fail(control + " is on a page of " + parent->name + " not shown");
        at = parent;
    }
    return true;
}

void FormSession::pressButton(const std::string& control) {
    const ControlDescription* c = form_.find(control);
    // The result comes from the description. Because close keeps only the first result, a handler
    // that closes the form itself wins over the button's result.
    const int result = c != nullptr ? c->modalResult : mrNone;
    try {
        logic_.click(view_, control);
    } catch (const std::exception& e) {
        // A button's modal result closes the form even when its handler
        // failed, however the button was pressed (click, Enter).
        handlerFailed(e.what());
        if (result != mrNone) view_.close(result);
        return;
    }
    if (result != mrNone) view_.close(result);
}

void FormSession::dispatch(const PersonAction& a) {
    // For the form itself or an unknown name, the kind falls back to Panel, so no list, page or
    // button rule applies.
    const ControlDescription* c = isFormName(a.control) ? nullptr : form_.find(a.control);
    const ControlKind kind = c != nullptr ? c->kind : ControlKind::Panel;
    switch (a.kind) {
        case PersonAction::Kind::Select:
            // A list fires its click, then its change; a page control only
            // changes; list boxes and radio groups are clicked.
            if (kind != ControlKind::Tabs) logic_.click(view_, a.control);
            if (kind == ControlKind::List || kind == ControlKind::Tabs)
                logic_.change(view_, a.control);
            break;
        case PersonAction::Kind::Set:
            logic_.change(view_, a.control);
            break;
        case PersonAction::Kind::Check:
            if (a.changed) logic_.click(view_, a.control);
            break;
        case PersonAction::Kind::Click:
            pressButton(a.control);
            break;
        case PersonAction::Kind::Key: {
            const std::string target = isFormName(a.control) ? "form" : a.control;
            // A key handler that returns true, or that closes the form, ends the key here.
            // Otherwise Enter on a button presses it. Failing that, the first reachable default
            // button (Enter) or cancel button (Escape), in description order, is pressed; if none
            // is reachable, nothing happens.
            if (logic_.key(view_, target, a.key) || view_.closed()) break;
            if (a.key == Key::Enter && c != nullptr && isButton(kind)) {
                pressButton(a.control);
                break;
            }
            for (const auto& b : form_.controls) {
                const bool answers = a.key == Key::Enter ? b.isDefault : b.isCancel;
                if (answers && isButton(b.kind) && reachable(b.name)) {
                    pressButton(b.name);
                    break;
                }
            }
            break;
        }
        case PersonAction::Kind::Close:
            // A closeQuery that returns false leaves the form open and fires nothing else.
            if (logic_.closeQuery(view_)) view_.close(mrCancel);
            break;
    }
}

void FormSession::perform(const PersonAction& action) {
    try {
        // Errors from every handler that dispatch calls are shown here. The note and the "action"
        // line follow either way, so the log shows the controls as the handlers left them.
        dispatch(action);
    } catch (const std::exception& e) {
        handlerFailed(e.what());
    }
    note(action.description);
    logFormEvent(view_, "action", &action.description, nullptr);
}

void FormSession::refuse(const std::string& description, const std::string& reason) {
    note("refused \"" + description + "\": " + reason);
    logFormEvent(view_, "refused", &description, nullptr);
}

void FormSession::logClosed(bool shown) {
    const int result = view_.modalResult();
    // Only the console note depends on `shown`; the "closed" log line is always written.
    if (shown) note("closed (" + std::to_string(result) + ")");
    logFormEvent(view_, "closed", nullptr, &result);
}

void FormSession::play(const ScriptLine& line) {
    const ScriptCommand cmd = splitScriptLine(line.text);
    const std::string& text = line.text;
    auto refused = [&](const std::string& reason) { refuse(text, reason); };

    if (cmd.command == "answer") {
        const auto result = scriptNumber(cmd.argument);
        // An answer only queues the result for the next message dialog; it writes no "action"
        // line.
        if (!result) return refused("answer needs a modal result");
        queueScriptAnswer(*result);
        return;
    }
    if (cmd.command == "close") {
        if (!cmd.argument.empty()) return refused("close takes nothing more");
        return perform({PersonAction::Kind::Close, {}, Key::Enter, true, text});
    }
    if (cmd.command == "key") {
        const auto key = keyNamed(cmd.argument);
        if (!key) return refused("the key is Enter or Escape");
        std::string why;
        // Keys on the form itself need no reachability check; a key on a control does.
        if (!isFormName(cmd.control) && !reachable(cmd.control, &why)) return refused(why);
        return perform({PersonAction::Kind::Key, cmd.control, *key, true, text});
    }
    if (cmd.command != "select" && cmd.command != "set" && cmd.command != "check" &&
        cmd.command != "click")
        return refused("unknown action " + cmd.command);

    const ControlDescription* c = form_.find(cmd.control);
    if (c == nullptr) return refused("no control " + cmd.control);
    std::string why;
    if (!reachable(c->name, &why)) return refused(why);
    const std::string kindName = controlKindName(c->kind);

    if (cmd.command == "click") {
        if (isButton(c->kind))
            return perform({PersonAction::Kind::Click, c->name, Key::Enter, true, text});
        if (c->kind != ControlKind::Check)
            return refused(c->name + " is a " + kindName + ", not a button");
        // Clicking a check box toggles it and fires its click like a person's click, with
        // `changed` always true.
        view_.setChecked(c->name, !view_.checked(c->name));
        return perform({PersonAction::Kind::Check, c->name, Key::Enter, true, text});
    }
    if (cmd.command == "check") {
        if (c->kind != ControlKind::Check) return refused(c->name + " is not a check box");
        if (cmd.argument != "0" && cmd.argument != "1") return refused("check takes 0 or 1");
        const bool tick = cmd.argument == "1";
        // Checking a box to the state it already has fires no click, but the line is still logged
        // as an action.
        const bool changed = view_.checked(c->name) != tick;
        view_.setChecked(c->name, tick);
        return perform({PersonAction::Kind::Check, c->name, Key::Enter, changed, text});
    }
    if (cmd.command == "select") {
        if (!choosesEntry(c->kind)) return refused(c->name + " is a " + kindName + ", no list");
        const int entry = entryNamed(view_.items(c->name), cmd.argument);
        if (entry < 0) return refused("no entry \"" + cmd.argument + "\" in " + c->name);
        // setIndex also writes a list's text, so a list's change handler sees the chosen entry's
        // text.
        view_.setIndex(c->name, entry);
        return perform({PersonAction::Kind::Select, c->name, Key::Enter, true, text});
    }
    // set
    const auto value = typedValue(*c, cmd.argument, &why);
    if (!value) return refused(why);
    view_.setText(c->name, *value);
    perform({PersonAction::Kind::Set, c->name, Key::Enter, true, text});
}

int runFormOn(Backend& backend, const FormDescription& form, FormLogic& logic) {
    // The block is taken before the controls are created, so the script position has already moved
    // past this form's lines even if creation fails.
    const ScriptBlock block = takeFormBlock(form.name);
    const auto controls = backend.createForm(form);
    FormSession session(form, logic, *controls, &backend);
    FormView& view = session.view();
    bool noPerson = block.status == ScriptBlock::Status::NoBlock;
    if (block.status == ScriptBlock::Status::Block) {
        session.start();
        for (const auto& line : block.lines) {
            // Lines after the form has closed are reported to the backend and skipped, never
            // refused or logged.
            if (view.closed()) {
                backend.formNote(form.name, "closed before line " + std::to_string(line.number) +
                                                " \"" + line.text + "\", which is not played");
                continue;
            }
            session.play(line);
        }
        // A script that ends while the form is still open closes it with mrCancel.
        if (!view.closed()) view.close(mrCancel);
    } else if (block.status == ScriptBlock::Status::NoScript) {
        if (backend.canRunForPerson(*controls)) {
            session.start();
            if (!view.closed()) backend.runForPerson(*controls, session);
            if (!view.closed()) view.close(mrCancel);
        } else {
            noPerson = true;
        }
    }
    // A form that is not shown never runs its shown handler. It is closed with mrCancel, and its
    // "closed" line is logged with shown false.
    if (noPerson) {
        backend.formNotShown(form.name, block.note);
        view.close(mrCancel);
    }
    session.logClosed(!noPerson);
    // The result is the first close's result, since later calls to close are ignored.
    return view.modalResult();
}

}  // namespace ui

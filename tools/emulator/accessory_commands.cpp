// Customer display ("5$d", Thermal only) and cash drawer ("1$d").
#include "tools/emulator/printer.h"

namespace emulator {

namespace {

// Error codes returned for a wrong number of parameters and for a bad parameter or field.
constexpr int kErrorParameterCount = 3;
constexpr int kErrorParameter = 4;

}  // namespace

// Needs exactly one parameter. 1 counts a drawer opening and takes no fields. 5 works only on the
// Thermal model and stores exactly one text field as the display. Anything else is an unknown
// command.
Printer::Result Printer::accessory(const Command& command) {
    if (command.params.size() != 1) return Result::fail(kErrorParameterCount);
    if (command.params[0] == 1) {
        if (!command.fields.empty()) return Result::fail(kErrorParameter);
        ++state_.drawerOpenings;
        return Result::ok();
    }
    if (command.params[0] == 5 && model_ == Model::Thermal) {
        FieldReader fields(command.fields);
        const auto text = fields.text();
        if (!text || !fields.atEnd()) return Result::fail(kErrorParameter);
        state_.display = *text;
        return Result::ok();
    }
    return Result::fail(errorUnknownCommand());
}

}  // namespace emulator

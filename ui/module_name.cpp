/*
 * Keeps one process-wide name given by setModuleName and returns it from moduleName, falling back
 * to the application's title while it is empty.
 */
#include "ui/module_name.h"

#include "ui/application_title.h"
#include "ui/ui.h"

namespace ui {
namespace {

std::string& storedName() {
    static std::string name;
    return name;
}

}  // namespace

void setModuleName(const std::string& name) {
    storedName() = name;
}

std::string moduleName() {
    const std::string& name = storedName();
    return name.empty() ? applicationTitle() : name;
}

}  // namespace ui

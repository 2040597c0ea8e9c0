// What the manager does when the library is loaded into a process and when it
// is unloaded.
#include "manager/remote_mode.h"
#include "ui/ui.h"

namespace {

__attribute__((constructor)) void onLibraryLoad() {
    try {
        ui::setModuleName("ledgix");
    } catch (...) {
    }
}

// The link thread runs code of this library: it must end before the library
// is unmapped. The driver library is not freed here.
__attribute__((destructor)) void onLibraryUnload() {
    try {
        ledgix::remote::shutdown();
    } catch (...) {
    }
}

}  // namespace

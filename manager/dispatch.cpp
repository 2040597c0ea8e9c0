/*
 * Supplies the shared export lock and picks the remote or local backend anew on each call.
 */
#include "manager/dispatch.h"

#include "manager/remote_mode.h"

namespace ledgix {

std::recursive_mutex& exportMutex() {
    static std::recursive_mutex* mutex = new std::recursive_mutex;
    return *mutex;
}

const Backend& forwardingBackend() {
    return remote::remoteModeOn() ? remote::backend() : localBackend();
}

}  // namespace ledgix

#include "manager/dispatch.h"

namespace ledgix {

std::recursive_mutex& exportMutex() {
    static std::recursive_mutex* mutex = new std::recursive_mutex;
    return *mutex;
}

}  // namespace ledgix

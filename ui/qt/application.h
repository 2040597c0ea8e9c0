// The one Qt application object of the process, and whether windows can be
// shown at all.
#pragma once

#include <string>

namespace ledgix_qt {

// Makes sure a QApplication runs on the calling thread: the host's own (a Qt 6
// host) or one created here once a display connection is known to open (Qt
// aborts a process whose platform plugin cannot start). Empty when windows
// can be shown; otherwise why not (said once on standard error by the caller).
std::string startApplication();

// The screen windows are centred on.
struct ScreenSize {
    int width, height;
};
ScreenSize screenSize();

// Shows changes at once, without waiting for the host's event loop (the
// host's input stays queued).
void flushPainting();

}  // namespace ledgix_qt

// LEDGIX_UI_PICTURES=<directory>: every window the plugin builds is also
// saved there as a PNG (a form once per tab, each message dialog kind, the
// wait window with and without its bar), so the windows can be shown without
// a screen: run any host with QT_QPA_PLATFORM=offscreen and a form script.
#pragma once

#include <QString>

class QWidget;

namespace ledgix_qt {

// Saves the widget as <directory>/<name>.png when pictures are asked for.
void savePicture(QWidget& widget, const QString& name);
bool picturesWanted();

}  // namespace ledgix_qt

/*
 * Saves PNG snapshots of windows into the directory named by LEDGIX_UI_PICTURES; when the variable
 * is unset or empty, nothing is saved.
 */
#include "ui/qt/pictures.h"

#include <QDir>
#include <QPixmap>
#include <QWidget>
#include <cstdlib>

namespace ledgix_qt {

bool picturesWanted() {
    const char* dir = std::getenv("LEDGIX_UI_PICTURES");
    return dir != nullptr && *dir != '\0';
}

void savePicture(QWidget& widget, const QString& name) {
    if (!picturesWanted()) return;
    const QDir dir(QString::fromLocal8Bit(std::getenv("LEDGIX_UI_PICTURES")));
    widget.ensurePolished();
    // Polished and sized first, so a window that is not yet shown is captured as it would appear.
    widget.adjustSize();
    widget.grab().save(dir.filePath(name + ".png"), "PNG");
}

}  // namespace ledgix_qt

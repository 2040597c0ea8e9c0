// Small conversions the Qt views share: captions without their accelerator
// marks, and the suite's colours as Qt's.
#pragma once

#include <QColor>
#include <QString>

#include "ui/colour.h"

namespace ledgix_qt {

// A caption as shown without its accelerator marks ("&&" is one '&').
inline QString plain(const QString& caption) {
    QString out;
    for (int i = 0; i < caption.size(); ++i) {
        if (caption[i] == '&' && i + 1 < caption.size()) ++i;
        out += caption[i];
    }
    return out;
}

inline QColor qtColour(ui::Colour c) {
    return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                  static_cast<int>((c >> 16) & 0xFF));
}

}  // namespace ledgix_qt

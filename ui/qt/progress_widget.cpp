/*
 * Draws the wait window's progress bar by keeping a ui::ProgressBar in step with the widget. The
 * constructor and resizeEvent pass it the size, dynamic Qt properties set its position, maximum,
 * style, percent flag and bevel, and paintEvent copies its rendered pixels into a QImage. The
 * bar's own rules then choose the percent text, its face and its place, and the text is drawn in
 * white, clipped to the inner area. The list of scalable families is built once per process and
 * passed to the bar for that choice.
 */
#include "ui/qt/progress_widget.h"

#include <QDynamicPropertyChangeEvent>
#include <QFontDatabase>
#include <QPainter>
#include <algorithm>

#include "ui/qt/qt_text.h"

namespace ledgix_qt {
namespace {

ui::Colour colourOf(const QColor& c) {
    return ui::rgb(c.red(), c.green(), c.blue());
}

// The scalable (TrueType and the like) families, sorted.
const std::vector<std::string>& trueTypeFaces() {
    // Built on first use and kept for the process, so families added later are not listed.
    static const std::vector<std::string> faces = [] {
        std::vector<std::string> out;
        for (const QString& family : QFontDatabase::families())
            if (QFontDatabase::isSmoothlyScalable(family)) out.push_back(family.toStdString());
        std::sort(out.begin(), out.end());
        return out;
    }();
    return faces;
}

}  // namespace

ProgressWidget::ProgressWidget(QWidget* parent) : QWidget(parent) {
    setObjectName("ZPasekPostepu");
    QFont f = font();
    f.setPointSize(8);
    f.setBold(false);
    setFont(f);
    bar_.setBackColor(colourOf(palette().color(QPalette::Button)));
    // The size at construction; resizeEvent keeps it in step afterwards.
    bar_.setSize(width(), height());
}

void ProgressWidget::resizeEvent(QResizeEvent*) {
    bar_.setSize(width(), height());
}

bool ProgressWidget::event(QEvent* e) {
    // Every dynamic property change repaints and is consumed, even when its name is not one the
    // bar knows.
    if (e->type() == QEvent::DynamicPropertyChange) {
        const QByteArray name = static_cast<QDynamicPropertyChangeEvent*>(e)->propertyName();
        const QVariant value = property(name.constData());
        if (name == "Position") bar_.setPosition(value.toInt());
        if (name == "MaxValue") bar_.setMaxValue(value.toInt());
        // A value of 0 gives vertical; any other value gives horizontal.
        if (name == "Styl")
            bar_.setStyle(value.toInt() == 0 ? ui::ProgressBar::Style::Vertical
                                             : ui::ProgressBar::Style::Horizontal);
        if (name == "Pokazuj_procenty") bar_.setShowPercent(value.toBool());
        if (name == "BevelWidth") bar_.setBevelWidth(value.toInt());
        // repaint() paints at once instead of waiting for the event loop.
        repaint();
        return true;
    }
    return QWidget::event(e);
}

QImage ProgressWidget::barImage() const {
    const QPalette& p = palette();
    const ui::BevelColours bevel{colourOf(p.color(QPalette::Dark)),
                                 colourOf(p.color(QPalette::Light))};
    const ui::PixelBuffer buffer = bar_.render(bevel);
    // Each scan line is a row of QRgb values, so the rows are filled directly and each pixel is
    // converted through qtColour.
    QImage image(buffer.width, buffer.height, QImage::Format_RGB32);
    for (int y = 0; y < buffer.height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < buffer.width; ++x) line[x] = qtColour(buffer.at(x, y)).rgb();
    }
    return image;
}

void ProgressWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, barImage());
    const QFontMetrics metrics(font());
    const QString label = QString::fromStdString(bar_.percentLabel());
    // The label is measured in the widget's font; an empty text from the bar means nothing is
    // drawn on top of the image.
    const ui::PercentText percent =
        bar_.percentText({metrics.horizontalAdvance(label), metrics.height()},
                         font().family().toStdString(), trueTypeFaces());
    if (percent.text.empty()) return;
    QFont face = font();
    face.setFamily(QString::fromStdString(percent.face));
    painter.setFont(face);
    painter.setPen(Qt::white);
    const ui::Rect in = bar_.innerArea();
    painter.setClipRect(in.x, in.y, in.width, in.height);
    if (percent.turned) {
        // Turned by 270 degrees (clockwise on screen): it reads downwards, its
        // cell's top-left corner at the origin.
        painter.translate(percent.x, percent.y);
        painter.rotate(90);
        painter.drawText(QRect(0, 0, metrics.horizontalAdvance(label), metrics.height()),
                         Qt::AlignLeft | Qt::AlignTop, QString::fromStdString(percent.text));
    } else {
        // Horizontal text, centred in the inner area.
        painter.drawText(QRect(in.x, in.y, in.width, in.height), Qt::AlignCenter,
                         QString::fromStdString(percent.text));
    }
}

}  // namespace ledgix_qt

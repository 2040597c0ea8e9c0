// The wait window's gradient bar: the shared renderer's pixels copied to the
// screen, with the percent text where the shared rules place it.
#pragma once

#include <QWidget>

#include "ui/progress_bar.h"

namespace ledgix_qt {

// Its properties are the bar's (ui::ProgressBar); a caller without this
// class's declaration (a test) sets them as Qt properties of the same names:
// "Position", "MaxValue", "Styl" (0 vertical, 1 horizontal),
// "Pokazuj_procenty", "BevelWidth".
class ProgressWidget final : public QWidget {
  public:
    explicit ProgressWidget(QWidget* parent);
    ui::ProgressBar& bar() { return bar_; }
    // The bar as painted now, before the percent text.
    QImage barImage() const;

  protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    bool event(QEvent* e) override;

  private:
    ui::ProgressBar bar_;
};

}  // namespace ledgix_qt

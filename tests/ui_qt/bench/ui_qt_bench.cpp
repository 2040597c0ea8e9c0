// Time to show and close a message dialog (the first of the process, then
// later ones) and to change the wait window's text, on Qt's offscreen
// platform. Target: a later dialog and a text change each under 20 ms.
#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "ui/ui.h"

namespace {

double millisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

int closedByBench = 0;

// One dialog, closed as soon as its event loop runs.
double dialogOnce() {
    QTimer::singleShot(0, [] {
        if (QWidget* dialog = QApplication::activeModalWidget()) {
            dialog->close();
            ++closedByBench;
        }
    });
    const auto start = std::chrono::steady_clock::now();
    ui::showMessageDialog("Czy wydrukowa\xE6 raport?", ui::MessageKind::Confirmation,
                          ui::Tak | ui::Nie);
    return millisecondsSince(start);
}

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("LEDGIX_UI", "gui", 1);
    setenv("LEDGIX_UI_PLUGIN", UI_QT_PLUGIN, 1);
    unsetenv("LEDGIX_UI_LOG");
    QApplication app(argc, argv);
    ui::setModuleName("bench");

    const double first = dialogOnce();
    constexpr int kDialogs = 50;
    double later = 0;
    for (int i = 0; i < kDialogs; ++i) later += dialogOnce();
    later /= kDialogs;

    ui::showWaitWindow("Drukowanie raportu");
    constexpr int kTexts = 200;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kTexts; ++i)
        ui::setWaitText(i % 2 == 0 ? "Testowanie drukarki na porcie COM1"
                                   : "Testowanie drukarki na porcie COM2");
    const double text = millisecondsSince(start) / kTexts;
    ui::hideWaitWindow();

    std::printf("dialogs shown: %d of %d\n", closedByBench, kDialogs + 1);
    std::printf("first message dialog shown and closed: %.2f ms\n", first);
    std::printf("later message dialog shown and closed: %.2f ms (target < 20 ms)\n", later);
    std::printf("wait text changed and painted:         %.2f ms (target < 20 ms)\n", text);
    return 0;
}

// ledgix-ui-pictures DIR: saves the windows that belong to no form as PNGs in
// DIR (each message dialog kind, the wait window with and without its bar),
// drawn by the Qt plugin exactly as a till shows them. scripts/pictures.sh
// adds the forms, played through ledgix-cli.
//
// The program is a Qt 6 host, so the plugin uses its application object; a
// timer closes each dialog as soon as the plugin has pictured it.
#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/cp1250_literal.h"
#include "ui/ui.h"

using namespace platform::literals;

int main(int argc, char** argv) {
    if (argc != 2 || argv[1][0] == '-') {
        std::fprintf(stderr,
                     "usage: ledgix-ui-pictures DIR\n"
                     "Saves each message dialog kind and the wait window as PNGs in DIR.\n");
        return 64;
    }
    std::error_code error;
    std::filesystem::create_directories(argv[1], error);
    if (error) {
        std::fprintf(stderr, "ledgix-ui-pictures: cannot create %s: %s\n", argv[1],
                     error.message().c_str());
        return 1;
    }
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("LEDGIX_UI", "gui", 1);
    setenv("LEDGIX_UI_PICTURES", argv[1], 1);
    unsetenv("LEDGIX_UI_SCRIPT");  // each dialog is shown, then closed below
    QApplication app(argc, argv);
    ui::setModuleName("ledgix");

    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (QWidget* dialog = QApplication::activeModalWidget()) dialog->close();
    });
    closer.start(0);

    ui::showMessageDialog("Brak papieru w drukarce."_cp1250, ui::MessageKind::Warning, ui::OK);
    ui::showMessageDialog("Błąd komunikacji z drukarką fiskalną (kod 101)."_cp1250,
                          ui::MessageKind::Error, ui::OK);
    ui::showMessageDialog("Raport dobowy został wydrukowany."_cp1250, ui::MessageKind::Information,
                          ui::OK);
    ui::showMessageDialog("Czy zapisać zmiany w konfiguracji drukarki?"_cp1250,
                          ui::MessageKind::Confirmation, ui::Tak | ui::Nie | ui::Anuluj);
    ui::showMessageDialog("Drukarka nie odpowiada. Ponowić próbę?"_cp1250, ui::MessageKind::Custom,
                          ui::Ponow | ui::Anuluj | ui::Pomoc);
    ui::showPlainMessage("Sterownik załadowany."_cp1250);
    closer.stop();

    ui::showWaitWindow("Proszę czekać, trwa drukowanie raportu..."_cp1250, false);
    ui::hideWaitWindow();
    ui::showWaitWindow("Drukowanie raportu okresowego"_cp1250, true);
    ui::hideWaitWindow();
    std::printf("pictures in %s\n", argv[1]);
    return 0;
}

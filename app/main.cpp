#include <QApplication>

#include "app/CPagoraApp.h"

int main(int argc, char** argv)
{
    QApplication qt(argc, argv);
    // Desktops match the window to ulvane.desktop (its name and icon).
    QGuiApplication::setDesktopFileName("ulvane");
    CPagoraApp app;
    if (!app.InitInstance())
        return 1;
    return qt.exec();
}

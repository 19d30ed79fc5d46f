#include <QApplication>

#include "app/CPagoraApp.h"

int main(int argc, char** argv)
{
    QApplication qt(argc, argv);
    CPagoraApp app;
    if (!app.InitInstance())
        return 1;
    return qt.exec();
}

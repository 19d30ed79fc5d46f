// setup: installs Ulvane from the directory it is started in, as "setup.lst" there says.

#include <QApplication>

#include "setup/SetupWindow.h"
#include "setup/core/StartList.h"

int main(int argc, char** argv)
{
    using namespace ulv::setup;
    QApplication app(argc, argv);
    // Without a readable start directory or list there is nothing to install,
    // and the program ends without showing anything.
    const std::optional<std::string> startDir = StartDirectory();
    if (!startDir)
        return 1;
    std::optional<SetupList> list = LoadSetupList(*startDir);
    if (!list)
        return 1;
    SetupWindow window(std::move(*list));
    QObject::connect(&window, &SetupWindow::quitRequested, &app, &QCoreApplication::exit, Qt::QueuedConnection);
    window.show();
    return app.exec();
}

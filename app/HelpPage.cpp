#include "app/HelpPage.h"

#include <QFile>
#include <QSaveFile>

#include "app/CPagoraApp.h"
#include "app/OpenLocal.h"
#include "app/core/AppState.h"
#include "framework/CommandTarget.h"
#include "resources/CommandIds.h"
#include "resources/HelpText.h"

const char* const kHelpPageFile = "ulvhelp.htm";

namespace {

bool HoldsAlready(const QString& path, const QByteArray& text)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.readAll() == text;
}

// Written beside the old copy and renamed over it, never left half written.
bool WritePage(const QString& path, const QByteArray& text)
{
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size() && file.commit();
}

} // namespace

bool OpenHelpPage()
{
    AppState& app = TheApp();
    if (app.busy)
        return false;
    const QByteArray text = HelpPageText();
    const QString path = QString::fromStdString(app.HomeFile(kHelpPageFile));
    if (text.isEmpty() || (!HoldsAlready(path, text) && !WritePage(path, text)))
        return false;
    return OpenLocalPage(path);
}

void RegisterHelpCommand(CPagoraApp& app)
{
    app.OnCommand(FwCmd::HelpIndex, [] { OpenHelpPage(); });
    app.OnUpdate(FwCmd::HelpIndex, [](CmdUI& ui) { ui.Enable(!TheApp().busy); });
}

#include "app/CommCommands.h"

#include <QFile>
#include <QTimer>

#include "app/AppComm.h"
#include "app/CPagoraApp.h"
#include "app/CommInstance.h"
#include "app/DialSetupDialog.h"
#include "app/HostProgramSetupDialog.h"
#include "app/ModemDialDialog.h"
#include "app/ModemOptionsDialog.h"
#include "app/PortSettingsDialog.h"
#include "app/RoomContexts.h"
#include "app/core/AppState.h"
#include "comm/core/phonebook/PhoneBookList.h"
#include "comm/dialer/DialingDialog.h"
#include "framework/CommandTarget.h"
#include "framework/FwApplication.h"
#include "framework/FwDocTemplate.h"
#include "framework/FwDocument.h"
#include "framework/FwMdiFrame.h"
#include "framework/MessageBox.h"
#include "resources/CommandIds.h"

namespace {

CommContext Context() { return CommContextOf(TheApp(), TheComm()); }

QWidget* Owner() { return FwApp()->MainFrame(); }

template <typename Dialog, typename... Args>
void RunDialog(Args&&... args)
{
    Dialog dialog(std::forward<Args>(args)..., Owner());
    dialog.DoModal();
}

void OpenPhoneBook()
{
    AppState& app = TheApp();
    if (app.phoneBookOpen)
        return;
    FwDocTemplate* tmpl = FwApp()->TemplateAt(CPagoraApp::kPhoneBookTemplate);
    if (!tmpl)
        return;
    // From the page window the terminal comes forward first.
    FwMdiFrame* frame = FwApp()->MainFrame();
    if (FwDocument* active = frame ? frame->ActiveDocument() : nullptr;
        active && active->Template() == FwApp()->TemplateAt(CPagoraApp::kPageTemplate))
        frame->ActivateNextChild();
    const QString path = QString::fromStdString(app.HomeFile("phonebk.lst"));
    if (!QFile::exists(path)) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly)
            || file.write(QByteArray::fromStdString(phonebook::PhoneBookList::NewFile())) < 0) {
            FwMessageBox("Can't open the phone book!");
            return;
        }
    }
    FwApplication::Show saved = FwApp()->ShowCommand();
    FwApp()->SetShowCommand(FwApplication::Show::Normal);
    if (tmpl->OpenDocumentFile(path))
        app.phoneBookOpen = true;
    FwApp()->SetShowCommand(saved);
}

void SendModemEscape()
{
    // Silence, "+++", silence: the modem's guard times around its escape.
    QTimer::singleShot(kEscapeGuardMs, FwApp(), [] {
        if (CommExists())
            TheComm().SendBytes(std::string("+++"));
    });
}

} // namespace

void RegisterCommCommands(CommandTarget& app)
{
    app.OnCommand(Cmd::ManualDial, [] { FwApp()->PostCommand(Cmd::DialDialog); });
    app.OnCommand(Cmd::DialDialog, [] { RunDialog<ModemDialDialog>(Context()); });
    app.OnCommand(Cmd::DialerDialog, [] { RunDialog<DialingDialog>(Context(), TheApp().lastPhoneNumber); });
    app.OnCommand(Cmd::HangUp, [] { CommHangUp(); });
    app.OnCommand(Cmd::AutoAnswer, [] { TheComm().AutoAnswer(); });
    app.OnCommand(Cmd::ModemOperation, [] { SendModemEscape(); });
    app.OnCommand(Cmd::SetBreak, [] { TheComm().SetBreak(1); });
    app.OnCommand(Cmd::ClearBreak, [] { TheComm().SetBreak(0); });
    app.OnCommand(Cmd::PhoneBook, [] { OpenPhoneBook(); });
    app.OnCommand(Cmd::ComPortSetup, [] { RunDialog<PortSettingsDialog>(Context()); });
    app.OnCommand(Cmd::ModemSetup, [] { RunDialog<ModemOptionsDialog>(Context()); });
    app.OnCommand(Cmd::DialSetup, [] { RunDialog<DialSetupDialog>(TheApp().settings); });
    app.OnCommand(Cmd::HostProgramSetup, [] { RunDialog<HostProgramSetupDialog>(TheApp().settings); });
}

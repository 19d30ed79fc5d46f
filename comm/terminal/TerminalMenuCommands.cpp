#include "comm/terminal/TerminalMenuCommands.h"

#include "app/core/AppState.h"
#include "comm/CCommDoc.h"
#include "comm/CMyCommView.h"
#include "comm/terminal/QtClipboardAccess.h"
#include "comm/terminal/TerminalClipboard.h"
#include "comm/terminal/TerminalFontCommand.h"
#include "comm/terminal/TerminalTransfers.h"
#include "framework/FwApplication.h"
#include "framework/MessageBox.h"
#include "resources/CommandIds.h"
#include "ulvport/CommInstance.h"

namespace {

using Setter = void (CommObject::*)(int);
using Getter = int (CommObject::*)() const;

// One checked item per value; `saved` (when given) keeps the choice in the settings.
template <std::size_t N>
void BindChoices(CMyCommView& view, const std::array<TermChoice, N>& choices, Setter set, Getter get,
                 int AppSettings::*saved, bool (*enabled)(const CCommXfr&) = nullptr)
{
    for (const TermChoice& choice : choices) {
        const int value = choice.value;
        view.OnCommand(choice.id, [set, saved, value] {
            (TheComm().*set)(value);
            if (saved)
                TheApp().settings.*saved = value;
        });
        view.OnUpdate(choice.id, [get, value, enabled](CmdUI& ui) {
            CommObject& comm = TheComm();
            ui.SetCheck((comm.*get)() == value);
            if (enabled)
                ui.Enable(enabled(comm));
        });
    }
}

void ShowMessage(const char* text)
{
    FwMessageBox(text);
}

void BindCapture(CMyCommView& view)
{
    BindChoices(view, kCaptureChoices, &CommObject::SetCaptureMode, &CommObject::GetCaptureMode, nullptr);
    // Binary capture first tells the user what the library says about it.
    view.OnCommand(TermCmd::CaptureBinary, [] {
        CommObject& comm = TheComm();
        FwMessageBox(QString::fromStdString(comm.GetCaptureInfo()));
        comm.SetCaptureMode(1);
    });
}

void BindTransfers(CMyCommView& view)
{
    BindChoices(view, kProtocolChoices, &CommObject::SetProtocol, &CommObject::GetProtocol, nullptr,
                &ProtocolChoiceEnabled);
    view.OnCommand(TermCmd::Download, [&view] { RunDownload(TheComm(), TheApp().DownloadDir(), &view); });
    view.OnCommand(TermCmd::Upload, [&view] { RunUpload(TheComm(), TheApp().CacheDir(), &view); });
    for (int id : {TermCmd::Download, TermCmd::Upload})
        view.OnUpdate(id, [](CmdUI& ui) { ui.Enable(TransferCommandsEnabled(TheComm())); });
}

void BindClipboard(CMyCommView& view)
{
    view.OnCommand(TermCmd::Copy, [] {
        CommObject& comm = TheComm();
        CopySource source{[&comm] { return comm.GetSelectionLength(); },
                          [&comm](char* buffer, std::int32_t size) { return comm.GetSelectedText(buffer, size); }};
        QtClipboardAccess clipboard;
        CopySelection(source, clipboard, ShowMessage);
    });
    view.OnUpdate(TermCmd::Copy, [](CmdUI& ui) { ui.Enable(TheComm().GetSelectionLength() != 0); });
    view.OnCommand(TermCmd::Paste, [] {
        QtClipboardAccess clipboard;
        PasteClipboard(clipboard, [](const std::string& bytes) { TheComm().SendBytes(bytes); }, ShowMessage);
    });
    view.OnUpdate(TermCmd::Paste, [](CmdUI& ui) { ui.Enable(QtClipboardAccess().HasText()); });
}

} // namespace

void BindTerminalCommands(CMyCommView& view)
{
    BindCapture(view);
    BindChoices(view, kEmulationChoices, &CommObject::SetEmulation, &CommObject::GetEmulation,
                &AppSettings::terminalEmulation);
    BindChoices(view, kColorChoices, &CommObject::SetColorMode, &CommObject::GetColorMode,
                &AppSettings::terminalColors);
    BindTransfers(view);
    BindClipboard(view);

    view.OnCommand(TermCmd::Font, [&view] {
        if (CCommDoc* document = view.GetDocument(); document && ChooseTerminalFont(*document, &view))
            view.ApplyTerminalFont();
    });
    view.OnCommand(TermCmd::Clear, [] {
        CommObject& comm = TheComm();
        comm.FlushQueues();
        comm.DisplayText("\f");
        comm.ClearTerminal();
    });
    view.OnCommand(TermCmd::PhoneBook, [] {
        if (!TheApp().phoneBookOpen)
            FwApp()->SendCommand(Cmd::PhoneBook);
    });
    // Enabled as the application's Phone Book command is.
    view.OnUpdate(TermCmd::PhoneBook, [](CmdUI& ui) {
        CmdUI phoneBook;
        phoneBook.id = Cmd::PhoneBook;
        FwApp()->UpdateCommandUI(phoneBook);
        ui.Enable(phoneBook.enabled);
    });
}


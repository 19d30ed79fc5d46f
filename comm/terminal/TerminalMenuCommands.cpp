/*
 * Connects the Terminal menu's ids to handlers on the view, and to update functions that set an
 * item's check mark or enabled state. Items that each set one value of the comm object share
 * BindChoices; the other commands are bound one by one. Update functions read the comm object,
 * settings, clipboard or application when they run, so no second copy of the menu's state has to
 * be kept in step.
 */
#include "comm/terminal/TerminalMenuCommands.h"

#include "comm/CCommDoc.h"
#include "comm/CMyCommView.h"
#include "comm/CommContext.h"
#include "comm/terminal/QtClipboardAccess.h"
#include "comm/terminal/TerminalCapture.h"
#include "comm/terminal/TerminalClipboard.h"
#include "comm/terminal/TerminalFontCommand.h"
#include "comm/terminal/TerminalTransfers.h"
#include "framework/FwApplication.h"
#include "framework/MessageBox.h"
#include "resources/CommandIds.h"
#include "ulvport/CCommXfrTrm.h"

namespace {

using Setter = void (CommObject::*)(int);
using Getter = int (CommObject::*)() const;

// One checked item per value; `saved` (when given) keeps the choice in the settings.
template <std::size_t N>
void BindChoices(CMyCommView& view, const CommContext& context, const std::array<TermChoice, N>& choices,
                 Setter set, Getter get, int AppSettings::*saved, bool (*enabled)(const CCommXfr&) = nullptr)
{
    CommObject& comm = context.comm;
    AppSettings& settings = context.settings;
    for (const TermChoice& choice : choices) {
        // Each handler captures its own copy of the number: the VT52 item calls SetEmulation(3)
        // and stores 3 in terminalEmulation.
        const int value = choice.value;
        view.OnCommand(choice.id, [&comm, &settings, set, saved, value] {
            (comm.*set)(value);
            // A null member pointer, as capture mode and protocol pass, means the choice is not
            // written to the settings here.
            if (saved)
                settings.*saved = value;
        });
        view.OnUpdate(choice.id, [&comm, get, value, enabled](CmdUI& ui) {
            ui.SetCheck((comm.*get)() == value);
            // Without an enabled function the update sets the check mark and leaves the enabled
            // state alone.
            if (enabled)
                ui.Enable(enabled(comm));
        });
    }
}

void ShowMessage(const char* text)
{
    FwMessageBox(text);
}

void BindCapture(CMyCommView& view, const CommContext& context)
{
    BindChoices(view, context, kCaptureChoices, &CommObject::SetCaptureMode, &CommObject::GetCaptureMode,
                nullptr);
    // Binary capture first tells the user what the library says about it.
    view.OnCommand(TermCmd::CaptureBinary, [&comm = context.comm] {
        FwMessageBox(QString::fromStdString(comm.GetCaptureInfo()));
        // This handler sets the mode itself, with the value kCaptureChoices lists for
        // CaptureBinary; the check mark still comes from the update bound by BindChoices.
        comm.SetCaptureMode(1);
    });
    // The session log: checked while it runs; a second choice stops it.
    view.OnCommand(TermCmd::CaptureDialog,
                   [&view, &comm = context.comm, &frame = context.frame, &session = context.session] {
                       RunCaptureCommand(comm, frame, session.DownloadDir(), &view);
                   });
    view.OnUpdate(TermCmd::CaptureDialog, [&comm = context.comm](CmdUI& ui) { ui.SetCheck(comm.IsCapturing()); });
}

void BindTransfers(CMyCommView& view, const CommContext& context)
{
    BindChoices(view, context, kProtocolChoices, &CommObject::SetProtocol, &CommObject::GetProtocol, nullptr,
                &ProtocolChoiceEnabled);
    CommObject& comm = context.comm;
    const SessionState& session = context.session;
    // Goes through the view's download object, not straight to RunDownload, because Choose also
    // records that a download is running; the note at its end depends on that.
    view.OnCommand(TermCmd::Download, [&view] { view.Downloads().Choose(&view); });
    // An upload's dialog opens in the cache, where the pages just fetched are.
    view.OnCommand(TermCmd::Upload, [&view, &comm, &session] { RunUpload(comm, session.CacheDir(), &view); });
    for (int id : {TermCmd::Download, TermCmd::Upload})
        view.OnUpdate(id, [&comm](CmdUI& ui) { ui.Enable(TransferCommandsEnabled(comm)); });
    AppSettings& settings = context.settings;
    view.OnCommand(TermCmd::AutoZmodemDownload, [&comm, &settings] {
        // The setting is flipped first and then handed to the comm object, so both hold the same
        // value, and the check mark follows the setting.
        settings.autoZmodemReceive = !settings.autoZmodemReceive;
        comm.SetAutoZmodemReceive(settings.autoZmodemReceive);
    });
    view.OnUpdate(TermCmd::AutoZmodemDownload,
                  [&settings](CmdUI& ui) { ui.SetCheck(settings.autoZmodemReceive); });
}

void BindClipboard(CMyCommView& view, CommObject& comm)
{
    view.OnCommand(TermCmd::Copy, [&comm] {
        CopySource source{[&comm] { return comm.GetSelectionLength(); },
                          [&comm](char* buffer, std::int32_t size) { return comm.GetSelectedText(buffer, size); }};
        QtClipboardAccess clipboard;
        // The result can be dropped because a failing step has already been told through
        // ShowMessage.
        CopySelection(source, clipboard, ShowMessage);
    });
    view.OnUpdate(TermCmd::Copy, [&comm](CmdUI& ui) { ui.Enable(comm.GetSelectionLength() != 0); });
    view.OnCommand(TermCmd::Paste, [&comm] {
        QtClipboardAccess clipboard;
        PasteClipboard(clipboard, [&comm](const std::string& bytes) { comm.SendBytes(bytes); }, ShowMessage);
    });
    // Looks at the clipboard anew at each update, since other programs can change it at any time.
    view.OnUpdate(TermCmd::Paste, [](CmdUI& ui) { ui.Enable(QtClipboardAccess().HasText()); });
}

} // namespace

void BindTerminalCommands(CMyCommView& view, const CommContext& context)
{
    BindCapture(view, context);
    BindChoices(view, context, kEmulationChoices, &CommObject::SetEmulation, &CommObject::GetEmulation,
                &AppSettings::terminalEmulation);
    BindChoices(view, context, kColorChoices, &CommObject::SetColorMode, &CommObject::GetColorMode,
                &AppSettings::terminalColors);
    BindTransfers(view, context);
    BindClipboard(view, context.comm);

    view.OnCommand(TermCmd::Font, [&view] {
        // A missing document or a cancelled dialog ends the condition early, so the view takes up
        // the font only after the document has accepted a new one.
        if (CCommDoc* document = view.GetDocument(); document && ChooseTerminalFont(*document, &view))
            view.ApplyTerminalFont();
    });
    view.OnCommand(TermCmd::Clear, [&comm = context.comm] {
        comm.FlushQueues();
        comm.DisplayText("\f");
        comm.ClearTerminal();
    });
    view.OnCommand(TermCmd::PhoneBook, [&session = context.session] {
        // While the phone book is open the command does nothing, so it is not asked for a second
        // time.
        if (!session.phoneBookOpen)
            FwApp()->SendCommand(Cmd::PhoneBook);
    });
    // Enabled as the application's Phone Book command is.
    view.OnUpdate(TermCmd::PhoneBook, [](CmdUI& ui) {
        // A temporary CmdUI is run through the application's own update and its enabled flag
        // copied, which keeps the rule for the phone book in one place.
        CmdUI phoneBook;
        phoneBook.id = Cmd::PhoneBook;
        FwApp()->UpdateCommandUI(phoneBook);
        ui.Enable(phoneBook.enabled);
    });
}


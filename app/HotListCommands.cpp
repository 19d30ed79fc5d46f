#include "app/HotListCommands.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

#include "app/CPagoraApp.h"
#include "app/HotSitesDialog.h"
#include "app/core/AppState.h"
#include "app/core/HotList.h"
#include "browse/BrowseContext.h"
#include "document/CPagoraDoc.h"
#include "document/core/save/SaveProcedure.h"
#include "framework/FwDocTemplate.h"
#include "framework/FwMdiFrame.h"
#include "framework/MessageBox.h"
#include "resources/CommandIds.h"
#include "retrieval/OpenAddress.h"
#include "retrieval/core/AddressNormalizer.h"
#include "retrieval/core/AddressText.h"

namespace {

QWidget* MainWindowOrNone() { return FwApp() ? FwApp()->MainFrame() : nullptr; }

std::optional<QString> Chosen(const QString& path)
{
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

std::optional<QString> AskForHomepage()
{
    QFileDialog dialog(MainWindowOrNone(), "File Open");
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::ReadOnly, false);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return Chosen(dialog.selectedFiles().first());
}

std::optional<QString> AskForHotListFile(const std::string& current)
{
    QFileDialog dialog(MainWindowOrNone(), "All Files (*.*)");
    // A name that does not exist yet is accepted: the next Add creates it.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.selectFile(QString::fromStdString(current));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return Chosen(dialog.selectedFiles().first());
}

std::string Lower(std::string text)
{
    for (char& c : text)
        c = AsciiLower(c);
    return text;
}

// The choice names the file already set: the setting itself, or the
// setting in the home folder, in any letter case.
bool SameAsSetting(const std::string& chosen, const std::string& setting)
{
    const std::string choice = Lower(chosen);
    return choice == Lower(setting) || choice == Lower(TheApp().HomeFile(setting));
}

void BackToCacheDirectory()
{
    if (!QDir::setCurrent(QString::fromStdString(TheApp().CacheDir())))
        FwMessageBox(kNoCacheDirectoryMessage);
}

FwDocument* OpenPage(const QString& path)
{
    CPagoraApp* app = PagoraApp();
    FwDocTemplate* pages = app ? app->TemplateAt(CPagoraApp::kPageTemplate) : nullptr;
    return pages ? pages->OpenDocumentFile(path, true) : nullptr;
}

// Shows `path` as the new homepage, the only page of an emptied history.
void ShowNewHomepage(const std::string& path)
{
    AppState& app = TheApp();
    const std::string previousAddress = app.currentAddress;
    app.currentAddress = ("file://" + path).substr(0, kMaxAddressLength);
    app.settings.homepageFile = path;
    const std::optional<HistoryEntry> last = app.history.ClearForNewHomepage();
    Frame().ClearAddressList();

    FwDocument* remembered = app.currentDocument;
    FwDocument* opened = OpenPage(QString::fromStdString(path));
    if (!opened) {
        // The page on display stays, under its own address.
        app.currentAddress = previousAddress;
        app.currentDocument = static_cast<CPagoraDoc*>(remembered);
        return;
    }
    if (opened != remembered) {
        if (remembered)
            remembered->OnCloseDocument();
        return;
    }
    // The homepage was on display already: its open recorded nothing.
    if (last)
        app.history.RestoreOnlyEntry(*last);
}

} // namespace

std::function<std::optional<QString>()>& HomepageChooser()
{
    static std::function<std::optional<QString>()> chooser;
    return chooser;
}

std::function<std::optional<QString>()>& HotListFileChooser()
{
    static std::function<std::optional<QString>()> chooser;
    return chooser;
}

std::function<void(HotSitesDialog&)>& HotSitesRunner()
{
    static std::function<void(HotSitesDialog&)> runner;
    return runner;
}

void ShowHotSites(CPagoraApp& app)
{
    AppState& state = TheApp();
    if (state.busy)
        return;
    const std::string title = state.currentDocument ? state.currentDocument->Page().m_title : std::string();
    HotSitesDialog dialog(state.UserFile(state.settings.hotListFile), state.currentAddress, title,
                          MainWindowOrNone());
    if (const auto& runner = HotSitesRunner())
        runner(dialog);
    else
        dialog.DoModal();
    if (!dialog.ChosenAddress())
        return;
    const NormalizedAddress address = NormalizeAddress(*dialog.ChosenAddress());
    if (!address.accepted) {
        FwMessageBox(QString::fromStdString(address.refusal));
        return;
    }
    OpenAddress(RetrievalContextOf(state, app.Comm(), app.HandOver()), address.address, false);
}

void SetupHomepage()
{
    if (TheApp().busy)
        return;
    const auto& chooser = HomepageChooser();
    const std::optional<QString> chosen = chooser ? chooser() : AskForHomepage();
    if (!chosen)
        return;
    const std::string path = QFileInfo(*chosen).absoluteFilePath().toStdString();
    if (SameAsSetting(path, TheApp().settings.homepageFile))
        return;
    ShowNewHomepage(path);
    BackToCacheDirectory();
}

void SetupHotListFile()
{
    AppSettings& settings = TheApp().settings;
    const auto& chooser = HotListFileChooser();
    const std::optional<QString> chosen =
        chooser ? chooser() : AskForHotListFile(TheApp().UserFile(settings.hotListFile));
    if (!chosen)
        return;
    const std::string path = QFileInfo(*chosen).absoluteFilePath().toStdString();
    if (!SameAsSetting(path, settings.hotListFile))
        settings.hotListFile = path;
    BackToCacheDirectory();
}

void RegisterHotListCommands(CPagoraApp& app)
{
    const SessionState& session = TheApp();
    app.OnCommand(Cmd::HotSite, [&app] { ShowHotSites(app); });
    app.OnUpdate(Cmd::HotSite, [&session](CmdUI& ui) { ui.Enable(!session.busy); });
    app.OnCommand(Cmd::SetupHomepage, [] { SetupHomepage(); });
    app.OnUpdate(Cmd::SetupHomepage, [&session](CmdUI& ui) { ui.Enable(!session.busy); });
    app.OnCommand(Cmd::SetupHotList, [] { SetupHotListFile(); });
}

HotListAccess LinkMenuHotList()
{
    const auto path = [] { return TheApp().UserFile(TheApp().settings.hotListFile); };
    return HotListAccess{[path] { return QFileInfo::exists(QString::fromStdString(path())); },
                         [path](const std::string& address, const std::string& title) {
                             const std::string file = path();
                             if (!FindHotListEntry(ReadHotList(file), address))
                                 AppendHotListEntry(file, address + " " + title);
                         }};
}

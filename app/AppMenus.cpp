#include "app/AppMenus.h"

#include <QMenu>
#include <QMenuBar>

#include "comm/terminal/TerminalCommandIds.h"
#include "display/view/PageShortcuts.h"
#include "framework/FwApplication.h"
#include "resources/CommandIds.h"

void AddMenuItems(QMenu* menu, const std::vector<MenuItem>& items)
{
    for (const MenuItem& item : items) {
        if (item.id == 0)
            menu->addSeparator();
        else
            menu->addAction(FwApp()->CommandAction(item.id, item.text, menu));
    }
}

namespace {

void AddOptionsMenu(QMenuBar* bar)
{
    QMenu* options = bar->addMenu("&Options");
    QMenu* transfer = options->addMenu("&Transfer Dialog Type");
    AddMenuItems(transfer, {{Cmd::TransferDialogNone, "&None"},
                            {Cmd::TransferDialogSimple, "&Simple"},
                            {Cmd::TransferDialogComprehensive, "&Comprehensive"}});
    QMenu* tickle = options->addMenu("Host &Tickle Interval");
    AddMenuItems(tickle, {{Cmd::TickleNone, "&None"},
                          {Cmd::Tickle10Seconds, "10 &Seconds"},
                          {Cmd::Tickle30Seconds, "&30 Seconds"},
                          {Cmd::Tickle1Minute, "&1 Minute"},
                          {Cmd::Tickle5Minutes, "&5 Minutes"},
                          {Cmd::Tickle10Minutes, "1&0 Minutes"}});
    AddMenuItems(options, {{0, ""}, {Cmd::SaveSettingsOnExit, "&Save Settings On Exit"}});
}

void AddCommunicationMenu(QMenuBar* bar)
{
    QMenu* communication = bar->addMenu("&Communication");
    AddMenuItems(communication, {{Cmd::PhoneBook, "&Phone Book..."},
                                 {Cmd::ManualDial, "Manual &Dial..."},
                                 {Cmd::HangUp, "&Hang Up"},
                                 {Cmd::AutoAnswer, "&Auto Answer"},
                                 {0, ""},
                                 {Cmd::ComPortSetup, "&Com Port Setup..."},
                                 {Cmd::ModemSetup, "&Modem Setup..."},
                                 {Cmd::DialSetup, "Dial &Setup ..."},
                                 {Cmd::HostProgramSetup, "H&ost Program Setup..."}});
}

// Until the Host Program Setup dialog offers it, the compression of pages
// on the host is a checkable item of the Host Program submenu.
void AddCompressPagesItem(QMenu* host)
{
    AddMenuItems(host, {{0, ""}, {Cmd::CompressPagesOnHost, "&Compress Pages on the Host"}});
}

void AddWindowMenu(QMenuBar* bar)
{
    QMenu* window = bar->addMenu("&Window");
    AddMenuItems(window, {{FwCmd::WindowCascade, "&Cascade"},
                          {FwCmd::WindowTileHorz, "&Tile"},
                          {FwCmd::WindowArrange, "&Arrange Icons"}});
}

void AddHelpMenu(QMenuBar* bar)
{
    QMenu* help = bar->addMenu("&Help");
    AddMenuItems(help, {{FwCmd::HelpIndex, "Ulvane &Help"}, {0, ""}, {FwCmd::AppAbout, "&About ULVANE..."}});
}

void AddFileMenu(QMenuBar* bar)
{
    QMenu* file = bar->addMenu("&File");
    AddMenuItems(file, {{FwCmd::AppExit, "E&xit"}});
}

// The page window's keys, after a tab in the items of their commands.
void ShowPageShortcuts(const QList<QAction*>& actions)
{
    for (QAction* action : actions) {
        if (action->menu())
            ShowPageShortcuts(action->menu()->actions());
        else if (action->data().toInt() != 0)
            action->setText(WithPageShortcut(action->data().toInt(), action->text()));
    }
}

void AddPageEditMenu(QMenuBar* bar)
{
    QMenu* edit = bar->addMenu("&Edit");
    AddMenuItems(edit, {{FwCmd::EditCopy, "&Copy"},
                        {FwCmd::EditSelectAll, "Select &All"},
                        {0, ""},
                        {FwCmd::EditFind, "&Find..."},
                        {FwCmd::EditRepeat, "Find &Next"},
                        {Cmd::FindPrevious, "Find &Previous"}});
}

} // namespace

void BuildFrameMenu(QMenuBar* bar)
{
    AddFileMenu(bar);
    AddOptionsMenu(bar);
    AddHelpMenu(bar);
}

void BuildPageMenu(QMenuBar* bar)
{
    QMenu* file = bar->addMenu("&File");
    AddMenuItems(file, {{FwCmd::FileOpen, "&Open Local..."},
                        {Cmd::OpenRemote, "Open &Remote ..."},
                        {0, ""},
                        {Cmd::SaveAsHtml, "&Save as HTML ..."},
                        {FwCmd::FileSaveAs, "S&ave as ASCII ..."},
                        {0, ""},
                        {FwCmd::FilePrint, "&Print ..."},
                        {FwCmd::FilePrintPreview, "Print Pre&view"},
                        {FwCmd::FilePrintSetup, "Pr&int Setup ..."},
                        {0, ""},
                        {Cmd::EditHtmlSource, "&Edit HTML Source ..."},
                        {Cmd::EditConfigFile, "Edit &Configuration File ..."},
                        {Cmd::EditHotList, "E&dit Hot List File ..."},
                        {0, ""},
                        {FwCmd::AppExit, "E&xit"}});
    AddPageEditMenu(bar);
    QMenu* go = bar->addMenu("&Go");
    AddMenuItems(go, {{Cmd::HomePage, "&Home Page"},
                      {Cmd::Previous, "&Previous"},
                      {Cmd::Next, "&Next"},
                      {Cmd::Reload, "Re&load"},
                      {Cmd::StopTransfer, "&Stop Transfer"},
                      {0, ""},
                      {Cmd::HotSite, "H&ot Site..."},
                      {Cmd::BatchDownload, "&Batch Download ..."},
                      {0, ""},
                      {Cmd::ManualDial, "Manual &Dial..."}});
    AddCommunicationMenu(bar);
    AddOptionsMenu(bar);
    QMenu* options = bar->actions().last()->menu();
    options->addSeparator();
    QMenu* font = options->addMenu("&Font");
    AddMenuItems(font, {{32781, "&Normal..."},
                        {32784, "Header&1..."},
                        {32785, "Header&2..."},
                        {32786, "Header&3..."},
                        {32787, "Header&4..."},
                        {32788, "Header&5..."},
                        {32789, "Header&6..."},
                        {32782, "&Preformatted..."}});
    QMenu* host = options->addMenu("&Host Program");
    AddMenuItems(host, {{33800, "Use &ulvagent"},
                        {33801, "Use &lynx"},
                        {33802, "Use &www"},
                        {33835, "Use Vax l&ynx"},
                        {33834, "Use &Vax www"}});
    AddCompressPagesItem(host);
    AddMenuItems(options, {{32810, "&Load In-Line Images"},
                           {Cmd::LargestPicture, "Largest &Picture to Fetch..."},
                           {Cmd::LoadSkippedPictures, "Load S&kipped Pictures"},
                           {32798, "&Use Local Cache Files"},
                           {Cmd::CleanLocalCache, "&Clean Local Cache Files..."},
                           {33831, "Clean Cache On Exit"},
                           {0, ""},
                           {33823, "Setup &Homepage ..."},
                           {33833, "Setup Hot List &File ..."}});
    AddWindowMenu(bar);
    AddHelpMenu(bar);
    ShowPageShortcuts(bar->actions());
}

namespace {

template <std::size_t N>
void AddTerminalChoices(QMenu* menu, const std::array<TermChoice, N>& choices)
{
    for (const TermChoice& choice : choices)
        AddMenuItems(menu, {{choice.id, choice.text}});
}

} // namespace

void BuildTerminalMenu(QMenuBar* bar)
{
    QMenu* file = bar->addMenu("&File");
    AddMenuItems(file, {{Cmd::OpenRemote, "&Go to Site..."}, {0, ""}, {FwCmd::AppExit, "E&xit"}});
    QMenu* terminal = bar->addMenu("&Terminal");
    AddTerminalChoices(terminal->addMenu("&Emulation"), kEmulationChoices);
    AddTerminalChoices(terminal->addMenu("C&olors"), kColorChoices);
    QMenu* capture = terminal->addMenu("Capture &Mode");
    AddTerminalChoices(capture, kCaptureChoices);
    AddMenuItems(terminal, {{TermCmd::CaptureDialog, "&Capture..."}, {0, ""}});
    AddTerminalChoices(terminal->addMenu("&Protocol"), kProtocolChoices);
    AddMenuItems(terminal, {{TermCmd::Download, "&Download..."},
                            {TermCmd::Upload, "&Upload..."},
                            {TermCmd::AutoZmodemDownload, "Auto &ZModem Download"},
                            {0, ""},
                            {TermCmd::Font, "&Font..."},
                            {0, ""},
                            {TermCmd::Copy, "&Copy\tAlt+C"},
                            {TermCmd::Paste, "&Paste\tAlt+V"},
                            {TermCmd::Clear, "C&lear"},
                            {0, ""},
                            {TermCmd::PhoneBook, "&Phone Book..."},
                            {Cmd::ManualDial, "Manual &Dial..."},
                            {Cmd::HangUp, "&Hang Up"},
                            {Cmd::AutoAnswer, "&Auto Answer"},
                            {0, ""},
                            {Cmd::SetBreak, "Set &Break Signal"},
                            {Cmd::ClearBreak, "Cl&ear Break Signal"}});
    AddOptionsMenu(bar);
    QMenu* options = bar->actions().last()->menu();
    AddMenuItems(options, {{0, ""},
                           {Cmd::ComPortSetup, "&Com Port Setup..."},
                           {Cmd::ModemSetup, "&Modem Setup..."},
                           {Cmd::DialSetup, "Dial &Setup ..."},
                           {Cmd::HostProgramSetup, "H&ost Program Setup..."}});
    AddWindowMenu(bar);
    AddHelpMenu(bar);
}

void BuildPhoneBookMenu(QMenuBar* bar)
{
    AddFileMenu(bar);
    QMenu* book = bar->addMenu("&Phone Book");
    AddMenuItems(book, {{Cmd::PhoneBookDial, "&Dial..."},
                        {Cmd::PhoneBookInsert, "&Insert..."},
                        {Cmd::PhoneBookModify, "&Modify..."},
                        {Cmd::PhoneBookDelete, "&Delete"},
                        {0, ""},
                        {Cmd::PhoneBookSave, "&Save"},
                        {Cmd::PhoneBookClose, "&Close"}});
    AddWindowMenu(bar);
    AddHelpMenu(bar);
}

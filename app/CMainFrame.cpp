#include "app/CMainFrame.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QStatusBar>
#include <QStyle>
#include <QThread>
#include <QToolBar>

#include "app/AppComm.h"
#include "app/SettingsLifecycle.h"
#include "app/core/Tickle.h"
#include "framework/FwApplication.h"
#include "framework/FwChildFrame.h"
#include "framework/FwDocument.h"
#include "framework/MessageBox.h"
#include "resources/CommandIds.h"

namespace {

struct ButtonLook {
    int id;
    const char* text;
    const char* themeIcon;
    QStyle::StandardPixmap fallback;
};

constexpr ButtonLook kButtonLooks[] = {
    {Cmd::HomePage, "Home Page", "go-home", QStyle::SP_DirHomeIcon},
    {Cmd::Previous, "Previous", "go-previous", QStyle::SP_ArrowBack},
    {Cmd::Next, "Next", "go-next", QStyle::SP_ArrowForward},
    {Cmd::Reload, "Reload", "view-refresh", QStyle::SP_BrowserReload},
    {FwCmd::FileOpen, "Open Local", "document-open", QStyle::SP_DialogOpenButton},
    {Cmd::OpenRemote, "Open Remote", "network-server", QStyle::SP_DriveNetIcon},
    {Cmd::HotSite, "Hot Site", "bookmark-new", QStyle::SP_DirLinkIcon},
    {Cmd::StopTransfer, "Stop Transfer", "process-stop", QStyle::SP_BrowserStop},
    {FwCmd::FilePrint, "Print", "document-print", QStyle::SP_FileDialogDetailedView},
    {FwCmd::AppAbout, "About", "help-about", QStyle::SP_MessageBoxInformation},
    {Cmd::NextWindow, "Next Window", "window-new", QStyle::SP_TitleBarNormalButton},
    {Cmd::PhoneBook, "Phone Book", "x-office-address-book", QStyle::SP_FileDialogContentsView},
    {Cmd::TerminalPhoneBook, "Phone Book", "x-office-address-book", QStyle::SP_FileDialogContentsView},
    {Cmd::ManualDial, "Manual Dial", "call-start", QStyle::SP_MediaPlay},
    {FwCmd::HelpIndex, "Help Index", "help-contents", QStyle::SP_DialogHelpButton},
    {Cmd::ComPortSetup, "Com Port Setup", "preferences-system", QStyle::SP_ComputerIcon},
    {Cmd::HangUp, "Hang Up", "call-stop", QStyle::SP_DialogCloseButton},
    {Cmd::Download, "Download", "go-down", QStyle::SP_ArrowDown},
    {Cmd::Upload, "Upload", "go-up", QStyle::SP_ArrowUp},
    {Cmd::PhoneBookDial, "Dial", "call-start", QStyle::SP_MediaPlay},
    {Cmd::PhoneBookModify, "Modify", "document-edit", QStyle::SP_FileDialogDetailedView},
    {Cmd::PhoneBookSave, "Save", "document-save", QStyle::SP_DialogSaveButton},
};

const ButtonLook* LookFor(int id)
{
    for (const auto& look : kButtonLooks)
        if (look.id == id)
            return &look;
    return nullptr;
}

QWidget* Spacer(int width, QWidget* parent)
{
    auto* spacer = new QWidget(parent);
    spacer->setFixedSize(width, 1);
    return spacer;
}

} // namespace

CMainFrame::CMainFrame()
    : FwMdiFrame("ULVANE"), timers_([this](int id) { OnTimer(id); }, this)
{
    setAttribute(Qt::WA_DeleteOnClose);
    AppState& app = TheApp();
    ReadAllSettings(app);
    app.lastRemoteAddress = "http://";
}

CMainFrame::~CMainFrame()
{
    InstallFrameServices(nullptr);
    SaveAllSettingsAtExit(TheApp());
}

bool CMainFrame::Create()
{
    toolBar_ = new QToolBar("Toolbar", this);
    toolBar_->setMovable(false);
    toolBar_->setFloatable(false);
    toolBar_->setIconSize(QSize(32, 31));
    toolBar_->setFixedHeight(kToolbarHeight);
    addToolBar(Qt::TopToolBarArea, toolBar_);

    addressList_ = new QComboBox(this);
    addressList_->setObjectName("addressList");
    addressList_->setProperty("controlId", Cmd::AddressList);
    addressList_->setFixedWidth(kAddressListWidth);
    addressList_->setMaxVisibleItems(kAddressListDropHeight / qMax(1, addressList_->fontMetrics().height()));
    addressList_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    connect(addressList_, &QComboBox::activated, this, &CMainFrame::OnAddressSelected);
    selectedIndex_ = 0;
    BuildToolbar(ToolbarLayout::StartUp);

    messagePane_ = new QLabel(this);
    capsPane_ = new QLabel("CAP", this);
    numPane_ = new QLabel("NUM", this);
    scrollPane_ = new QLabel("SCRL", this);
    statusBar()->addWidget(messagePane_, 1);
    for (QLabel* pane : {capsPane_, numPane_, scrollPane_}) {
        pane->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        pane->setAlignment(Qt::AlignCenter);
        pane->setMinimumWidth(pane->fontMetrics().horizontalAdvance("SCRL") + 10);
        statusBar()->addPermanentWidget(pane);
    }
    RefreshLockIndicators();
    qApp->installEventFilter(this);

    InstallFrameServices(this);
    StartTickleTimer();
    return true;
}

void CMainFrame::BuildToolbar(ToolbarLayout layout)
{
    layout_ = layout;
    const bool listWasVisible = addressList_->isVisibleTo(this);
    addressList_->setParent(this); // keep it alive while the bar is cleared
    toolBar_->clear();
    const auto entries = ToolbarLayoutEntries(layout);
    for (int i = 0; i < int(entries.size()); ++i) {
        const ToolbarEntry& entry = entries[i];
        if (entry.id != 0) {
            const ButtonLook* look = LookFor(entry.id);
            QAction* action = FwApp()->CommandAction(entry.id, look ? look->text : "", toolBar_);
            if (look) {
                QIcon icon = QIcon::fromTheme(look->themeIcon, style()->standardIcon(look->fallback));
                action->setIcon(icon);
                action->setToolTip(look->text);
            }
            toolBar_->addAction(action);
            if (auto* button = toolBar_->widgetForAction(action))
                button->setFixedSize(kToolbarButtonSize, kToolbarButtonSize);
            AddIdleUpdated(action);
            UpdateAction(action);
        } else if (i == kAddressSlotIndex && layout != ToolbarLayout::TerminalView) {
            QAction* slot = toolBar_->addWidget(addressList_);
            slot->setData(0);
            slot->setProperty("separatorWidth", entry.width);
            const bool show = layout == ToolbarLayout::PhoneBookView ? listWasVisible : true;
            slot->setVisible(show);
            addressList_->setVisible(show);
        } else {
            QAction* spacer = toolBar_->addWidget(Spacer(entry.width, toolBar_));
            spacer->setData(0);
        }
    }
    if (layout == ToolbarLayout::TerminalView)
        addressList_->hide();
    toolBar_->repaint();
}

std::vector<int> CMainFrame::ToolbarIds() const
{
    std::vector<int> ids;
    for (QAction* action : toolBar_->actions())
        ids.push_back(action->data().toInt());
    return ids;
}

void CMainFrame::ShowToolbarLayout(ToolbarLayout layout)
{
    BuildToolbar(layout);
    if (layout == ToolbarLayout::PageView || layout == ToolbarLayout::TerminalView) {
        if (FwChildFrame* child = ActiveChild())
            child->showMaximized();
    }
}

void CMainFrame::SetStatusText(const std::string& text)
{
    if (!messagePane_)
        return;
    messagePane_->setText(QString::fromStdString(text));
    // Callers show this just before a long blocking transfer: paint it now.
    statusBar()->repaint();
}

QString CMainFrame::StatusText() const
{
    return messagePane_ ? messagePane_->text() : QString();
}

void CMainFrame::AddAddressTitle(const std::string& title)
{
    const QString text = QString::fromStdString(title);
    int index = addressList_->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index < 0) {
        addressList_->addItem(text);
        index = addressList_->count() - 1;
    }
    addressList_->setCurrentIndex(index);
    selectedIndex_ = index;
}

void CMainFrame::RemoveAddressTitle(const std::string& title)
{
    const int index = addressList_->findText(QString::fromStdString(title),
                                             Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index >= 0)
        addressList_->removeItem(index);
    selectedIndex_ = qMax(0, addressList_->currentIndex());
}

void CMainFrame::ClearAddressList()
{
    for (int i = addressList_->count() - 1; i >= 0; --i)
        addressList_->removeItem(i);
    selectedIndex_ = 0;
}

void CMainFrame::OnAddressSelected(int index)
{
    if (index == selectedIndex_)
        return;
    selectedIndex_ = index;
    if (onAddressTitleChosen)
        onAddressTitleChosen(addressList_->itemText(index).toStdString());
}

void CMainFrame::StartTickleTimer()
{
    timers_.KillTimer(TimerId::Tickle);
    tickleMinuteCount_ = 0;
    const int period = TicklePeriodMs(TheApp().settings.tickleInterval);
    if (period > 0)
        timers_.SetTimer(TimerId::Tickle, period);
}

void CMainFrame::StopTickleTimer()
{
    timers_.KillTimer(TimerId::Tickle);
}

void CMainFrame::OnTimer(int id)
{
    if (id != TimerId::Tickle)
        return;
    if (!TickleTick(TheApp().settings.tickleInterval, tickleMinuteCount_))
        return;
    // While the terminal is active the user is typing; a stray line feed would disturb that.
    if (!TheApp().terminalActive)
        CommTypeKey('\n');
}

bool CMainFrame::OnCloseRequest()
{
    FwDocument* active = ActiveDocument();
    if (FwApp()->MainFrame() == this) {
        if (CommCarrierDetected()) {
            const int answer = FwMessageBox("Hang up on exit?", MbButtons::YesNoCancel, MbIcon::Question, this);
            if (answer == IDCANCEL)
                return false;
            if (answer == IDYES) {
                CommHangUp();
                QThread::msleep(200); // give the modem a moment to drop the line
            }
        }
        if (TheApp().settings.tickleInterval != 0)
            StopTickleTimer();
        if (!FwApp()->SaveAllModified())
            return false;
        FwApp()->CloseAllDocuments();
        if (FwApp()->MainFrame() == nullptr) {
            QApplication::quit();
            return true;
        }
        active = nullptr; // closed with the others
    }
    if (active)
        active->PreCloseFrame();
    return true;
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_CapsLock: capsOn_ = !capsOn_; RefreshLockIndicators(); break;
        case Qt::Key_NumLock: numOn_ = !numOn_; RefreshLockIndicators(); break;
        case Qt::Key_ScrollLock: scrollOn_ = !scrollOn_; RefreshLockIndicators(); break;
        default: break;
        }
    }
    return FwMdiFrame::eventFilter(watched, event);
}

void CMainFrame::RefreshLockIndicators()
{
    capsPane_->setEnabled(capsOn_);
    numPane_->setEnabled(numOn_);
    scrollPane_->setEnabled(scrollOn_);
}

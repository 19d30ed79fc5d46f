#include "app/CMainFrame.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QStatusBar>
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
#include "resources/ProjectIcons.h"

namespace {

struct ButtonLook {
    int id;
    const char* text;
    const char* picture; // resources/icons/<picture>.svg
};

constexpr ButtonLook kButtonLooks[] = {
    {Cmd::HomePage, "Home Page", "home"},
    {Cmd::Previous, "Previous", "previous"},
    {Cmd::Next, "Next", "next"},
    {Cmd::Reload, "Reload", "reload"},
    {FwCmd::FileOpen, "Open Local", "open-local"},
    {Cmd::OpenRemote, "Open Remote", "open-remote"},
    {Cmd::HotSite, "Hot Site", "hot-site"},
    {Cmd::StopTransfer, "Stop Transfer", "stop"},
    {FwCmd::FilePrint, "Print", "print"},
    {FwCmd::AppAbout, "About", "about"},
    {Cmd::NextWindow, "Next Window", "next-window"},
    {Cmd::PhoneBook, "Phone Book", "phone-book"},
    {Cmd::TerminalPhoneBook, "Phone Book", "phone-book"},
    {Cmd::ManualDial, "Manual Dial", "dial"},
    {FwCmd::HelpIndex, "Help Index", "help"},
    {Cmd::ComPortSetup, "Com Port Setup", "port-setup"},
    {Cmd::HangUp, "Hang Up", "hang-up"},
    {Cmd::Download, "Download", "download"},
    {Cmd::Upload, "Upload", "upload"},
    {Cmd::PhoneBookDial, "Dial", "dial"},
    {Cmd::PhoneBookModify, "Modify", "modify"},
    {Cmd::PhoneBookSave, "Save", "save"},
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
    : FwMdiFrame("ULVANE"), m_timers([this](int id) { OnTimer(id); }, this)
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
    m_toolBar = new QToolBar("Toolbar", this);
    m_toolBar->setMovable(false);
    m_toolBar->setFloatable(false);
    m_toolBar->setIconSize(kToolbarPictureSize);
    m_toolBar->setFixedHeight(kToolbarHeight);
    addToolBar(Qt::TopToolBarArea, m_toolBar);

    m_addressList = new QComboBox(this);
    m_addressList->setObjectName("addressList");
    m_addressList->setProperty("controlId", Cmd::AddressList);
    m_addressList->setFixedWidth(kAddressListWidth);
    m_addressList->setMaxVisibleItems(kAddressListDropHeight / qMax(1, m_addressList->fontMetrics().height()));
    m_addressList->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    connect(m_addressList, &QComboBox::activated, this, &CMainFrame::OnAddressSelected);
    m_selectedIndex = 0;
    BuildToolbar(ToolbarLayout::StartUp);

    m_messagePane = new QLabel(this);
    m_capsPane = new QLabel("CAP", this);
    m_numPane = new QLabel("NUM", this);
    m_scrollPane = new QLabel("SCRL", this);
    statusBar()->addWidget(m_messagePane, 1);
    for (QLabel* pane : {m_capsPane, m_numPane, m_scrollPane}) {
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
    m_layout = layout;
    const bool listWasVisible = m_addressList->isVisibleTo(this);
    m_addressList->setParent(this); // keep it alive while the bar is cleared
    m_toolBar->clear();
    const auto entries = ToolbarLayoutEntries(layout);
    for (int i = 0; i < int(entries.size()); ++i) {
        const ToolbarEntry& entry = entries[i];
        if (entry.id != 0) {
            const ButtonLook* look = LookFor(entry.id);
            QAction* action = FwApp()->CommandAction(entry.id, look ? look->text : "", m_toolBar);
            if (look) {
                action->setIcon(ToolbarPicture(look->picture));
                action->setToolTip(look->text);
            }
            m_toolBar->addAction(action);
            if (auto* button = m_toolBar->widgetForAction(action))
                button->setFixedSize(kToolbarButtonSize, kToolbarButtonSize);
            AddIdleUpdated(action);
            UpdateAction(action);
        } else if (i == kAddressSlotIndex && layout != ToolbarLayout::TerminalView) {
            QAction* slot = m_toolBar->addWidget(m_addressList);
            slot->setData(0);
            slot->setProperty("separatorWidth", entry.width);
            const bool show = layout == ToolbarLayout::PhoneBookView ? listWasVisible : true;
            slot->setVisible(show);
            m_addressList->setVisible(show);
        } else {
            QAction* spacer = m_toolBar->addWidget(Spacer(entry.width, m_toolBar));
            spacer->setData(0);
        }
    }
    if (layout == ToolbarLayout::TerminalView)
        m_addressList->hide();
    m_toolBar->repaint();
}

std::vector<int> CMainFrame::ToolbarIds() const
{
    std::vector<int> ids;
    for (QAction* action : m_toolBar->actions())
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
    if (!m_messagePane)
        return;
    m_messagePane->setText(QString::fromStdString(text));
    // Callers show this just before a long blocking transfer: paint it now.
    statusBar()->repaint();
}

QString CMainFrame::StatusText() const
{
    return m_messagePane ? m_messagePane->text() : QString();
}

void CMainFrame::AddAddressTitle(const std::string& title)
{
    const QString text = QString::fromStdString(title);
    int index = m_addressList->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index < 0) {
        m_addressList->addItem(text);
        index = m_addressList->count() - 1;
    }
    m_addressList->setCurrentIndex(index);
    m_selectedIndex = index;
}

void CMainFrame::RemoveAddressTitle(const std::string& title)
{
    const int index = m_addressList->findText(QString::fromStdString(title),
                                             Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index >= 0)
        m_addressList->removeItem(index);
    m_selectedIndex = qMax(0, m_addressList->currentIndex());
}

void CMainFrame::ClearAddressList()
{
    for (int i = m_addressList->count() - 1; i >= 0; --i)
        m_addressList->removeItem(i);
    m_selectedIndex = 0;
}

void CMainFrame::OnAddressSelected(int index)
{
    if (index == m_selectedIndex)
        return;
    m_selectedIndex = index;
    if (onAddressTitleChosen)
        onAddressTitleChosen(m_addressList->itemText(index).toStdString());
}

void CMainFrame::StartTickleTimer()
{
    m_timers.KillTimer(TimerId::Tickle);
    m_tickleMinuteCount = 0;
    const int period = TicklePeriodMs(TheApp().settings.tickleInterval);
    if (period > 0)
        m_timers.SetTimer(TimerId::Tickle, period);
}

void CMainFrame::StopTickleTimer()
{
    m_timers.KillTimer(TimerId::Tickle);
}

void CMainFrame::OnTimer(int id)
{
    if (id != TimerId::Tickle)
        return;
    if (!TickleTick(TheApp().settings.tickleInterval, m_tickleMinuteCount))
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
        case Qt::Key_CapsLock: m_capsOn = !m_capsOn; RefreshLockIndicators(); break;
        case Qt::Key_NumLock: m_numOn = !m_numOn; RefreshLockIndicators(); break;
        case Qt::Key_ScrollLock: m_scrollOn = !m_scrollOn; RefreshLockIndicators(); break;
        default: break;
        }
    }
    return FwMdiFrame::eventFilter(watched, event);
}

void CMainFrame::RefreshLockIndicators()
{
    m_capsPane->setEnabled(m_capsOn);
    m_numPane->setEnabled(m_numOn);
    m_scrollPane->setEnabled(m_scrollOn);
}

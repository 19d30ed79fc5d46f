#include "ulvport/CCommXfrTrm.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QListWidget>
#include <QVBoxLayout>

#include "ulvport/TermAutoZmodem.h"
#include "ulvport/TermModemTypes.h"
#include "ulvport/TermPalette.h"
#include "ulvport/TermScreenWidget.h"

#include <algorithm>

using ulvport::Emulation;
using ulvport::TermColorMode;
using ulvport::TermCursorShape;
using ulvport::TermScreenWidget;

namespace {

constexpr int kCaptureFlushMs = 500;

constexpr const char* kBinaryCaptureInfo =
    "Binary capture keeps every byte received, control characters and escape sequences included.";

}  // namespace

CCommXfrTrm::CCommXfrTrm(QWidget* parent)
    : CCommXfr(parent),
      m_screen(new TermScreenWidget(this)),
      m_autoZmodem(new ulvport::TermAutoZmodem(
          [this](const uint8_t* data, size_t count) { ShowReceived(data, count); }, this)),
      m_captureInfo(kBinaryCaptureInfo),
      m_scrollbackTens(static_cast<int>(m_screen->Emulator().ScrollbackLimit() / 10))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_screen);
    setFocusProxy(m_screen);
    m_screen->SetSendFunction([this](const uint8_t* bytes, size_t count) {
        SendBytes(bytes, count);
        Notify(kNotifySent);
    });
    connect(m_screen, &TermScreenWidget::bellRang, this, [this] { Notify(kNotifyBell); });
    connect(m_screen, &TermScreenWidget::emulationChangedByHost, this,
            [this](int) { Notify(kNotifyEmulationChanged); });
    connect(m_screen, &TermScreenWidget::selectionChanged, this, [this] { Notify(kNotifySelectionChanged); });
    m_captureFlush.setSingleShot(true);
    m_captureFlush.setInterval(kCaptureFlushMs);
    connect(&m_captureFlush, &QTimer::timeout, this, [this] { m_capture.Flush(); });
    connect(m_screen, &TermScreenWidget::screenSizeChanged, this,
            [this](int rows, int cols) { SetLineWindowSize(rows, cols); });
}

CCommXfrTrm::~CCommXfrTrm() = default;

void CCommXfrTrm::DeliverToTerminal(const uint8_t* data, size_t count)
{
    const size_t shown = m_autoZmodem->Feed(data, count);
    if (shown < count)  // a receive started: the rest is its
        RouteReceived(data + shown, count - shown);
}

void CCommXfrTrm::SetAutoZmodemHandler(AutoZmodemHandler handler) { m_autoZmodem->SetStartHandler(std::move(handler)); }

void CCommXfrTrm::SetAutoZmodemReceive(bool on) { m_autoZmodem->SetEnabled(on); }

bool CCommXfrTrm::GetAutoZmodemReceive() const { return m_autoZmodem->Enabled(); }

void CCommXfrTrm::ShowReceived(const uint8_t* data, size_t count)
{
    if (m_capture.Running()) {
        m_capture.Record(data, count, GetEmulation() == kEmulationVt52);
        m_captureFlush.start();
    }
    m_screen->FeedHostBytes(data, count);
    Notify(kNotifyReceived);
    if (m_carrierWatch.Feed(data, count))
        Notify(kNotifyNoCarrier);
}

void CCommXfrTrm::DisplayText(const std::string& text) { m_screen->DisplayText(text); }

void CCommXfrTrm::ClearTerminal()
{
    m_screen->ClearScreen();
    Notify(kNotifyCleared);
}

void CCommXfrTrm::SetEmulation(int emulation)
{
    if (ulvport::IsValidEmulation(emulation))
        m_screen->SetEmulation(static_cast<Emulation>(emulation));
}

int CCommXfrTrm::GetEmulation() const { return static_cast<int>(m_screen->Emulator().GetEmulation()); }

void CCommXfrTrm::SetColorMode(int mode)
{
    if (ulvport::IsValidColorMode(mode))
        m_screen->SetColorMode(static_cast<TermColorMode>(mode));
}

int CCommXfrTrm::GetColorMode() const { return static_cast<int>(m_screen->ColorMode()); }

void CCommXfrTrm::SetCaptureMode(int mode)
{
    if (mode >= kCaptureStandard && mode <= kCaptureVisible)
        m_captureMode = mode;
}

bool CCommXfrTrm::StartCapture(const std::string& path, bool raw)
{
    using Form = ulvport::SessionCapture::Form;
    return m_capture.Start(path, raw ? Form::Raw : Form::Text);
}

bool CCommXfrTrm::StopCapture() { return m_capture.Stop(); }

int32_t CCommXfrTrm::GetSelectionLength() const { return m_screen->SelectionLength(); }

int32_t CCommXfrTrm::GetSelectedText(char* buffer, int32_t size) const
{
    return m_screen->CopySelectedText(buffer, size);
}

void CCommXfrTrm::SetEmulatorOption(int option, int value)
{
    switch (option) {
    case kOptionScrollback:
        m_scrollbackTens = std::clamp(value, 0, kMaxScrollbackTens);
        m_screen->Emulator().SetScrollbackLimit(static_cast<size_t>(m_scrollbackTens) * 10);
        m_screen->FlushRepaint();
        break;
    case kOptionBackspace:
        if (value == 1 || value == 2)
            m_screen->Emulator().SetBackspaceSendsDelete(value == 2);
        break;
    case kOptionCursor:
        if (value >= 1 && value <= 3)
            m_screen->SetCursorShape(static_cast<TermCursorShape>(value));
        break;
    default:
        break;
    }
}

int CCommXfrTrm::GetEmulatorOption(int option) const
{
    switch (option) {
    case kOptionScrollback: return m_scrollbackTens;
    case kOptionBackspace: return m_screen->Emulator().BackspaceSendsDelete() ? 2 : 1;
    case kOptionCursor: return static_cast<int>(m_screen->CursorShape());
    default: return 0;
    }
}

void CCommXfrTrm::SetTerminalFont(const QFont& font) { m_screen->SetTerminalFont(font); }

QFont CCommXfrTrm::GetTerminalFont() const { return m_screen->TerminalFont(); }

void CCommXfrTrm::TakeKeyboard() { m_screen->setFocus(Qt::MouseFocusReason); }

void CCommXfrTrm::Yield()
{
    if (m_yield)
        m_yield();
    else
        QCoreApplication::processEvents();
}

void CCommXfrTrm::FillModemList(QListWidget* list) const
{
    if (!list)
        return;
    for (const ulvport::ModemType& type : ulvport::ModemTypes()) {
        auto* item = new QListWidgetItem(QString::fromLatin1(type.name), list);
        item->setData(Qt::UserRole, type.id);
    }
}

void CCommXfrTrm::FillModemList(QComboBox* list) const
{
    if (!list)
        return;
    for (const ulvport::ModemType& type : ulvport::ModemTypes())
        list->addItem(QString::fromLatin1(type.name), type.id);
}

void CCommXfrTrm::SetModemType(int id) { m_modemType = ulvport::ModemTypeById(id).id; }

void CCommXfrTrm::AutoAnswer()
{
    const std::string command = ulvport::ModemTypeById(m_modemType).autoAnswerCommand;
    if (!command.empty())
        SendBytes(command);
}

void CCommXfrTrm::OnTransferStateChanged()
{
    CCommXfr::OnTransferStateChanged();
    const bool running = IsTransferRunning();
    if (running != m_transferRunning)
        Notify(running ? kNotifyTransferStarted : kNotifyTransferEnded);
    m_transferRunning = running;
}

void CCommXfrTrm::OnLineOpened()
{
    CCommXfr::OnLineOpened();
    // A program on a pseudo-terminal learns the window's size; a modem or a
    // socket cannot, and its host counts on 80x24.
    const bool tells = LineTellsWindowSize();
    m_screen->SetFollowWindow(tells);
    if (tells)
        SetLineWindowSize(m_screen->Emulator().Rows(), m_screen->Emulator().Cols());
}

void CCommXfrTrm::OnLineGone()
{
    CCommXfr::OnLineGone();
    Notify(kNotifyLineGone);
}

void CCommXfrTrm::OnFarEndGone()
{
    m_carrierWatch.Reset();
    Notify(kNotifyFarEndGone);
}

void CCommXfrTrm::Notify(int code)
{
    if (m_notify)
        m_notify(code);
}

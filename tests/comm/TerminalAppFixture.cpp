#include "TerminalAppFixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QThread>

#include "app/CMainFrame.h"
#include "app/CPagoraApp.h"
#include "app/core/AppState.h"
#include "comm/CMyCommView.h"
#include "framework/FwApplication.h"
#include "framework/FwChildFrame.h"
#include "framework/FwDocTemplate.h"
#include "framework/FwDocument.h"
#include "framework/MessageBox.h"
#include "app/CommInstance.h"
#include "ulvport/TermScreenWidget.h"

void TerminalApp::SetUp()
{
    m_before = std::filesystem::current_path();
    qputenv("ULVANE_HOME", m_home.path().toUtf8());
    TheApp() = AppState{};
    ASSERT_TRUE(QDir().mkpath(HomePath("home")));
    SetMessageBoxResponder([this](const QString& text, MbButtons) {
        m_messages << text;
        return text == "Hang up on exit?" ? IDYES : IDOK;
    });
}

void TerminalApp::TearDown()
{
    if (m_app)
        Stop();
    SetMessageBoxResponder({});
    std::filesystem::current_path(m_before);
    qunsetenv("ULVANE_HOME");
}

void TerminalApp::WritePorts(const std::string& line)
{
    WriteFile(HomePath("home/ports"), QByteArray::fromStdString("com2 " + line + "\n"));
}

void TerminalApp::ListenForTheLine()
{
    ASSERT_TRUE(m_server.listen(QHostAddress::LocalHost, 0));
    WritePorts("tcp:127.0.0.1:" + std::to_string(m_server.serverPort()));
}

QTcpSocket* TerminalApp::AcceptLine()
{
    if (!WaitFor([this] { return m_server.hasPendingConnections(); }))
        return nullptr;
    m_line = m_server.nextPendingConnection();
    return m_line;
}

QByteArray TerminalApp::LineBytes()
{
    if (m_line)
        m_lineBytes += m_line->readAll();
    return m_lineBytes;
}

CMainFrame* TerminalApp::Start()
{
    m_app = std::make_unique<CPagoraApp>();
    EXPECT_TRUE(m_app->InitInstance());
    QCoreApplication::processEvents();
    return m_app->MainWindow();
}

void TerminalApp::StartOnLoopback()
{
    ListenForTheLine();
    ASSERT_NE(Start(), nullptr);
    ASSERT_NE(AcceptLine(), nullptr);
    ActivateTerminal();
}

void TerminalApp::Stop()
{
    QPointer<CMainFrame> frame = m_app->MainWindow();
    if (frame)
        frame->close();
    for (int i = 0; i < 5; ++i)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(frame.isNull()) << "the program went away";
    m_app.reset();
    m_messages.removeAll("Hang up on exit?");
}

FwChildFrame* TerminalApp::TerminalFrame() const
{
    for (FwChildFrame* child : m_app->MainWindow()->Children())
        if (child->View() && child->View()->Document()->Template()->ResourceId() == 4)
            return child;
    return nullptr;
}

CMyCommView* TerminalApp::View() const
{
    FwChildFrame* frame = TerminalFrame();
    return frame ? qobject_cast<CMyCommView*>(frame->View()) : nullptr;
}

ulvport::TermScreenWidget* TerminalApp::Screen() const
{
    return TheComm().findChild<ulvport::TermScreenWidget*>();
}

std::vector<std::string> TerminalApp::ScreenRows() const
{
    std::vector<std::string> rows;
    const auto& emulator = Screen()->Emulator();
    for (int row = 0; row < emulator.Rows(); ++row) {
        std::string text = emulator.RowText(row);
        text.erase(text.find_last_not_of(' ') + 1);
        rows.push_back(text);
    }
    return rows;
}

bool TerminalApp::ScreenShows(const std::string& text) const
{
    for (const std::string& row : ScreenRows())
        if (row.find(text) != std::string::npos)
            return true;
    return false;
}

void TerminalApp::ActivateTerminal()
{
    m_app->MainWindow()->ActivateChild(TerminalFrame());
    QCoreApplication::processEvents();
}

CmdUI TerminalApp::Update(int id) const
{
    CmdUI ui;
    ui.id = id;
    FwApp()->UpdateCommandUI(ui);
    return ui;
}

bool TerminalApp::Send(int id) const
{
    return FwApp()->SendCommand(id);
}

bool TerminalApp::WaitFor(const std::function<bool()>& done, int milliseconds)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > milliseconds)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(2);
    }
    return true;
}

QByteArray TerminalApp::ReadFile(const QString& path) const
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void TerminalApp::WriteFile(const QString& path, const QByteArray& bytes) const
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

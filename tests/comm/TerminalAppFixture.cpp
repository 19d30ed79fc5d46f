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
    before_ = std::filesystem::current_path();
    qputenv("ULVANE_HOME", home_.path().toUtf8());
    TheApp() = AppState{};
    ASSERT_TRUE(QDir().mkpath(HomePath("home")));
    SetMessageBoxResponder([this](const QString& text, MbButtons) {
        messages_ << text;
        return text == "Hang up on exit?" ? IDYES : IDOK;
    });
}

void TerminalApp::TearDown()
{
    if (app_)
        Stop();
    SetMessageBoxResponder({});
    std::filesystem::current_path(before_);
    qunsetenv("ULVANE_HOME");
}

void TerminalApp::WritePorts(const std::string& line)
{
    WriteFile(HomePath("home/ports"), QByteArray::fromStdString("com2 " + line + "\n"));
}

void TerminalApp::ListenForTheLine()
{
    ASSERT_TRUE(server_.listen(QHostAddress::LocalHost, 0));
    WritePorts("tcp:127.0.0.1:" + std::to_string(server_.serverPort()));
}

QTcpSocket* TerminalApp::AcceptLine()
{
    if (!WaitFor([this] { return server_.hasPendingConnections(); }))
        return nullptr;
    line_ = server_.nextPendingConnection();
    return line_;
}

QByteArray TerminalApp::LineBytes()
{
    if (line_)
        lineBytes_ += line_->readAll();
    return lineBytes_;
}

CMainFrame* TerminalApp::Start()
{
    app_ = std::make_unique<CPagoraApp>();
    EXPECT_TRUE(app_->InitInstance());
    QCoreApplication::processEvents();
    return app_->MainWindow();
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
    QPointer<CMainFrame> frame = app_->MainWindow();
    if (frame)
        frame->close();
    for (int i = 0; i < 5; ++i)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(frame.isNull()) << "the program went away";
    app_.reset();
    messages_.removeAll("Hang up on exit?");
}

FwChildFrame* TerminalApp::TerminalFrame() const
{
    for (FwChildFrame* child : app_->MainWindow()->Children())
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
    app_->MainWindow()->ActivateChild(TerminalFrame());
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

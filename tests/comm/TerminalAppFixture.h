#pragma once
// The real program started under the offscreen platform, with a ports file
// that gives COM2 a real line, and helpers to reach the terminal window.

#include <QByteArray>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/CPagoraApp.h"
#include "framework/CommandTarget.h"

class CMainFrame;
class CMyCommView;

class FwChildFrame;
namespace ulvport {
class TermScreenWidget;
}

class TerminalApp : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The line of COM2 in <home>/home/ports ("exec:cat", "tcp:...").
    void WritePorts(const std::string& line);
    // Maps COM2 to a loopback server of the test (started here).
    void ListenForTheLine();
    // After start-up: the program's end of the loopback line.
    QTcpSocket* AcceptLine();
    // What the program sent on the loopback line so far.
    QByteArray LineBytes();

    CMainFrame* Start();
    // Starts with COM2 on the loopback server, takes the line and activates the terminal.
    void StartOnLoopback();
    // Closes the program as the user would and ends the application object.
    void Stop();

    FwChildFrame* TerminalFrame() const;
    CMyCommView* View() const;
    ulvport::TermScreenWidget* Screen() const;
    std::vector<std::string> ScreenRows() const;
    bool ScreenShows(const std::string& text) const;
    void ActivateTerminal();

    CmdUI Update(int id) const;
    bool Send(int id) const;

    // Runs the event loop until `done` holds or ten seconds pass.
    static bool WaitFor(const std::function<bool()>& done, int milliseconds = 10000);

    QString HomePath(const QString& name) const { return m_home.path() + "/" + name; }
    QByteArray ReadFile(const QString& path) const;
    void WriteFile(const QString& path, const QByteArray& bytes) const;

    QTemporaryDir m_home;
    std::filesystem::path m_before;
    std::unique_ptr<CPagoraApp> m_app;
    QStringList m_messages;
    QTcpServer m_server;
    QTcpSocket* m_line = nullptr;
    QByteArray m_lineBytes;
};

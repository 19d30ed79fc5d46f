#pragma once
// The real program under offscreen, on a scratch home whose COM2 is the
// simulated shell account (through a counting, optionally throttled relay),
// with the test web site running. Helpers log in, open addresses, click links
// and wait for the page and its pictures.

#include <QPoint>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/core/AppState.h"
#include "tests/e2e/support/SiteServer.h"

class CPagoraApp;
class CPagoraDoc;
class CPagoraView;
struct HtmlAnchor;

// Records every status text on its way to the main frame.
class StatusRecorder final : public FrameServices {
public:
    explicit StatusRecorder(FrameServices& frame) : m_frame(frame) {}
    void SetStatusText(const std::string& text) override;
    void ShowToolbarLayout(ToolbarLayout layout) override { m_frame.ShowToolbarLayout(layout); }
    void AddAddressTitle(const std::string& title) override { m_frame.AddAddressTitle(title); }
    void RemoveAddressTitle(const std::string& title) override { m_frame.RemoveAddressTitle(title); }
    void ClearAddressList() override { m_frame.ClearAddressList(); }

    std::vector<std::string> texts;
    FrameServices& real() { return m_frame; }

private:
    FrameServices& m_frame;
};

struct LineCounts {
    long up = 0;    // typed towards the host
    long down = 0;  // sent by the host
};

class BrowserOnAccount : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the program; `lineRate` throttles the line (bytes per second, 0: none).
    void Start(const QByteArray& homepage = QByteArray(), int lineRate = 0);
    // Opens COM2 and logs in as the terminal user would.
    void LogIn();
    // The two halves of it: COM2 open with the host at "login: ", then the
    // user name and password typed (what the host answered).
    void OpenLineToLogin();
    std::string AnswerLogin();
    // After a stopped transfer: waits until the shell answers again; the
    // number of times the question was asked.
    int ExpectShellAgain();
    // Starts, logs in and opens the test site's index, with Stop Transfer
    // during the first of its two pictures.
    void OpenTheSiteStoppingAtItsFirstPicture();
    // Starts, logs in and opens the test site's index through ulvagent,
    // with no message on the way.
    void OpenTheSiteIndexThroughUlvagent();

    // Open Remote with `address` typed into the Go to Site dialog.
    void OpenRemote(const std::string& address);
    // Clicks the first link whose href is `href` (or, for a fragment, whose
    // name is), with the given mouse button.
    void ClickLink(const std::string& href, bool right = false);
    QPoint LinkPoint(const std::string& href);
    // The anchors of the page that carry an href, in document order.
    std::vector<HtmlAnchor*> Links() const;
    void ClickAt(const QPoint& point, bool right = false);
    static QPoint InsideOf(const HtmlAnchor& anchor);
    // Runs the event loop until no retrieval is running and the posted image
    // run (if any) has ended.
    void WaitUntilIdle();
    // Waits until `done` or the deadline; false on the deadline.
    template <typename F>
    bool WaitFor(F done, std::chrono::milliseconds deadline = std::chrono::seconds(60));

    CPagoraDoc* Doc() const;
    CPagoraView* View() const;
    std::string Title() const;
    void Paint() const;

    LineCounts Counts() const;
    std::vector<std::string> IndexLines() const;
    std::string SiteUrl(const std::string& path) const { return m_site->Url(path); }
    std::string CacheFile(const std::string& name) const { return TheApp().CacheDir() + "/" + name; }
    // Status texts recorded since the last call.
    std::vector<std::string> TakeStatuses();
    QString HomePath(const QString& name) const { return m_home.path() + "/" + name; }
    std::string AccountDir() const { return (m_home.path() + "/account").toStdString(); }
    std::vector<std::string> MarkerFiles() const;
    // Sends Stop Transfer from the event loop (once) as soon as a retrieval
    // runs and a status text beginning with `status` has been shown, or a
    // host program whose command line names `text` is reading from the
    // network (well past its start, when a Ctrl-C could still miss it).
    void StopWhenStatusShows(const std::string& status);
    void StopWhenHostProgramFetches(const std::string& text);
    void StopWhen(std::function<bool()> condition);

    QTemporaryDir m_home;
    std::filesystem::path m_before;
    std::unique_ptr<SiteServer> m_site;
    std::unique_ptr<CPagoraApp> m_app;
    std::unique_ptr<StatusRecorder> m_statuses;
    QStringList m_messages;
    std::string m_typedAddress;
    std::unique_ptr<QTimer> m_stopper;

    // Into the terminal window, key by key, and Return.
    void TypeLine(const std::string& text);

private:
    std::string ReadFromHostUntil(const std::string& pattern, std::chrono::milliseconds deadline);
};

void PumpEventsFor(std::chrono::milliseconds span);

// A fetch that never ends would hang the test: after the deadline this fails
// the test and asks the running transfer to stop.
class Watchdog {
public:
    explicit Watchdog(std::chrono::seconds deadline = std::chrono::seconds(90));
    ~Watchdog();
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

private:
    class Guard;
    std::unique_ptr<Guard> m_guard;
};

template <typename F>
bool BrowserOnAccount::WaitFor(F done, std::chrono::milliseconds deadline)
{
    const auto end = std::chrono::steady_clock::now() + deadline;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        PumpEventsFor(std::chrono::milliseconds(10));
    }
    return true;
}

/*
 * Runs the program for a test against a scratch home, a simulated account behind COM2 and a local
 * web site. SetUp installs the automatic answers to dialogs, Start writes the port file and
 * creates the program, LogIn opens the line, and OpenRemote or clicks then cause retrievals.
 * Waiting means pumping Qt events until a condition holds; deadlines and stops are timers in the
 * same event loop, so they act while a retrieval runs. Tests and program share TheApp() and
 * TheComm(), and SetUp resets the state of the first.
 */
#include "tests/e2e/app/BrowserHarness.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QTest>
#include <QTimer>
#include <QTimerEvent>

#include <cstdio>
#include <fstream>
#include <algorithm>
#include <thread>

#include "app/CMainFrame.h"
#include "app/CPagoraApp.h"
#include "display/CPagoraView.h"
#include "document/CPagoraDoc.h"
#include "framework/MessageBox.h"
#include "resources/CommandIds.h"
#include "retrieval/OpenRemote.h"
#include "tests/e2e/support/Process.h"
#include "app/CommInstance.h"
#include "ulvport/TermScreenWidget.h"

namespace fs = std::filesystem;

void StatusRecorder::SetStatusText(const std::string& text)
{
    texts.push_back(text);
    m_frame.SetStatusText(text);
}

// Runs at least one round of events even for a span of 0. The short sleep keeps the wait from
// using a whole processor; a slow event handler can make the wait longer than asked.
void PumpEventsFor(std::chrono::milliseconds span)
{
    QElapsedTimer timer;
    timer.start();
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    } while (timer.elapsed() < span.count());
}

// The timer fires only while events are handled, which a retrieval does as it waits. It repeats
// until the guard is destroyed: with 90 seconds it reports at 90, again at 180, and so on.
class Watchdog::Guard : public QObject {
public:
    explicit Guard(std::chrono::seconds deadline) { startTimer(std::chrono::milliseconds(deadline)); }

protected:
    void timerEvent(QTimerEvent*) override
    {
        ADD_FAILURE() << "a retrieval did not end in time; stopping it";
        // Only a request: the running retrieval has to notice the flag and end by itself.
        TheApp().stopRequested = true;
    }
};

Watchdog::Watchdog(std::chrono::seconds deadline) : m_guard(std::make_unique<Guard>(deadline)) {}

// Defined here because Guard is complete only in this file, and unique_ptr needs the whole type to
// delete it. Deleting the guard also ends its timer.
Watchdog::~Watchdog() = default;

void BrowserOnAccount::SetUp()
{
    m_before = fs::current_path();
    // Set before Start creates the program, so that it finds the scratch home and not the user's
    // own.
    qputenv("ULVANE_HOME", m_home.path().toUtf8());
    TheApp() = AppState{};
    // Nobody is there to press a button, so each box is answered at once, with OK where that is
    // the only choice and Yes otherwise, and its text is kept for the test.
    SetMessageBoxResponder([this](const QString& text, MbButtons buttons) {
        m_messages << text;
        return buttons == MbButtons::Ok ? IDOK : IDYES;
    });
    // Reads m_typedAddress when the dialog is asked for, not now, so OpenRemote can set a new
    // address each time.
    GoToSiteAnswer() = [this](const std::string&) { return std::optional<std::string>(m_typedAddress); };
    m_site = std::make_unique<SiteServer>();
}

void BrowserOnAccount::TearDown()
{
    // A test may end before Start has created the program.
    if (m_app && m_app->MainWindow()) {
        // The recorder is taken out before the window closes, so status texts from closing go
        // straight to the real frame.
        InstallFrameServices(&m_statuses->real());
        m_app->MainWindow()->close();
        // Objects marked for later deletion go only when these events are delivered, and deleting
        // one may mark others, hence several rounds.
        for (int i = 0; i < 5; ++i)
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The timer's handler uses m_app, so it goes first.
    m_stopper.reset();
    m_app.reset();
    // Both answers hold a pointer to this fixture and must not outlive it.
    GoToSiteAnswer() = nullptr;
    SetMessageBoxResponder({});
    fs::current_path(m_before);
    qunsetenv("ULVANE_HOME");
    m_site.reset();
}

// Creates the program and its recorder, which the other helpers use, so it comes before them in a
// test.
void BrowserOnAccount::Start(const QByteArray& homepage, int lineRate)
{
    QDir().mkpath(HomePath("home"));
    QDir().mkpath(HomePath("account"));
    const std::string src = SourceDir();
    std::ofstream ports(HomePath("home/ports").toStdString());
    // Makes COM2 a program instead of a device: the relay counts, logs and slows the bytes, and
    // what follows " -- " is the command it runs as the host, here the simulated account.
    ports << "com2 exec:python3 " << src << "/tests/e2e/app/line_relay.py --counts "
          << HomePath("line-counts").toStdString() << " --log " << HomePath("line-log").toStdString()
          << " --rate " << lineRate << " -- python3 " << src
          << "/tests/e2e/host.py --home " << AccountDir() << "\n";
    // Closed now so that the whole line is in the file before InitInstance runs.
    ports.close();
    // Without a homepage argument no file is written.
    if (!homepage.isEmpty()) {
        QFile page(HomePath("home/homepage.htm"));
        ASSERT_TRUE(page.open(QIODevice::WriteOnly));
        page.write(homepage);
    }
    m_app = std::make_unique<CPagoraApp>();
    ASSERT_TRUE(m_app->InitInstance());
    // A fixed size gives the pages the same width in each test, which the places of links depend
    // on.
    m_app->MainWindow()->resize(1024, 700);
    QCoreApplication::processEvents();
    // The recorder wraps the frame, which is there only after InitInstance; status texts from the
    // start itself are not recorded.
    m_statuses = std::make_unique<StatusRecorder>(Frame());
    InstallFrameServices(m_statuses.get());
    // Set after InitInstance so that each test begins with these values, whatever the start left
    // there. A test that wants others changes them after Start.
    AppSettings& settings = TheApp().settings;
    settings.transferDialog = 0;
    settings.hostProgram = HostProgram::lynx;
    settings.loadInlineImages = true;
    settings.useLocalCache = true;
}

// Returns all that came, also when the deadline passes without the pattern, so a caller has to
// search the result itself. Bytes that arrive behind the pattern in the same round are taken as
// well and do not reach the terminal.
std::string BrowserOnAccount::ReadFromHostUntil(const std::string& pattern, std::chrono::milliseconds deadline)
{
    // While the test watches for the host's prompts the bytes come to it,
    // not to the terminal.
    CommObject& comm = TheComm();
    comm.SetTerminalInput(CComm::kInputToProgram);
    std::string seen;
    WaitFor(
        [&] {
            char buffer[512];
            int n = 0;
            while ((n = comm.ReceiveBytes(buffer, sizeof buffer)) > 0)
                seen.append(buffer, static_cast<size_t>(n));
            // Searches everything gathered so far, since a prompt can be split between reads,
            // "Pass" in one and "word: " in the next.
            return seen.find(pattern) != std::string::npos;
        },
        deadline);
    comm.SetTerminalInput(CComm::kInputNormal);
    return seen;
}

void BrowserOnAccount::TypeLine(const std::string& text)
{
    // Into the terminal window, key by key, as the user types.
    QWidget* screen = &TheComm().Screen();
    QTest::keyClicks(screen, QString::fromStdString(text));
    QTest::keyClick(screen, Qt::Key_Return);
}

void BrowserOnAccount::OpenLineToLogin()
{
    CommObject& comm = TheComm();
    // The number has to match the "com2" line that Start wrote.
    comm.SetPortNumber(2);
    ASSERT_NE(comm.SetPortOpen(1), 0) << "COM2 did not open";
    ASSERT_NE(ReadFromHostUntil("login: ", std::chrono::seconds(20)).find("login: "), std::string::npos);
}

// Joins what came before and after the password, so that LogIn can look for both prompts in one
// text. It does not fail by itself: if the first prompt stays away, the password is typed after 20
// seconds all the same.
std::string BrowserOnAccount::AnswerLogin()
{
    const std::chrono::seconds deadline(20);
    TypeLine("guest");
    std::string seen = ReadFromHostUntil("Password: ", deadline);
    TypeLine("ulvane");
    return seen + ReadFromHostUntil("$ ", deadline);
}

void BrowserOnAccount::LogIn()
{
    ASSERT_NO_FATAL_FAILURE(OpenLineToLogin());
    const std::string answer = AnswerLogin();
    ASSERT_NE(answer.find("Password: "), std::string::npos) << answer;
    ASSERT_NE(answer.find("$ "), std::string::npos) << answer;
}

int BrowserOnAccount::ExpectShellAgain()
{
    // A program that leaves late flushes its terminal and may swallow a line
    // typed meanwhile, so the question is asked again.
    std::string seen;
    for (int attempt = 0; attempt < 5; ++attempt) {
        TypeLine("echo READY-$((40+2))");
        // The text is gathered over all attempts, so a late answer to an earlier question counts
        // too. The result is the number of questions asked, 1 to 5, or 0 with a failure after five
        // waits of 3 seconds.
        seen += ReadFromHostUntil("READY-42", std::chrono::seconds(3));
        if (seen.find("READY-42") != std::string::npos)
            return attempt + 1;
    }
    std::string shown;
    // Control bytes would garble the report, so they are written as numbers: CAN shows as <24>.
    for (const unsigned char c : seen)
        shown += c >= 0x20 && c < 0x7F ? std::string(1, static_cast<char>(c)) : "<" + std::to_string(c) + ">";
    std::string screen;
    const auto& emulator = TheComm().Screen().Emulator();
    for (int row = 0; row < emulator.Rows(); ++row)
        screen += emulator.RowText(row) + "\n";
    ADD_FAILURE() << "the shell did not answer after the stop; the line brought: " << shown
                  << "\ntransfer running: " << TheComm().IsTransferRunning() << ", the terminal shows:\n" << screen;
    return 0;
}

void BrowserOnAccount::OpenTheSiteStoppingAtItsFirstPicture()
{
    Start();
    ASSERT_NO_FATAL_FAILURE(LogIn());
    // Has to be ready before the address is opened, because the pictures may already be loading
    // before OpenRemote returns. The text is compared as it stands, with its two spaces before the
    // 2.
    StopWhenStatusShows("Downloading 1 of  2 images ... ");
    OpenRemote(SiteUrl("/index.htm"));
    WaitUntilIdle();
    ASSERT_EQ(Title(), "Ulvane Test Site");
}

void BrowserOnAccount::OpenTheSiteIndexThroughUlvagent()
{
    Start();
    ASSERT_NO_FATAL_FAILURE(LogIn());
    // Start chooses lynx, so the change comes after it.
    TheApp().settings.hostProgram = HostProgram::ulvagent;
    OpenRemote(SiteUrl("/index.htm"));
    WaitUntilIdle();
    ASSERT_TRUE(m_messages.isEmpty()) << m_messages.join("|").toStdString();
}

void BrowserOnAccount::OpenRemote(const std::string& address)
{
    // Set first, because the command asks for the address while it runs.
    m_typedAddress = address;
    Watchdog watchdog;
    ASSERT_TRUE(m_app->SendCommand(Cmd::OpenRemote));
}

CPagoraDoc* BrowserOnAccount::Doc() const { return TheApp().currentDocument; }

CPagoraView* BrowserOnAccount::View() const
{
    CPagoraDoc* doc = Doc();
    return doc ? dynamic_cast<CPagoraView*>(doc->FirstView()) : nullptr;
}

std::string BrowserOnAccount::Title() const { return Doc() ? Doc()->Page().m_title : std::string(); }

// Paints at once instead of queueing it, so LinkPoint can read the anchors' boxes directly
// afterwards.
void BrowserOnAccount::Paint() const
{
    if (CPagoraView* view = View())
        view->Canvas()->repaint();
}

QPoint BrowserOnAccount::LinkPoint(const std::string& href)
{
    Paint();
    CPagoraDoc* doc = Doc();
    if (!doc)
        return {-1, -1};
    for (HtmlAnchor* a = doc->Page().m_firstAnchor; a; a = a->next) {
        // "#top" finds an anchor that has a name and no href, and the stored name is compared with
        // its "#"; a link pointing to "#top" is passed over. `href` must not be empty, since its
        // first character is read.
        const bool match = href.front() == '#' ? (!a->href && a->name && a->name.str() == href)
                                               : (a->href && a->href.str() == href);
        if (match)
            return InsideOf(*a);
    }
    return {-1, -1};
}

QPoint BrowserOnAccount::InsideOf(const HtmlAnchor& anchor)
{
    // Near its left end, half way down: a box's edges touch the lines around it.
    const int width = static_cast<int>(anchor.right - anchor.left);
    // With left 100 and right 200 the point is at 104, with right 103 at 101; a box without width
    // gives its left edge. Top 20 and bottom 36 give 28.
    return {static_cast<int>(anchor.left) + std::min(4, std::max(0, width / 2)),
            static_cast<int>((anchor.top + anchor.bottom) / 2)};
}

std::vector<HtmlAnchor*> BrowserOnAccount::Links() const
{
    std::vector<HtmlAnchor*> links;
    if (CPagoraDoc* doc = Doc())
        for (HtmlAnchor* a = doc->Page().m_firstAnchor; a; a = a->next)
            if (a->href)
                links.push_back(a);
    return links;
}

// The click is handled before this returns, including a retrieval it starts, hence the deadline
// around it.
void BrowserOnAccount::ClickAt(const QPoint& point, bool right)
{
    Watchdog watchdog;
    QTest::mouseClick(View()->Canvas(), right ? Qt::RightButton : Qt::LeftButton, {}, point);
}

void BrowserOnAccount::ClickLink(const std::string& href, bool right)
{
    const QPoint point = LinkPoint(href);
    ASSERT_GE(point.x(), 0) << "no link " << href;
    ClickAt(point, right);
}

void BrowserOnAccount::WaitUntilIdle()
{
    // The image run is posted by the page after it opens: let it start, then end.
    Watchdog watchdog;
    // Two rounds: the first lets the page finish, the second gives the posted image run time to
    // begin and waits for that as well. With one round, the moment between the two would look
    // idle.
    PumpEventsFor(std::chrono::milliseconds(30));
    ASSERT_TRUE(WaitFor([] { return !TheApp().busy; }, std::chrono::seconds(120)));
    PumpEventsFor(std::chrono::milliseconds(30));
    ASSERT_TRUE(WaitFor([] { return !TheApp().busy; }, std::chrono::seconds(120)));
}

LineCounts BrowserOnAccount::Counts() const
{
    // The relay's file holds a label and a number twice. If it cannot be opened, both counts stay
    // 0.
    LineCounts counts;
    std::ifstream in(HomePath("line-counts").toStdString());
    std::string label;
    in >> label >> counts.up >> label >> counts.down;
    return counts;
}

std::vector<std::string> BrowserOnAccount::IndexLines() const
{
    std::vector<std::string> lines;
    std::ifstream in(CacheFile("index"));
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::vector<std::string> BrowserOnAccount::TakeStatuses()
{
    std::vector<std::string> taken;
    // The swap leaves the recorder empty, so StopWhenStatusShows no longer sees the texts taken
    // here.
    taken.swap(m_statuses->texts);
    return taken;
}

// Looks every 10 milliseconds from the event loop. A second call replaces the first, so one
// condition is waited for at a time.
void BrowserOnAccount::StopWhen(std::function<bool()> condition)
{
    m_stopper = std::make_unique<QTimer>();
    QObject::connect(m_stopper.get(), &QTimer::timeout, [this, condition] {
        // The condition is tried only during a retrieval, which also avoids searching all
        // processes when nothing runs.
        if (TheApp().busy && condition()) {
            // Stopped before the command is sent, so the stop goes out once even if handling it
            // runs the event loop again.
            m_stopper->stop();
            m_app->SendCommand(Cmd::StopTransfer);
        }
    });
    m_stopper->start(10);
}

void BrowserOnAccount::StopWhenStatusShows(const std::string& status)
{
    StopWhen([this, status] {
        // Looks at all texts recorded since they were last taken, not just the newest, so one that
        // was soon replaced is still found.
        return std::any_of(m_statuses->texts.begin(), m_statuses->texts.end(),
                           [&](const std::string& text) { return text.rfind(status, 0) == 0; });
    });
}

namespace {

// The command line of a process; empty once it has gone (a process that
// leaves while its file is read makes the read fail with ESRCH, which a
// stream would throw for).
std::string CommandLineOf(const fs::path& proc)
{
    std::string cmdline;
    if (std::FILE* in = std::fopen((proc / "cmdline").c_str(), "rb")) {
        char buffer[4096];
        size_t n = 0;
        // The arguments in this file are separated by zero bytes. Appending by length keeps them
        // all, where treating the buffer as a C string would end at the first.
        while ((n = std::fread(buffer, 1, sizeof buffer, in)) > 0)
            cmdline.append(buffer, n);
        std::fclose(in);
    }
    return cmdline;
}

// A process whose command line holds `text` and which has a socket open.
bool ProgramWithSocket(const std::string& text)
{
    std::error_code error;
    for (const auto& proc : fs::directory_iterator("/proc", error)) {
        const std::string cmdline = CommandLineOf(proc.path());
        // The name must stand at the very start, so a shell or a python process that merely has
        // the address among its arguments does not count.
        if (cmdline.find(text) == std::string::npos || cmdline.rfind("lynx", 0) != 0)
            continue;
        // The descriptors of a process that has ended or belongs to another user cannot be listed;
        // the loop then has nothing to go through.
        std::error_code fdError;
        for (const auto& fd : fs::directory_iterator(proc.path() / "fd", fdError))
            if (fs::read_symlink(fd.path(), fdError).string().rfind("socket:", 0) == 0)
                return true;
    }
    return false;
}

} // namespace

void BrowserOnAccount::StopWhenHostProgramFetches(const std::string& text)
{
    StopWhen([text] { return ProgramWithSocket(text); });
}

// Searches the account with all its subdirectories, but only the top level of /tmp. The error code
// keeps a directory that cannot be read from throwing when the search begins.
std::vector<std::string> BrowserOnAccount::MarkerFiles() const
{
    std::vector<std::string> found;
    std::error_code error;
    // The host's side: the account and the shared temporary directory (the
    // cache may hold files named after such addresses; they are only names).
    for (auto it = fs::recursive_directory_iterator(AccountDir(), error);
         it != fs::recursive_directory_iterator(); it.increment(error))
        if (it->path().filename().string().find("MARKER") != std::string::npos)
            found.push_back(it->path().string());
    for (const auto& entry : fs::directory_iterator("/tmp", error))
        if (entry.path().filename().string().find("MARKER") != std::string::npos)
            found.push_back(entry.path().string());
    return found;
}

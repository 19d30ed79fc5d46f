/*
 * Checks how documents, child windows, menus, commands, message boxes and timers behave when
 * driven through the framework's own calls. Most tests start from a Harness, which joins an
 * application, a main frame and one document template, and then open documents through that
 * template. Results are compared as window titles, menu texts or lists of the handlers that ran.
 * Where an outcome depends on queued events or deferred deletion, the test delivers those itself
 * before it looks.
 */
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "framework/CommandIds.h"
#include "framework/FwApplication.h"
#include "framework/FwChildFrame.h"
#include "framework/FwDocTemplate.h"
#include "framework/FwDocument.h"
#include "framework/FwMdiFrame.h"
#include "framework/FwView.h"
#include "framework/MessageBox.h"
#include "framework/WindowTimers.h"

namespace {

// Keeps the loaded bytes unchanged, so a test can tell that the right file was read and read
// whole.
struct TestDoc : FwDocument {
    QByteArray content;
    bool SerializeLoad(QIODevice& in) override
    {
        content = in.readAll();
        return true;
    }
};

// The smallest working application: one shown main frame and one template whose factories make
// plain views and TestDoc documents. `tmpl` only points at the template, which is handed over to
// `app`.
struct Harness {
    FwApplication app;
    FwMdiFrame* frame = new FwMdiFrame("TEST");
    FwDocTemplate* tmpl;
    Harness()
    {
        app.SetMainFrame(frame);
        auto t = std::make_unique<FwDocTemplate>(
            3, "\nDoc\nTest Document\n",
            FwDocTemplate::Factories{[] { return new TestDoc; }, [] { return new FwChildFrame; },
                                     [] { return new FwView; }});
        // Fetched before the move, which leaves `t` empty.
        tmpl = t.get();
        app.AddDocTemplate(std::move(t));
        frame->resize(640, 480);
        frame->show();
    }
    ~Harness()
    {
        // Documents are closed while the main frame that holds their windows still exists. `app`
        // is a member, so it outlives this body and is still there while the frame is deleted.
        app.CloseAllDocuments();
        delete frame;
    }
};

QString WriteFile(const QTemporaryDir& dir, const QString& name, const QByteArray& content)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(content);
    return path;
}

} // namespace

TEST(Framework, OpeningAnOpenPathReturnsTheOpenDocument)
{
    Harness h;
    QTemporaryDir dir;
    const QString path = WriteFile(dir, "a.htm", "hello");
    FwDocument* first = h.tmpl->OpenDocumentFile(path);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(static_cast<TestDoc*>(first)->content, "hello");
    EXPECT_EQ(first->Title(), "a.htm");
    // The same file spelled with "/./" must find the open document, so comparing the path strings
    // as given would not be enough.
    EXPECT_EQ(h.tmpl->OpenDocumentFile(dir.path() + "/./a.htm"), first);
    EXPECT_EQ(h.tmpl->Documents().size(), 1u);
    EXPECT_EQ(h.frame->windowTitle(), "TEST - a.htm");
}

TEST(Framework, AMaximisedChildShowsItsTitleInBracketsOnce)
{
    Harness h;
    h.frame->menuBar()->addMenu("&File");  // the MDI area puts the maximised child's buttons there
    QTemporaryDir dir;
    FwDocument* doc = h.tmpl->OpenDocumentFile(WriteFile(dir, "a.htm", "hello"));
    ASSERT_NE(doc, nullptr);
    QMdiSubWindow* child = h.frame->findChild<QMdiSubWindow*>();
    ASSERT_NE(child, nullptr);
    child->showMaximized();
    // Queued events are delivered first, so that the title is read after the change of window
    // state has settled.
    QCoreApplication::processEvents();
    EXPECT_EQ(h.frame->windowTitle(), "TEST - [a.htm]");
    child->showNormal();
    QCoreApplication::processEvents();
    EXPECT_EQ(h.frame->windowTitle(), "TEST - a.htm");
}

// Only a regular file is read: a device may never end, a pipe may never
// answer, a directory holds no document.
TEST(Framework, WhatIsNotARegularFileOpensNothing)
{
    Harness h;
    QTemporaryDir dir;
    const QString fifo = dir.filePath("pipe.htm");
    ASSERT_EQ(::mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    const QString zero = dir.filePath("zero.htm");
    ASSERT_TRUE(QFile::link("/dev/zero", zero));
    QDir(dir.path()).mkdir("folder.htm");
    // A directory, a device by its own path, the same device behind a link named like a document,
    // and a pipe. Nobody writes to the pipe, so an ordinary blocking open would hang the test, and
    // reading /dev/zero would never reach an end.
    for (const QString& path : {dir.filePath("folder.htm"), QString("/dev/zero"), zero, fifo})
        EXPECT_EQ(h.tmpl->OpenDocumentFile(path), nullptr) << path.toStdString();
    EXPECT_TRUE(h.tmpl->Documents().empty());
    // A link to a regular file is read as that file.
    ASSERT_TRUE(QFile::link(WriteFile(dir, "a.htm", "hello"), dir.filePath("b.htm")));
    FwDocument* linked = h.tmpl->OpenDocumentFile(dir.filePath("b.htm"));
    ASSERT_NE(linked, nullptr);
    EXPECT_EQ(static_cast<TestDoc*>(linked)->content, "hello");
}

namespace {

// The Window menu's list of child windows, as it reads when the menu opens:
// the texts after the last separator, the checked one marked with a star.
std::vector<std::string> WindowList(QMenu* menu)
{
    // popup() emits aboutToShow, the moment at which a menu can be brought up to date; hiding it
    // at once leaves the entries in place to be read.
    menu->popup(QPoint(0, 0));
    menu->hide();
    std::vector<std::string> texts;
    for (QAction* action : menu->actions()) {
        // Starting again at each separator keeps just the last group: Cascade, Tile, a separator
        // and two windows give two texts.
        if (action->isSeparator())
            texts.clear();
        else
            texts.push_back(action->text().toStdString() + (action->isChecked() ? " *" : ""));
    }
    return texts;
}

// Compares the whole text, "&" marks included, and returns null when nothing matches, so callers
// check before they trigger.
QAction* WindowListItem(QMenu* menu, const QString& text)
{
    for (QAction* action : menu->actions())
        if (action->text() == text)
            return action;
    return nullptr;
}

} // namespace

TEST(Framework, TheWindowMenuListsTheChildWindowsAndActivatesTheOneChosen)
{
    Harness h;
    QMenu* window = nullptr;
    // The lambda stores the menu it builds in `window`, which stays null until the frame runs it;
    // that is why the pointer is checked after the documents are opened. The 3 is the number
    // Harness gave its template.
    h.frame->RegisterMenu(3, [&window](QMenuBar* bar) {
        bar->addMenu("&File")->addAction(FwApp()->CommandAction(FwCmd::AppExit, "E&xit", bar));
        window = bar->addMenu("&Window");
        window->addAction(FwApp()->CommandAction(FwCmd::WindowCascade, "&Cascade", window));
        window->addAction(FwApp()->CommandAction(FwCmd::WindowTileHorz, "&Tile", window));
    });
    QTemporaryDir dir;
    FwDocument* a = h.tmpl->OpenDocumentFile(WriteFile(dir, "a.htm", "a"));
    FwDocument* b = h.tmpl->OpenDocumentFile(WriteFile(dir, "b & c.htm", "b"));
    ASSERT_TRUE(a && b);
    ASSERT_NE(window, nullptr);
    FwChildFrame* frameA = a->FirstView()->ParentFrame();
    frameA->showMinimized();
    h.frame->ActivateChild(b->FirstView()->ParentFrame());
    // A single "&" marks the shortcut digit, while one in a title is doubled so that the menu
    // shows it: "b & c.htm" as the second window reads "&2 b && c.htm".
    EXPECT_EQ(WindowList(window), (std::vector<std::string>{"&1 a.htm", "&2 b && c.htm *"}));

    // Choosing the minimised one brings it back and makes it the active child.
    QAction* first = WindowListItem(window, "&1 a.htm");
    ASSERT_NE(first, nullptr);
    first->trigger();
    EXPECT_EQ(h.frame->ActiveChild(), frameA);
    EXPECT_FALSE(frameA->isMinimized());
    EXPECT_EQ(WindowList(window), (std::vector<std::string>{"&1 a.htm *", "&2 b && c.htm"}));

    // A closed window leaves the list, and the rest are numbered again.
    a->OnCloseDocument();
    // Carries out pending deleteLater calls, which a plain processEvents() may leave waiting.
    // There are several passes because destroying one object can schedule another.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(WindowList(window), (std::vector<std::string>{"&1 b && c.htm *"}));
    // The commands above the list are still there.
    EXPECT_NE(WindowListItem(window, "&Cascade"), nullptr);
    EXPECT_NE(WindowListItem(window, "&Tile"), nullptr);
}

TEST(Framework, MissingFileOpensNothingAndUntitledDocumentsAreNumbered)
{
    Harness h;
    EXPECT_EQ(h.tmpl->OpenDocumentFile("/nonexistent/zzz.htm"), nullptr);
    EXPECT_TRUE(h.tmpl->Documents().empty());
    // An empty path asks for a new document instead of a load. Its title is "Doc" from the
    // template's string plus a number, and the failed open above has not used up number 1.
    FwDocument* untitled = h.tmpl->OpenDocumentFile(QString());
    ASSERT_NE(untitled, nullptr);
    EXPECT_EQ(untitled->Title(), "Doc1");
}

TEST(Framework, CommandsRouteFromTheActiveViewToTheApplication)
{
    Harness h;
    QTemporaryDir dir;
    FwDocument* doc = h.tmpl->OpenDocumentFile(WriteFile(dir, "b.htm", "x"));
    ASSERT_NE(doc, nullptr);
    std::vector<std::string> calls;
    // Command 100 is handled by both frame and application, 101 by both document and application,
    // and 102 by the view alone. One entry for each in `calls` shows that the handler nearest the
    // view wins and that the others do not run as well. Nobody handles 103, so sending it returns
    // false.
    h.app.OnCommand(100, [&] { calls.push_back("app"); });
    h.frame->OnCommand(100, [&] { calls.push_back("frame"); });
    doc->OnCommand(101, [&] { calls.push_back("doc"); });
    h.app.OnCommand(101, [&] { calls.push_back("app101"); });
    doc->FirstView()->OnCommand(102, [&] { calls.push_back("view"); });

    EXPECT_TRUE(h.app.SendCommand(100));
    EXPECT_TRUE(h.app.SendCommand(101));
    EXPECT_TRUE(h.app.SendCommand(102));
    EXPECT_FALSE(h.app.SendCommand(103));
    EXPECT_EQ(calls, (std::vector<std::string>{"frame", "doc", "view"}));

    CmdUI unhandled{103};
    h.app.UpdateCommandUI(unhandled);
    EXPECT_FALSE(unhandled.enabled) << "an item without a handler is disabled";
    CmdUI handled{102};
    h.app.UpdateCommandUI(handled);
    EXPECT_TRUE(handled.enabled);
    // The two handlers disagree on purpose. Had the application's run at all, the item would end
    // up disabled, because the view's handler never touches `enabled`; an enabled, unchecked item
    // therefore shows that only the view's ran.
    h.app.OnUpdate(102, [](CmdUI& ui) { ui.Enable(false); ui.SetCheck(true); });
    doc->FirstView()->OnUpdate(102, [](CmdUI& ui) { ui.SetCheck(false); });
    CmdUI first{102};
    h.app.UpdateCommandUI(first);
    EXPECT_TRUE(first.enabled) << "the view's update handler comes first";
    EXPECT_FALSE(first.checked);
}

TEST(Framework, PostedCommandsRunFromTheEventLoop)
{
    Harness h;
    int runs = 0;
    h.app.OnCommand(200, [&] { ++runs; });
    h.app.PostCommand(200);
    // Posting must only queue the command: the handler may not run before events are processed.
    EXPECT_EQ(runs, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(runs, 1);
}

TEST(Framework, ViewMayRefuseTheUsersClose)
{
    // Refuses each request to close its frame, which Harness's plain FwView would not show, so
    // this test builds its own application.
    struct StubbornView : FwView {
        bool CanCloseFrame() override { return false; }
    };
    FwApplication app;
    auto* frame = new FwMdiFrame("T");
    app.SetMainFrame(frame);
    auto tmpl = std::make_unique<FwDocTemplate>(
        4, "\nT\n", FwDocTemplate::Factories{[] { return new TestDoc; }, [] { return new FwChildFrame; },
                                              [] { return new StubbornView; }});
    FwDocTemplate* t = tmpl.get();
    app.AddDocTemplate(std::move(tmpl));
    FwDocument* doc = t->OpenDocumentFile(QString());
    ASSERT_NE(doc, nullptr);
    // Takes the route of a user's close, which asks the view; the document has to survive it.
    // CloseAllDocuments below must succeed in spite of the same refusal.
    doc->FirstView()->ParentFrame()->close();
    QCoreApplication::processEvents();
    EXPECT_EQ(t->Documents().size(), 1u);
    app.CloseAllDocuments();
    EXPECT_TRUE(t->Documents().empty());
    // Events left over from closing are handled while the main frame still exists.
    QCoreApplication::processEvents();
    delete frame;
}

TEST(Framework, MessageBoxResponderAnswersInPlaceOfTheBox)
{
    QStringList seen;
    SetMessageBoxResponder([&](const QString& text, MbButtons) {
        seen << text;
        return IDNO;
    });
    EXPECT_EQ(FwMessageBox("Hang up on exit?", MbButtons::YesNoCancel), IDNO);
    // The responder holds a reference to the local `seen`, so it is taken out before the test
    // returns; otherwise a later message box would call into a dead variable.
    SetMessageBoxResponder({});
    EXPECT_EQ(seen, QStringList{"Hang up on exit?"});
}

TEST(Framework, WindowTimersFireByIdAndStop)
{
    std::vector<int> fired;
    WindowTimers timers([&](int id) { fired.push_back(id); });
    timers.SetTimer(3, 1);
    EXPECT_TRUE(timers.IsRunning(3));
    EXPECT_EQ(timers.Period(3), 1);
    // The timer can fire only while events are processed, so the loop turns them until the first
    // call arrives. It may have fired more than once by then, hence the look at the first entry
    // and not at the count.
    while (fired.empty())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    EXPECT_EQ(fired.front(), 3);
    timers.KillTimer(3);
    EXPECT_FALSE(timers.IsRunning(3));
}

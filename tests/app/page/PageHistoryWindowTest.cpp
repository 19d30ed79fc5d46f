// The history commands on the real page window: the walk of the example,
// the full log's eviction and index compensation, scroll positions brought
// back, the address list, and the enabling rules.
#include <QComboBox>
#include <QFile>
#include <QInputDialog>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QCoreApplication>

#include "PageWindowHarness.h"
#include "app/CMainFrame.h"
#include "app/CPagoraApp.h"
#include "framework/FwChildFrame.h"
#include "framework/FwDocTemplate.h"
#include "app/HistoryCommands.h"
#include "app/core/AppState.h"
#include "display/CPagoraView.h"
#include "display/view/ViewCommandIds.h"
#include "document/CPagoraDoc.h"
#include "framework/FwApplication.h"
#include "resources/CommandIds.h"

namespace {

QByteArray TitledPage(const QString& title, int lines = 3)
{
    QByteArray html = "<html><head><title>" + title.toUtf8() + "</title></head><body><h1>" + title.toUtf8() + "</h1>";
    for (int i = 0; i < lines; ++i)
        html += "Line " + QByteArray::number(i) + " of the page " + title.toUtf8() + "<br>\n";
    return html + "</body></html>";
}

bool Enabled(int id)
{
    CmdUI ui;
    ui.id = id;
    FwApp()->UpdateCommandUI(ui);
    return ui.enabled;
}

void Settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

TEST_F(PageWindowTest, TheHistoryExampleWalksBackThroughEveryPageShown)
{
    Start(TitledPage("Home"));
    const QString a = WritePage("pages/a.htm", TitledPage("A"));
    const QString b = WritePage("pages/b.htm", TitledPage("B"));
    const QString c = WritePage("pages/c.htm", TitledPage("C"));
    const QString d = WritePage("pages/d.htm", TitledPage("D"));
    // Right after start-up only the homepage is recorded.
    EXPECT_FALSE(Enabled(Cmd::HomePage));
    EXPECT_FALSE(Enabled(Cmd::Previous));
    EXPECT_FALSE(Enabled(Cmd::Next));

    ASSERT_TRUE(OpenLocalFile(a));
    ASSERT_TRUE(OpenLocalFile(b));
    ASSERT_TRUE(OpenLocalFile(c));
    PageHistory& history = TheApp().history;
    EXPECT_EQ(history.count(), 4);
    EXPECT_TRUE(Enabled(Cmd::Previous));
    EXPECT_FALSE(Enabled(Cmd::Next));

    FwApp()->SendCommand(Cmd::Previous);
    Settle();
    EXPECT_EQ(CurrentPath(), b.toStdString());
    EXPECT_EQ(history.current(), 2);
    EXPECT_EQ(history.top(), 3);
    EXPECT_TRUE(Enabled(Cmd::Next));
    FwApp()->SendCommand(Cmd::Previous);
    Settle();
    EXPECT_EQ(CurrentPath(), a.toStdString());
    EXPECT_EQ(history.current(), 1);

    ASSERT_TRUE(OpenLocalFile(d));
    EXPECT_EQ(history.current(), history.count() - 1);
    EXPECT_FALSE(Enabled(Cmd::Next));
    std::vector<std::string> walked;
    for (int i = 0; i < 5; ++i) {
        FwApp()->SendCommand(Cmd::Previous);
        Settle();
        walked.push_back(std::filesystem::path(CurrentPath()).filename().string());
    }
    EXPECT_EQ(walked, (std::vector<std::string>{"a.htm", "b.htm", "c.htm", "b.htm", "a.htm"}));

    FwApp()->SendCommand(Cmd::Next);
    Settle();
    EXPECT_EQ(std::filesystem::path(CurrentPath()).filename(), "b.htm");
    FwApp()->SendCommand(Cmd::HomePage);
    Settle();
    EXPECT_EQ(std::filesystem::path(CurrentPath()).filename(), "homepage.htm");
    EXPECT_EQ(history.current(), 0);
    // One page window at a time.
    EXPECT_EQ(m_app->TemplateAt(0)->Documents().size(), 1u);
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join("|").toStdString();
}

TEST_F(PageWindowTest, AFullHistoryDropsSlotOneAndPreviousLandsWhereThePageNowLies)
{
    Start(TitledPage("Home"));
    for (int i = 1; i <= 31; ++i)
        ASSERT_TRUE(OpenLocalFile(WritePage(QString("pages/p%1.htm").arg(i), TitledPage(QString("P%1").arg(i)))));
    PageHistory& history = TheApp().history;
    ASSERT_EQ(history.count(), 32);
    QComboBox* list = m_app->MainWindow()->AddressList();
    EXPECT_NE(list->findText("P1"), -1);

    ASSERT_TRUE(OpenLocalFile(WritePage("pages/p32.htm", TitledPage("P32"))));
    EXPECT_EQ(history.count(), 32);
    EXPECT_EQ(history.entry(0).title, "Home") << "slot 0 is never evicted";
    EXPECT_EQ(history.entry(1).title, "P2");
    EXPECT_EQ(history.entry(31).title, "P32");
    EXPECT_EQ(list->findText("P1"), -1) << "the dropped title leaves the list";

    FwApp()->SendCommand(Cmd::Previous);
    Settle();
    EXPECT_EQ(Doc()->Page().m_title, "P31");
    EXPECT_EQ(history.current(), 29);
    EXPECT_EQ(history.entry(29).title, "P31");
}

TEST_F(PageWindowTest, PreviousBringsAPageBackAtItsScrollPositionAndSamePathsShareIt)
{
    Start(TitledPage("Home"));
    const QString longPage = WritePage("pages/long.htm", TitledPage("Long", 300));
    ASSERT_TRUE(OpenLocalFile(longPage));
    CPagoraView* view = View();
    ASSERT_NE(view, nullptr);
    ASSERT_GT(view->Layout().m_vScrollRange, 1000);
    for (int i = 0; i < 40; ++i)
        view->OnVScroll(ScrollCode::LineDown);
    const int barPos = view->VerticalBar()->value();
    EXPECT_GT(barPos, 0);
    EXPECT_EQ(TheApp().history.CurrentEntry()->scrollPos, barPos);

    ASSERT_TRUE(OpenLocalFile(WritePage("pages/short.htm", TitledPage("Short"))));
    FwApp()->SendCommand(Cmd::Previous);
    Settle();
    view = View();
    ASSERT_EQ(CurrentPath(), longPage.toStdString());
    EXPECT_EQ(view->VerticalBar()->value(), barPos);
    EXPECT_EQ(view->Layout().m_vScrollPos, view->Layout().m_vScrollRange * barPos / 100);
    EXPECT_FALSE(view->Pending().vSet);

    // The long page now lies in two slots; scrolling one moves both.
    view->OnVScroll(ScrollCode::Top);
    PageHistory& history = TheApp().history;
    for (int slot = 0; slot < history.count(); ++slot) {
        if (history.entry(slot).path == longPage.toStdString()) {
            EXPECT_EQ(history.entry(slot).scrollPos, 0) << slot;
        }
    }
}

TEST_F(PageWindowTest, TheAddressListOpensThePageOfTheTitlePicked)
{
    CMainFrame* frame = Start(TitledPage("Home"));
    ASSERT_TRUE(OpenLocalFile(WritePage("pages/a.htm", TitledPage("A"))));
    ASSERT_TRUE(OpenLocalFile(WritePage("pages/b.htm", TitledPage("B"))));
    QComboBox* list = frame->AddressList();
    ASSERT_EQ(list->currentText(), "B");

    const int home = list->findText("Home");
    ASSERT_GE(home, 0);
    list->setCurrentIndex(home);
    emit list->activated(home);
    Settle();
    EXPECT_EQ(Doc()->Page().m_title, "Home");
    EXPECT_EQ(TheApp().history.count(), 4) << "the open records the page again";
    EXPECT_FALSE(Enabled(Cmd::Next)) << "the new end of the log is current";

    // Picking the entry already selected does nothing.
    const int before = TheApp().history.count();
    emit list->activated(list->currentIndex());
    Settle();
    EXPECT_EQ(TheApp().history.count(), before);
}

TEST_F(PageWindowTest, AMissingEntryFileLeavesThePageAndTheIndexes)
{
    Start(TitledPage("Home"));
    const QString a = WritePage("pages/a.htm", TitledPage("A"));
    ASSERT_TRUE(OpenLocalFile(a));
    ASSERT_TRUE(OpenLocalFile(WritePage("pages/b.htm", TitledPage("B"))));
    QFile::remove(a);
    const std::string address = TheApp().currentAddress;
    FwApp()->SendCommand(Cmd::Previous);
    Settle();
    EXPECT_EQ(std::filesystem::path(CurrentPath()).filename(), "b.htm");
    EXPECT_EQ(TheApp().history.current(), 2);
    EXPECT_EQ(TheApp().currentAddress, address);
}

TEST_F(PageWindowTest, BusyDisablesTheRetrievalCommandsAndEnablesStopTransfer)
{
    Start(TitledPage("Home"));
    EXPECT_TRUE(Enabled(FwCmd::FileOpen));
    EXPECT_TRUE(Enabled(Cmd::Reload));
    EXPECT_FALSE(Enabled(Cmd::StopTransfer));
    TheApp().busy = true;
    for (int id : {FwCmd::FileOpen, Cmd::Reload, Cmd::HotSite, Cmd::ManualDial, Cmd::NextWindow,
                   Cmd::BatchDownload, Cmd::SetupHomepage})
        EXPECT_FALSE(Enabled(id)) << id;
    EXPECT_TRUE(Enabled(Cmd::StopTransfer));
    FwApp()->SendCommand(Cmd::StopTransfer);
    EXPECT_TRUE(TheApp().stopRequested);
    TheApp().busy = false;

    // Exactly one host program carries the check mark.
    FwApp()->SendCommand(Cmd::UseWww);
    int checked = 0;
    for (int id : {Cmd::UseUlvagent, Cmd::UseLynx, Cmd::UseWww, Cmd::UseVaxLynx, Cmd::UseVaxWww}) {
        CmdUI ui;
        ui.id = id;
        FwApp()->UpdateCommandUI(ui);
        checked += ui.checked ? 1 : 0;
    }
    EXPECT_EQ(checked, 1);
    EXPECT_EQ(TheApp().settings.hostProgram, HostProgram::www);
    const bool images = TheApp().settings.loadInlineImages;
    FwApp()->SendCommand(Cmd::LoadInlineImages);
    EXPECT_NE(TheApp().settings.loadInlineImages, images);
}

// The picture options of the page window: compression on the host is a
// checkable item, the limit's item is checked while a limit is set, and
// Load Skipped Pictures waits for a picture to be skipped.
TEST_F(PageWindowTest, PictureOptionsOfThePageWindow)
{
    Start(TitledPage("Home"));
    auto update = [](int id) {
        CmdUI ui;
        ui.id = id;
        FwApp()->UpdateCommandUI(ui);
        return ui;
    };
    EXPECT_TRUE(update(Cmd::CompressPagesOnHost).checkable);
    EXPECT_FALSE(update(Cmd::CompressPagesOnHost).checked);
    FwApp()->SendCommand(Cmd::CompressPagesOnHost);
    EXPECT_TRUE(TheApp().settings.compressPages);
    EXPECT_TRUE(update(Cmd::CompressPagesOnHost).checked);
    FwApp()->SendCommand(Cmd::CompressPagesOnHost);
    EXPECT_FALSE(TheApp().settings.compressPages);

    EXPECT_FALSE(update(Cmd::LargestPicture).checked);
    TheApp().settings.largestPictureKb = 40;
    EXPECT_TRUE(update(Cmd::LargestPicture).checked);
    EXPECT_TRUE(update(Cmd::LargestPicture).enabled);
    EXPECT_FALSE(update(Cmd::LoadSkippedPictures).enabled);

    // The limit's dialog: a value taken, a cancel leaves the limit as it was.
    auto answer = [](std::optional<int> kb) {
        QTimer::singleShot(0, [kb] {
            auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->intValue(), TheApp().settings.largestPictureKb);
            if (kb) {
                dialog->setIntValue(*kb);
                dialog->accept();
            } else {
                dialog->reject();
            }
        });
    };
    answer(250);
    FwApp()->SendCommand(Cmd::LargestPicture);
    EXPECT_EQ(TheApp().settings.largestPictureKb, 250);
    answer(std::nullopt);
    FwApp()->SendCommand(Cmd::LargestPicture);
    EXPECT_EQ(TheApp().settings.largestPictureKb, 250);
    answer(0);
    FwApp()->SendCommand(Cmd::LargestPicture);
    EXPECT_EQ(TheApp().settings.largestPictureKb, 0);
}

TEST_F(PageWindowTest, CommandsPassedOnAreEnabledOnlyWhereSomeoneHandlesThem)
{
    Start(TitledPage("Home"));
    for (int id : {Cmd::OpenRemote, Cmd::BatchDownload, Cmd::CleanLocalCache, Cmd::HotSite, Cmd::SetupHomepage,
                   Cmd::SetupHotList})
        EXPECT_TRUE(Enabled(id)) << id;
}

TEST_F(PageWindowTest, AltTGoesFromThePageToTheTerminal)
{
    CMainFrame* frame = Start("<title>Home</title>home");
    FwChildFrame* page = frame->ActiveChild();
    ASSERT_NE(page, nullptr);
    QTest::keyClick(page->View(), Qt::Key_T, Qt::AltModifier);
    QCoreApplication::processEvents();
    EXPECT_NE(frame->ActiveChild(), page);
    EXPECT_TRUE(TheApp().terminalActive);
}

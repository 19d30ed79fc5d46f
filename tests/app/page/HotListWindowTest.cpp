// The hot list and homepage commands on the real program: the Hot Sites
// dialog's Add, Goto, Delete and their file, Setup Homepage with the history
// it leaves, and Setup Hot List File with a name that does not exist yet.

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <filesystem>

#include "PageWindowHarness.h"
#include "app/CMainFrame.h"
#include "app/CPagoraApp.h"
#include "app/HotListCommands.h"
#include "app/HotSitesDialog.h"
#include "app/core/AppState.h"
#include "document/CPagoraDoc.h"
#include "framework/FwApplication.h"
#include "resources/CommandIds.h"

namespace {

QByteArray TitledPage(const QByteArray& title)
{
    return "<html><head><title>" + title + "</title></head><body><h1>" + title + "</h1></body></html>\n";
}

bool Enabled(int id)
{
    CmdUI ui;
    ui.id = id;
    FwApp()->UpdateCommandUI(ui);
    return ui.enabled;
}

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

class HotListWindow : public PageWindowTest {
protected:
    void TearDown() override
    {
        HotSitesRunner() = nullptr;
        HomepageChooser() = nullptr;
        HotListFileChooser() = nullptr;
        PageWindowTest::TearDown();
    }

    // Runs Hot Sites with `steps` in place of the user.
    void HotSites(std::function<void(HotSitesDialog&)> steps)
    {
        HotSitesRunner() = std::move(steps);
        ASSERT_TRUE(FwApp()->SendCommand(Cmd::HotSite));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Paint();
    }

    QString HotListPath() const { return HomePath("home/hotlist.lst"); }

    static QString Address(const QString& path) { return "file://" + path; }

    void SetupHomepageWith(const QString& path)
    {
        HomepageChooser() = [path]() -> std::optional<QString> { return path; };
        ASSERT_TRUE(FwApp()->SendCommand(Cmd::SetupHomepage));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Paint();
    }
};

TEST_F(HotListWindow, AddingThePageTwiceSelectsItsEntryAndALongerAddressDoesNotCount)
{
    Start(TitledPage("Home"));
    const QString a = WritePage("pages/a.htm", TitledPage("Page A"));
    WritePage("home/hotlist.lst", (Address(a) + "l Longer address\n").toUtf8());
    ASSERT_TRUE(OpenLocalFile(a));

    HotSites([](HotSitesDialog& dialog) {
        ASSERT_EQ(dialog.Sites()->count(), 1);
        EXPECT_EQ(dialog.Sites()->item(0)->text(), "Longer address");
        dialog.Add();
        EXPECT_EQ(dialog.Sites()->count(), 2);
        EXPECT_EQ(dialog.Sites()->currentRow(), 1);
        dialog.Sites()->setCurrentRow(0);
        dialog.Add();
        EXPECT_EQ(dialog.Sites()->count(), 2);
        EXPECT_EQ(dialog.Sites()->currentRow(), 1);
        EXPECT_EQ(dialog.Sites()->item(1)->text(), "Page A");
    });
    EXPECT_EQ(ReadFile(HotListPath()), (Address(a) + "l Longer address\n" + Address(a) + " Page A\n").toUtf8());
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join("|").toStdString();
}

TEST_F(HotListWindow, GotoOpensTheChosenSiteAndALineWithoutSpaceIsAllAddress)
{
    Start(TitledPage("Home"));
    const QString b = WritePage("pages/b.htm", TitledPage("Page B"));
    const QString c = WritePage("pages/c.htm", TitledPage("Page C"));
    WritePage("home/hotlist.lst", (Address(b) + "\n" + Address(HomePath("pages/sub/../c.htm")) + " Page C\n").toUtf8());

    HotSites([](HotSitesDialog& dialog) {
        ASSERT_EQ(dialog.Sites()->count(), 2);
        EXPECT_EQ(dialog.Sites()->item(0)->text(), "");
        dialog.Goto();  // nothing selected: nothing happens
        EXPECT_FALSE(dialog.ChosenAddress());
        dialog.Sites()->setCurrentRow(0);
        dialog.Button(121)->click();
    });
    EXPECT_EQ(CurrentPath(), b.toStdString());
    EXPECT_EQ(TheApp().currentAddress, Address(b).toStdString());

    // A double click does the same; the address is normalised first.
    HotSites([](HotSitesDialog& dialog) {
        ASSERT_EQ(dialog.Sites()->count(), 2);
        QListWidgetItem* item = dialog.Sites()->item(1);
        dialog.Sites()->setCurrentItem(item);
        emit dialog.Sites()->itemDoubleClicked(item);
    });
    EXPECT_EQ(CurrentPath(), c.toStdString());
    EXPECT_EQ(Doc()->Page().m_title, "Page C");
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join("|").toStdString();
}

TEST_F(HotListWindow, DeletingTheLastEntryLeavesAnEmptyFile)
{
    Start(TitledPage("Home"));
    WritePage("home/hotlist.lst", "http://a/ A\nhttp://b/ B\n");
    HotSites([](HotSitesDialog& dialog) {
        dialog.Delete();  // nothing selected
        EXPECT_EQ(dialog.Sites()->count(), 2);
        dialog.Sites()->setCurrentRow(0);
        dialog.Delete();
        ASSERT_EQ(dialog.Sites()->count(), 1);
        EXPECT_EQ(dialog.Sites()->item(0)->text(), "B");
        dialog.Delete();  // the deletion left nothing selected
        EXPECT_EQ(dialog.Sites()->count(), 1);
    });
    EXPECT_EQ(ReadFile(HotListPath()), "http://b/ B\n");
    HotSites([](HotSitesDialog& dialog) {
        dialog.Sites()->setCurrentRow(0);
        dialog.Delete();
        EXPECT_EQ(dialog.Sites()->count(), 0);
        dialog.Button(2)->click();
    });
    EXPECT_TRUE(QFile::exists(HotListPath()));
    EXPECT_EQ(ReadFile(HotListPath()), "");
}

TEST_F(HotListWindow, HotSitesAndSetupHomepageWaitWhileATransferRuns)
{
    Start(TitledPage("Home"));
    EXPECT_TRUE(Enabled(Cmd::HotSite));
    EXPECT_TRUE(Enabled(Cmd::SetupHomepage));
    EXPECT_TRUE(Enabled(Cmd::SetupHotList));
    TheApp().busy = true;
    EXPECT_FALSE(Enabled(Cmd::HotSite));
    EXPECT_FALSE(Enabled(Cmd::SetupHomepage));
    EXPECT_TRUE(Enabled(Cmd::SetupHotList));
    TheApp().busy = false;
}

TEST_F(HotListWindow, SetupHomepageWithTheFileAlreadySetInAnotherCaseChangesNothing)
{
    Start(TitledPage("Home"));
    const QString a = WritePage("pages/a.htm", TitledPage("Page A"));
    ASSERT_TRUE(OpenLocalFile(a));
    const int count = TheApp().history.count();
    ASSERT_EQ(count, 2);
    SetupHomepageWith(HomePath("HOME/HomePage.HTM"));
    EXPECT_EQ(TheApp().settings.homepageFile, "homepage.htm");
    EXPECT_EQ(TheApp().history.count(), count);
    EXPECT_EQ(CurrentPath(), a.toStdString());
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join("|").toStdString();
}

TEST_F(HotListWindow, SetupHomepageWithAnotherFileMakesItTheOnlyPageOfTheHistory)
{
    Start(TitledPage("Home"));
    const QString a = WritePage("pages/a.htm", TitledPage("Page A"));
    const QString b = WritePage("pages/b.htm", TitledPage("Page B"));
    ASSERT_TRUE(OpenLocalFile(a));
    SetupHomepageWith(b);
    EXPECT_EQ(TheApp().settings.homepageFile, b.toStdString());
    EXPECT_EQ(TheApp().currentAddress, Address(b).toStdString());
    EXPECT_EQ(CurrentPath(), b.toStdString());
    EXPECT_EQ(TheApp().history.count(), 1);
    EXPECT_EQ(TheApp().history.entry(0).path, b.toStdString());
    EXPECT_FALSE(Enabled(Cmd::HomePage));
    EXPECT_FALSE(Enabled(Cmd::Previous));
    QComboBox* titles = m_app->MainWindow()->AddressList();
    ASSERT_EQ(titles->count(), 1);
    EXPECT_EQ(titles->itemText(0), "Page B");
    EXPECT_EQ(QDir::currentPath().toStdString(), TheApp().CacheDir());
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join("|").toStdString();
}

TEST_F(HotListWindow, SetupHomepageWithThePageOnDisplayKeepsItAsTheOnlyEntry)
{
    Start(TitledPage("Home"));
    const QString a = WritePage("pages/a.htm", TitledPage("Page A"));
    ASSERT_TRUE(OpenLocalFile(a));
    const CPagoraDoc* shown = Doc();
    SetupHomepageWith(a);
    EXPECT_EQ(Doc(), shown);
    EXPECT_EQ(TheApp().settings.homepageFile, a.toStdString());
    ASSERT_EQ(TheApp().history.count(), 1);
    EXPECT_EQ(TheApp().history.entry(0).path, a.toStdString());
    EXPECT_EQ(TheApp().history.entry(0).title, "Page A");
    EXPECT_FALSE(Enabled(Cmd::Previous));
    QComboBox* titles = m_app->MainWindow()->AddressList();
    ASSERT_EQ(titles->count(), 1);
    EXPECT_EQ(titles->itemText(0), "Page A");
}

TEST_F(HotListWindow, ACacheDirectoryThatIsGoneIsReportedAfterTheChoice)
{
    Start(TitledPage("Home"));
    const std::string cache = TheApp().CacheDir();
    std::filesystem::rename(cache, cache + ".away");
    const QString chosen = HomePath("home/other.lst");
    HotListFileChooser() = [chosen]() -> std::optional<QString> { return chosen; };
    ASSERT_TRUE(FwApp()->SendCommand(Cmd::SetupHotList));
    std::filesystem::rename(cache + ".away", cache);
    EXPECT_EQ(m_messages, QStringList{"Can't find Ulvane cache directory !"});
    EXPECT_EQ(TheApp().settings.hotListFile, chosen.toStdString());
}

TEST_F(HotListWindow, SetupHotListFileTakesANewNameAndTheNextAddCreatesIt)
{
    Start(TitledPage("Home"));
    const QString fresh = HomePath("lists/my sites.lst");
    QDir().mkpath(HomePath("lists"));
    HotListFileChooser() = [fresh]() -> std::optional<QString> { return fresh; };
    ASSERT_TRUE(FwApp()->SendCommand(Cmd::SetupHotList));
    EXPECT_EQ(TheApp().settings.hotListFile, fresh.toStdString());
    EXPECT_FALSE(QFile::exists(fresh));
    EXPECT_EQ(QDir::currentPath().toStdString(), TheApp().CacheDir());

    HotSites([](HotSitesDialog& dialog) {
        EXPECT_EQ(dialog.Sites()->count(), 0);
        dialog.Add();
    });
    EXPECT_EQ(ReadFile(fresh), (TheApp().currentAddress + " Home\n").c_str());
}

} // namespace

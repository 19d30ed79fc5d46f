// Right clicks pick links for the batch list; the batch fetches them.

#include <QListWidget>
#include <QTest>

#include "app/CPagoraApp.h"
#include "display/CPagoraView.h"
#include "document/CPagoraDoc.h"
#include "resources/CommandIds.h"
#include "retrieval/ui/BatchDownloadDialog.h"
#include "tests/e2e/app/BrowserHarness.h"

// Takes three links by right click, one of them to a page the site does not have, and checks that
// the failure is told and left out of the count while the other two are fetched and kept.
TEST_F(BrowserOnAccount, BatchOfThreeWithOneFailingReportsTwoFiles)
{
    ASSERT_NO_FATAL_FAILURE(OpenTheSiteIndexThroughUlvagent());
    ASSERT_TRUE(m_app->SendCommand(33803));
    BatchDownloadDialog* dialog = ExistingBatchDownload();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    // The links are named as the page writes them. The right click leaves the full address in
    // pickedLink, and Add takes it from there, so each click needs its own Add.
    for (const char* href : {"/sub/page3.htm", "missing.htm", "page2.htm"}) {
        ClickLink(href, true);
        EXPECT_NE(TheApp().pickedLink.find("127.0.0.1"), std::string::npos) << href << " " << TheApp().pickedLink;
        dialog->Add();
    }
    // The same link again selects its line instead of adding a second.
    ClickLink("page2.htm", true);
    dialog->Add();
    ASSERT_EQ(dialog->List()->count(), 3);
    // Rows count from 0, so page2.htm, added third, is row 2. The pick is used up although no line
    // was added.
    EXPECT_EQ(dialog->List()->currentRow(), 2);
    EXPECT_TRUE(TheApp().pickedLink.empty());
    EXPECT_EQ(dialog->Addresses(), (std::vector<std::string>{SiteUrl("/sub/page3.htm"), SiteUrl("/missing.htm"),
                                                             SiteUrl("/page2.htm")}));
    ASSERT_TRUE(m_messages.isEmpty()) << m_messages.join("|").toStdString();

    {
        // Download returns only when the whole list has been worked through, so the deadline has
        // to act from inside the call.
        Watchdog watchdog(std::chrono::seconds(120));
        dialog->Download();
    }
    ASSERT_FALSE(m_messages.isEmpty());
    EXPECT_EQ(m_messages.last(), "Batch download finished!\n2 files have been downloaded from Internet.");
    // One message for the missing page and one for the end of the run.
    EXPECT_EQ(m_messages.size(), 2) << "the 404 is told, the run goes on: " << m_messages.join("|").toStdString();
    const std::vector<std::string> index = IndexLines();
    // An index line is the full address, a space and the name of the cached file.
    EXPECT_NE(std::find(index.begin(), index.end(), SiteUrl("/page2.htm") + " page2.htm"), index.end());
    EXPECT_NE(std::find(index.begin(), index.end(), SiteUrl("/sub/page3.htm") + " page3.htm"), index.end());
    EXPECT_FALSE(TheApp().busy);
    EXPECT_FALSE(TheApp().batchRunning);
    EXPECT_EQ(dialog->List()->count(), 3) << "the list stays";

    // Read offline afterwards: no byte on the line.
    const LineCounts before = Counts();
    ClickLink("page2.htm");
    WaitUntilIdle();
    EXPECT_EQ(Title(), "Page Two");
    EXPECT_EQ(Counts().up, before.up);
    dialog->hide();
}

// Needs no login: the page is the local homepage, and nothing here is fetched from the host.
TEST_F(BrowserOnAccount, RightClickOnMailAndLocalLinksPicksNothingUsable)
{
    Start("<html><head><title>Local</title></head><body>"
          "<p><a href=\"mailto:someone@example.org\">mail</a></p>"
          "<p><a href=\"other.htm\">a local page</a></p>"
          "<p><a href=\"http://example.org/a/../b.htm\">remote</a></p>"
          "<p>No link here at all, just words to click on.</p></body></html>");
    ASSERT_EQ(Title(), "Local");
    ASSERT_TRUE(m_app->SendCommand(33803));
    BatchDownloadDialog* dialog = ExistingBatchDownload();
    ASSERT_NE(dialog, nullptr);

    ClickLink("mailto:someone@example.org", true);
    // A link that cannot be batched leaves this mark instead of an address, so Add can tell a
    // wrong pick from no pick: the first Add reports the bad address and clears the mark, the
    // second finds nothing picked and gives the other message.
    EXPECT_EQ(TheApp().pickedLink, "@#@");
    ClickLink("other.htm", true);
    EXPECT_EQ(TheApp().pickedLink, "@#@");
    dialog->Add();
    // value() gives an empty string when there is no such message, so a missing one fails the
    // check instead of stopping the program.
    EXPECT_EQ(m_messages.value(0), "Not a valid internet address.");
    EXPECT_TRUE(TheApp().pickedLink.empty());
    dialog->Add();
    EXPECT_TRUE(m_messages.value(1).startsWith("No valid internet address added.\nMake sure to click"));

    // The link is found by its address as written in the page, while the pick holds the resolved
    // one: "/a/../b.htm" becomes "/b.htm".
    ClickLink("http://example.org/a/../b.htm", true);
    EXPECT_EQ(TheApp().pickedLink, "http://example.org/b.htm");
    EXPECT_EQ(m_statuses->texts.back(), "http://example.org/b.htm");

    // The hint over a link, a single space off links.
    QTest::mouseMove(View()->Canvas(), LinkPoint("other.htm"));
    EXPECT_EQ(View()->Canvas()->cursor().shape(), Qt::PointingHandCursor);
    // rfind with position 0 looks only at the start, so this tests for a prefix; the rest of the
    // hint is the path, which differs on each run.
    EXPECT_EQ(m_statuses->texts.back().rfind("Click here to go to: file://", 0), 0u) << m_statuses->texts.back();
    QTest::mouseMove(View()->Canvas(), QPoint(View()->Canvas()->width() - 3, View()->Canvas()->height() - 3));
    EXPECT_EQ(m_statuses->texts.back(), " ");
    // A left click on the mail link.
    ClickLink("mailto:someone@example.org");
    EXPECT_EQ(m_messages.last(), "mailto: is not supported in current release!");
    EXPECT_FALSE(TheApp().busy);
    dialog->hide();
}

TEST_F(BrowserOnAccount, StopTransferInABatchEndsOnlyTheFetchInProgress)
{
    Start();
    LogIn();
    ASSERT_TRUE(m_app->SendCommand(33803));
    BatchDownloadDialog* dialog = ExistingBatchDownload();
    ASSERT_NE(dialog, nullptr);
    for (const char* path : {"/slow.htm", "/page2.htm"}) {
        // No page with these links is open, so the picks are set directly, just as a right click
        // would leave them.
        TheApp().pickedLink = SiteUrl(path);
        dialog->Add();
    }
    // Must be set up before Download, which does not return until the run is over; the stop is
    // sent from the event loop during it.
    StopWhenHostProgramFetches(SiteUrl("/slow.htm"));
    {
        Watchdog watchdog(std::chrono::seconds(120));
        dialog->Download();
    }
    ASSERT_FALSE(m_messages.isEmpty());
    EXPECT_EQ(m_messages.last(), "Batch download finished!\n1 files have been downloaded from Internet.");
    const std::vector<std::string> index = IndexLines();
    // The stopped page leaves no line in the index, and the page after it is still fetched.
    EXPECT_EQ(index, std::vector<std::string>{SiteUrl("/page2.htm") + " page2.htm"});
    dialog->hide();
}

// The browsing side works on the context it is given: the hint and the pick of
// a link go to its frame and session, a click hands the file to its consumers
// and an ISMAP image to its image-map steps, Stop Transfer marks its session.

#include "tests/browse/BrowseFixture.h"

#include <filesystem>

#include "browse/BrowseSetup.h"
#include "browse/LinkActivation.h"
#include "framework/CommandTarget.h"
#include "resources/CommandIds.h"

namespace {

TEST_F(Browse, TheHintOverALinkGoesToTheContextsFrameAndKeepsQuietWhileBusy)
{
    OpenPage();
    OnPageMouseMove(browse, *view, OnTheLink());
    ASSERT_FALSE(frame.statuses.empty());
    EXPECT_EQ(frame.statuses.back(), "Click here to go to: " + Address("next.htm"));
    OnPageMouseMove(browse, *view, OffTheLink());
    EXPECT_EQ(frame.statuses.back(), " ");

    const std::size_t before = frame.statuses.size();
    session.busy = true;
    OnPageMouseMove(browse, *view, OnTheLink());
    EXPECT_EQ(frame.statuses.size(), before);
}

TEST_F(Browse, ARightClickPicksIntoTheContextsSession)
{
    OpenPage();
    session.pickedLink = "before";
    OnPageRightButtonDown(browse, *view, OnTheLink());
    EXPECT_EQ(session.pickedLink, "@#@") << "a local file is not for the batch list";
    ASSERT_FALSE(frame.statuses.empty());

    session.pickedLink = "before";
    OnPageRightButtonDown(browse, *view, OffTheLink());
    EXPECT_EQ(session.pickedLink, "");
}

TEST_F(Browse, AClickOnALocalPageLinkGoesToTheContextsPageWindow)
{
    OpenPage();
    const std::string next = Write("next.htm", "<html><body>next</body></html>\n");
    OnPageLeftButtonDown(browse, *view, OnTheLink());
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].file, next);
    EXPECT_EQ(opened[0].address, Address("next.htm"));
    EXPECT_TRUE(messages.empty());
}

TEST_F(Browse, AClickOnAnIsmapImageGoesToTheContextsImageMapSteps)
{
    OpenPage("<img src=\"map.bmp\" alt=\"the map\" ismap>");
    // The picture as if it had loaded, over the link's box.
    const HtmlAnchor& a = *doc->Page().m_firstAnchor;
    HtmlImage* image = doc->Page().m_firstImage;
    ASSERT_NE(image, nullptr);
    image->bitmap = std::make_shared<CPageDibFile>();
    image->isMap = 1;
    image->x = a.left;
    image->y = a.top;
    image->width = static_cast<std::int16_t>(a.right - a.left);
    image->height = static_cast<std::int16_t>(a.bottom - a.top);

    std::vector<std::string> asked;
    imageMaps.localMap = [&](const ImageMapHit& hit, std::string& address) -> std::optional<std::string> {
        asked.push_back(address);
        EXPECT_GE(hit.x, 0);
        EXPECT_GE(hit.y, 0);
        address = Address("mapped.htm");
        return dir.path().toStdString() + "/mapped.htm";
    };
    OnPageLeftButtonDown(browse, *view, OnTheLink());
    EXPECT_EQ(asked, std::vector<std::string>{Address("next.htm")});
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].file, dir.path().toStdString() + "/mapped.htm");
    EXPECT_EQ(opened[0].address, Address("mapped.htm"));
}

TEST_F(Browse, OpeningThePageOnDisplayAgainKeepsTheContextsAddressAndSlotAndRereadsItWhenFresh)
{
    OpenPage();
    ASSERT_EQ(currentDocument, doc);
    const std::string pageAddress = session.currentAddress;
    std::vector<std::string> reread;
    const FileHandOver opening = BrowsingHandOver(browse, [&](const std::string& path) { reread.push_back(path); });
    const std::string path = dir.path().toStdString() + "/page.htm";

    EXPECT_TRUE(opening.openPage(path, "http://elsewhere/page.htm", false, false));
    EXPECT_EQ(session.currentAddress, pageAddress);
    EXPECT_EQ(currentDocument, doc);
    EXPECT_TRUE(reread.empty());

    EXPECT_TRUE(opening.openPage(path, "http://elsewhere/page.htm", false, true));
    EXPECT_EQ(reread, std::vector<std::string>{path});
    EXPECT_EQ(session.currentAddress, pageAddress);
}

TEST_F(Browse, AFailedOpenLeavesTheContextsAddressAsItWas)
{
    OpenPage();
    const std::string pageAddress = session.currentAddress;
    const FileHandOver opening = BrowsingHandOver(browse, {});
    EXPECT_FALSE(opening.openPage(dir.path().toStdString() + "/missing.htm", "http://elsewhere/missing.htm", false,
                                  true));
    EXPECT_EQ(session.currentAddress, pageAddress);
    EXPECT_EQ(currentDocument, doc);

    // A bare name is looked for in the context's cache, wherever the process is.
    Write("other.htm", "<html><body>other</body></html>\n");
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(dir.path().toStdString());
    const bool opened = opening.openPage("other.htm", "http://elsewhere/other.htm", false, true);
    std::filesystem::current_path(before);
    EXPECT_FALSE(opened);
    EXPECT_EQ(session.currentAddress, pageAddress);
}

TEST_F(Browse, StopTransferOnTheApplicationMarksTheContextsSession)
{
    PageViewHooks hooks;
    ReopenAddress reload;
    InstallBrowsing(*application, hooks, reload, browse);

    CmdUI ui;
    ui.id = Cmd::StopTransfer;
    ASSERT_TRUE(application->HandleUpdate(ui));
    EXPECT_FALSE(ui.enabled);
    session.busy = true;
    ASSERT_TRUE(application->HandleUpdate(ui));
    EXPECT_TRUE(ui.enabled);

    ASSERT_TRUE(application->HandleCommand(Cmd::StopTransfer));
    EXPECT_TRUE(session.stopRequested);
}

TEST_F(Browse, ABareNameIsInTheGivenCacheAndAPathStaysWhereItIs)
{
    EXPECT_EQ(CachePath("/srv/cache", "page.htm"), "/srv/cache/page.htm");
    EXPECT_EQ(CachePath("/srv/cache", "/tmp/x/page.htm"), "/tmp/x/page.htm");
}

} // namespace

// What the page view reads and writes of the program through its context:
// the slot of the page on display, the toolbar and terminal flag on
// activation, Reload's open with the cache bypassed, and the switches.
#include "PageViewHarness.h"
#include "display/CPagoraView.h"
#include "document/CPagoraDoc.h"
#include "resources/CommandIds.h"

TEST_F(PageViewTest, AShownDocumentIsThePageOnDisplayAndActivationShowsThePageToolbar)
{
    session_.terminalActive = true;
    CPagoraView* view = Open(LinesPage(3));
    EXPECT_EQ(currentDocument_, doc_);
    frame_.layouts.clear();
    view->OnActivateView(false);
    EXPECT_TRUE(frame_.layouts.empty());
    EXPECT_TRUE(session_.terminalActive);
    view->OnActivateView(true);
    EXPECT_EQ(frame_.layouts, std::vector<FrameServices::ToolbarLayout>{FrameServices::ToolbarLayout::PageView});
    EXPECT_FALSE(session_.terminalActive);
}

TEST_F(PageViewTest, ReloadOpensTheCurrentAddressAgainPastTheCacheAndRestoresTheSwitch)
{
    CPagoraView* view = Open(LinesPage(3));
    struct Seen {
        std::string address;
        bool useLocalCache;
        bool reloading;
    };
    std::vector<Seen> opened;
    reopenAddress_ = [this, &opened](const std::string& address) {
        opened.push_back({address, settings_.useLocalCache, session_.reloading});
    };
    settings_.useLocalCache = true;
    session_.currentAddress = "http://example.org/a.htm";
    EXPECT_TRUE(view->HandleCommand(Cmd::Reload));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].address, "http://example.org/a.htm");
    EXPECT_FALSE(opened[0].useLocalCache);
    EXPECT_TRUE(opened[0].reloading);
    EXPECT_TRUE(settings_.useLocalCache);
    EXPECT_FALSE(session_.reloading);
}

TEST_F(PageViewTest, TheViewsSwitchesAndHostProgramWriteTheGivenSettings)
{
    CPagoraView* view = Open(LinesPage(3));
    const bool images = settings_.loadInlineImages;
    EXPECT_TRUE(view->HandleCommand(Cmd::LoadInlineImages));
    EXPECT_EQ(settings_.loadInlineImages, !images);
    EXPECT_TRUE(view->HandleCommand(Cmd::UseLynx));
    EXPECT_EQ(settings_.hostProgram, HostProgram::lynx);
    EXPECT_TRUE(view->HandleCommand(Cmd::UseUlvagent));
    EXPECT_EQ(settings_.hostProgram, HostProgram::ulvagent);
}

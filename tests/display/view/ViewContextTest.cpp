// What the page view reads and writes of the program through its context:
// the slot of the page on display, the toolbar and terminal flag on
// activation, Reload's open with the cache bypassed, and the switches.
#include "PageViewHarness.h"
#include "display/CPagoraView.h"
#include "document/CPagoraDoc.h"
#include "resources/CommandIds.h"

// The flag and the recorded layouts are checked after each activation, so the test shows that
// OnActivateView(false) leaves both alone and only OnActivateView(true) changes them.
TEST_F(PageViewTest, AShownDocumentIsThePageOnDisplayAndActivationShowsThePageToolbar)
{
    m_session.terminalActive = true;
    CPagoraView* view = Open(LinesPage(3));
    EXPECT_EQ(m_currentDocument, m_doc);
    // Drops whatever was recorded up to here, so the checks below see only the layouts that
    // OnActivateView asks for.
    m_frame.layouts.clear();
    view->OnActivateView(false);
    EXPECT_TRUE(m_frame.layouts.empty());
    EXPECT_TRUE(m_session.terminalActive);
    view->OnActivateView(true);
    EXPECT_EQ(m_frame.layouts, std::vector<FrameServices::ToolbarLayout>{FrameServices::ToolbarLayout::PageView});
    EXPECT_FALSE(m_session.terminalActive);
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
    // The switches are copied at the moment of the open, because Reload has put them back by the
    // time HandleCommand returns and a later look would show only the restored values.
    m_reopenAddress = [this, &opened](const std::string& address) {
        opened.push_back({address, m_settings.useLocalCache, m_session.reloading});
    };
    // Starts as true so that false inside the call and true afterwards prove both the bypass and
    // the restoring.
    m_settings.useLocalCache = true;
    m_session.currentAddress = "http://example.org/a.htm";
    EXPECT_TRUE(view->HandleCommand(Cmd::Reload));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].address, "http://example.org/a.htm");
    EXPECT_FALSE(opened[0].useLocalCache);
    EXPECT_TRUE(opened[0].reloading);
    EXPECT_TRUE(m_settings.useLocalCache);
    EXPECT_FALSE(m_session.reloading);
}

TEST_F(PageViewTest, TheViewsSwitchesAndHostProgramWriteTheGivenSettings)
{
    CPagoraView* view = Open(LinesPage(3));
    // The starting value is read, not assumed, so the check of the toggle holds whichever way the
    // setting begins.
    const bool images = m_settings.loadInlineImages;
    EXPECT_TRUE(view->HandleCommand(Cmd::LoadInlineImages));
    EXPECT_EQ(m_settings.loadInlineImages, !images);
    EXPECT_TRUE(view->HandleCommand(Cmd::UseLynx));
    EXPECT_EQ(m_settings.hostProgram, HostProgram::lynx);
    EXPECT_TRUE(view->HandleCommand(Cmd::UseUlvagent));
    EXPECT_EQ(m_settings.hostProgram, HostProgram::ulvagent);
}

// Every link of the hostile page followed with the real host programs: none
// of them may run a command on the account.

#include "app/CPagoraApp.h"
#include "document/CPagoraDoc.h"
#include "document/core/HtmlElement.h"
#include "tests/e2e/app/BrowserHarness.h"

TEST_F(BrowserOnAccount, EveryHostileLinkFollowedLeavesNoMarkerOnTheHost)
{
    Start();
    LogIn();
    const std::string hostile = SiteUrl("/hostile/hostile.htm");
    for (HostProgram program : {HostProgram::lynx, HostProgram::ulvagent}) {
        TheApp().settings.hostProgram = program;
        // The second program fetches every link again instead of taking the cache.
        TheApp().settings.useLocalCache = program == HostProgram::lynx;
        OpenRemote(hostile);
        WaitUntilIdle();
        ASSERT_EQ(Title(), "Hostile Links");
        const std::size_t count = Links().size();
        ASSERT_GE(count, 14u);
        for (std::size_t i = 0; i < count; ++i) {
            if (Title() != "Hostile Links") {
                OpenRemote(hostile);  // from the cache
                WaitUntilIdle();
            }
            ASSERT_EQ(Title(), "Hostile Links");
            const std::vector<HtmlAnchor*> links = Links();
            ASSERT_EQ(links.size(), count);
            Paint();
            const std::string href(links[i]->href.view());
            const auto told = m_messages.size();
            const long typed = Counts().up;
            ClickAt(InsideOf(*links[i]));
            WaitUntilIdle();
            EXPECT_FALSE(TheApp().busy);
            // Each click was refused with a message or went to the host.
            EXPECT_TRUE(m_messages.size() > told || Counts().up > typed) << href;
        }
    }
    EXPECT_TRUE(MarkerFiles().empty()) << MarkerFiles().front();
    // The line still works afterwards.
    OpenRemote(SiteUrl("/page2.htm"));
    WaitUntilIdle();
    EXPECT_EQ(Title(), "Page Two");
}

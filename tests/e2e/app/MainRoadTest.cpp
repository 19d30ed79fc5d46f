// The main road with the real program: log in, Open Remote to the test site,
// the page and its two pictures, links followed, the cache, Reload, fragments.

#include <QFileInfo>
#include <QScrollBar>
#include <algorithm>

#include "app/CPagoraApp.h"
#include "display/CPagoraView.h"
#include "display/core/dib/CPageDibFile.h"
#include "document/CPagoraDoc.h"
#include "document/core/HtmlElement.h"
#include "resources/CommandIds.h"
#include "tests/e2e/app/BrowserHarness.h"

namespace {

bool Contains(const std::vector<std::string>& texts, const std::string& text)
{
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// True when `wanted` appear in `texts` in this order (others may come between).
bool InOrder(const std::vector<std::string>& texts, const std::vector<std::string>& wanted)
{
    auto at = texts.begin();
    for (const std::string& w : wanted) {
        at = std::find(at, texts.end(), w);
        if (at == texts.end())
            return false;
        ++at;
    }
    return true;
}

int LoadedImages(CPagoraDoc* doc)
{
    int loaded = 0;
    for (HtmlImage* image = doc->Page().m_firstImage; image; image = image->next)
        if (image->bitmap && image->bitmap->HasBits())
            ++loaded;
    return loaded;
}

} // namespace

TEST_F(BrowserOnAccount, OpenRemoteShowsThePageWithItsPicturesThenLinksComeFromHostAndCache)
{
    Start();
    LogIn();
    const std::string index = SiteUrl("/index.htm");
    OpenRemote(index);
    WaitUntilIdle();
    ASSERT_TRUE(m_messages.isEmpty()) << m_messages.join("|").toStdString();
    EXPECT_EQ(Title(), "Ulvane Test Site");
    EXPECT_EQ(TheApp().currentAddress, index);
    ASSERT_NE(Doc(), nullptr);
    EXPECT_EQ(LoadedImages(Doc()), 2);
    const std::vector<std::string> statuses = TakeStatuses();
    EXPECT_TRUE(InOrder(statuses, {"Downloading HTML file: " + index + " from internet ... ",
                                   "Downloading 1 of  2 images ... ", "Reading Image ... ...",
                                   "Downloading 2 of  2 images ... ", "Reading Image ... ...", "Document Done."}));
    EXPECT_EQ(IndexLines(), (std::vector<std::string>{index + " index.htm", SiteUrl("/img/logo.gif") + " logo.gif",
                                                      SiteUrl("/img/pic.bmp") + " pic.bmp"}));

    // A relative link, fetched.
    ClickLink("page2.htm");
    WaitUntilIdle();
    EXPECT_EQ(Title(), "Page Two");
    EXPECT_EQ(TheApp().currentAddress, SiteUrl("/page2.htm"));
    EXPECT_TRUE(Contains(TakeStatuses(), "Downloading HTML file: " + SiteUrl("/page2.htm") + " ... "));

    // Home again (cached, with its cached pictures), then page two again: no
    // byte crosses the line.
    const LineCounts before = Counts();
    ClickLink("index.htm");
    WaitUntilIdle();
    EXPECT_EQ(Title(), "Ulvane Test Site");
    EXPECT_EQ(LoadedImages(Doc()), 2);
    ClickLink("page2.htm");
    WaitUntilIdle();
    EXPECT_EQ(Title(), "Page Two");
    const LineCounts after = Counts();
    EXPECT_EQ(after.up, before.up);
    EXPECT_EQ(after.down, before.down);
    for (const std::string& status : TakeStatuses())
        EXPECT_EQ(status.find("Downloading"), std::string::npos) << status;

    // Reload fetches again, into the same cache file, with no second entry.
    const QDateTime fetchedAt = QFileInfo(QString::fromStdString(CacheFile("page2.htm"))).lastModified();
    PumpEventsFor(std::chrono::milliseconds(20));
    ASSERT_TRUE(m_app->SendCommand(Cmd::Reload));
    WaitUntilIdle();
    EXPECT_GT(Counts().up, after.up);
    EXPECT_EQ(Title(), "Page Two");
    EXPECT_GT(QFileInfo(QString::fromStdString(CacheFile("page2.htm"))).lastModified(), fetchedAt);
    const std::vector<std::string> entries = IndexLines();
    EXPECT_EQ(std::count(entries.begin(), entries.end(), SiteUrl("/page2.htm") + " page2.htm"), 1);
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join("|").toStdString();
}

TEST_F(BrowserOnAccount, FragmentLinkScrollsItsTargetTwelvePixelsBelowTheTop)
{
    Start();
    LogIn();
    OpenRemote(SiteUrl("/index.htm"));
    WaitUntilIdle();
    ASSERT_EQ(Title(), "Ulvane Test Site") << m_messages.join("|").toStdString();
    CPagoraView* view = View();
    ASSERT_NE(view, nullptr);
    view->resize(800, 200);  // short, so the target lies below the window
    Paint();
    ASSERT_EQ(view->Layout().m_vScrollPos, 0);
    const LineCounts before = Counts();
    ClickLink("#bottom");
    Paint();
    EXPECT_GT(view->Layout().m_vScrollPos, 0);
    const QPoint target = LinkPoint("#bottom");
    HtmlAnchor* bottom = nullptr;
    for (HtmlAnchor* a = Doc()->Page().m_firstAnchor; a; a = a->next)
        if (a->name && a->name.str() == "bottom")
            bottom = a;
    ASSERT_NE(bottom, nullptr);
    EXPECT_EQ(bottom->top, view->Layout().m_layoutRect.top + 12);
    EXPECT_EQ(Counts().up, before.up) << "a fragment never reaches the host";
    (void)target;
}

// Pictures of today on the simulated account: PNG, JPEG and WebP inline,
// a link to a picture opened as a page of its own, the largest picture to
// fetch (skipped with ZSKIP, then loaded on demand), broken pictures told
// once in the status bar, and pages compressed by ulvagent -z.

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <algorithm>
#include <fstream>

#include "app/CMainFrame.h"
#include "app/CPagoraApp.h"
#include "display/CPagoraView.h"
#include "display/core/dib/CPageDibFile.h"
#include "document/CPagoraDoc.h"
#include "document/core/HtmlElement.h"
#include "resources/CommandIds.h"
#include "tests/e2e/app/BrowserHarness.h"

namespace {

struct Shown {
    std::string alt;
    int width = 0, height = 0;  // 0 x 0: no picture
    bool skipped = false;
};

std::vector<Shown> Images(CPagoraDoc* doc)
{
    std::vector<Shown> shown;
    for (HtmlImage* image = doc->Page().m_firstImage; image; image = image->next) {
        Shown s{std::string(image->alt.view())};
        if (image->bitmap && image->bitmap->HasBits()) {
            s.width = image->bitmap->Width();
            s.height = image->bitmap->Height();
        }
        s.skipped = image->skippedTooLarge != 0;
        shown.push_back(s);
    }
    return shown;
}

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Whether the page view's update handler enables the command now.
bool Enabled(CPagoraView* view, int id)
{
    CmdUI ui;
    ui.id = id;
    view->HandleUpdate(ui);
    return ui.enabled;
}

std::string LastStatus(const std::vector<std::string>& statuses)
{
    return statuses.empty() ? std::string() : statuses.back();
}

}  // namespace

TEST_F(BrowserOnAccount, PngJpegAndWebpPicturesShowInlineBesideTheGif)
{
    Start();
    LogIn();
    OpenRemote(SiteUrl("/pictures.htm"));
    WaitUntilIdle();
    ASSERT_EQ(Title(), "Pictures of Today") << m_messages.join("|").toStdString();
    Paint();
    const std::vector<Shown> images = Images(Doc());
    ASSERT_EQ(images.size(), 4u);
    EXPECT_EQ(images[0].width, 120) << images[0].alt;
    EXPECT_EQ(images[0].height, 60);
    EXPECT_EQ(images[1].width, 160) << images[1].alt;
    EXPECT_EQ(images[1].height, 100);
    EXPECT_EQ(images[2].width, 160) << images[2].alt << ": is qt6-image-formats-plugins installed?";
    EXPECT_EQ(images[3].width, 4) << images[3].alt;
    EXPECT_EQ(LastStatus(TakeStatuses()), "Document Done.");
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join("|").toStdString();
    for (const char* name : {"badge.png", "photo.jpg", "photo.web"})
        EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(CacheFile(name)))) << name;

    // The page window as the user sees it, for a person to look at.
    const QString artifacts = qEnvironmentVariable("ULV_BINARY_DIR") + "/artifacts";
    QDir().mkpath(artifacts);
    QWidget* window = m_app->MainWindow();
    window->resize(1024, 700);
    PumpEventsFor(std::chrono::milliseconds(100));
    Paint();
    const QImage shot = window->grab().toImage();
    ASSERT_TRUE(shot.save(artifacts + "/pictures-page.png"));
    // The photograph's sun and the badge's red lie on the page.
    int sun = 0, red = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            sun += c.red() > 230 && c.green() > 200 && c.blue() < 130;
            red += c.red() > 180 && c.green() < 50 && c.blue() < 70;
        }
    EXPECT_GT(sun, 500);
    EXPECT_GT(red, 500);
}

TEST_F(BrowserOnAccount, ALinkToAPictureOpensAsAPageOfThatPictureWithHistory)
{
    Start();
    LogIn();
    TheApp().settings.loadInlineImages = false;  // the photograph is fetched by the click
    OpenRemote(SiteUrl("/pictures.htm"));
    WaitUntilIdle();
    ASSERT_EQ(Title(), "Pictures of Today");

    ClickLink("img/photo.jpg");
    WaitUntilIdle();
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join("|").toStdString();
    ASSERT_EQ(Title(), "photo.jpg");
    EXPECT_EQ(TheApp().currentAddress, SiteUrl("/img/photo.jpg"));
    std::vector<Shown> images = Images(Doc());
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images[0].width, 160);
    EXPECT_EQ(images[0].height, 100);

    ASSERT_TRUE(m_app->SendCommand(Cmd::Previous));
    WaitUntilIdle();
    EXPECT_EQ(Title(), "Pictures of Today");
    ASSERT_TRUE(m_app->SendCommand(Cmd::Next));
    WaitUntilIdle();
    EXPECT_EQ(Title(), "photo.jpg");
    images = Images(Doc());
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images[0].width, 160) << "shown again from the cache, with the inline images off";
}

// Pictures over 20 KB stay on the host: the one just over is skipped before
// its data crosses the line, the one just under and the next one arrive, and
// Load Skipped Pictures fetches the skipped one.
TEST_F(BrowserOnAccount, TheLargestPictureToFetchSkipsALargerOneUntilAskedFor)
{
    Start();
    LogIn();
    AppSettings& settings = TheApp().settings;
    settings.largestPictureKb = 20;
    settings.loadInlineImages = false;
    OpenRemote(SiteUrl("/limit.htm"));
    WaitUntilIdle();
    ASSERT_EQ(Title(), "Pictures and a Limit");
    EXPECT_FALSE(Enabled(View(), Cmd::LoadSkippedPictures)) << "nothing skipped yet";

    const LineCounts before = Counts();
    TakeStatuses();
    ASSERT_TRUE(View()->HandleCommand(Cmd::FetchInlineImages));
    WaitUntilIdle();
    const LineCounts after = Counts();
    std::vector<Shown> images = Images(Doc());
    ASSERT_EQ(images.size(), 3u);
    EXPECT_TRUE(images[0].skipped);
    EXPECT_EQ(images[0].width, 0);
    EXPECT_EQ(images[1].width, 2) << "the one just under the limit";
    EXPECT_EQ(images[2].width, 120) << "the fetch after the skipped one";
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(CacheFile("sized-20481.png"))));
    EXPECT_EQ(LastStatus(TakeStatuses()),
              "Document Done. 1 picture too large, not fetched (Load Skipped Pictures fetches them).");
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join("|").toStdString();
    // What the three fetches brought down: the two pictures that came and
    // little besides; the skipped one cost less than 2 s of a 9600 bit/s line.
    const long down = after.down - before.down;
    const long arrived = 20479 + 1146;
    EXPECT_GT(down, arrived);
    EXPECT_LT(down - arrived, 3 * 1920) << "three fetches' echo, prompts and frames";

    ASSERT_TRUE(Enabled(View(), Cmd::LoadSkippedPictures));
    const LineCounts beforeSkipped = Counts();
    ASSERT_TRUE(View()->HandleCommand(Cmd::LoadSkippedPictures));
    WaitUntilIdle();
    images = Images(Doc());
    EXPECT_FALSE(images[0].skipped);
    EXPECT_EQ(images[0].width, 2) << "fetched without the limit";
    EXPECT_GT(Counts().down - beforeSkipped.down, 20481);
    EXPECT_EQ(LastStatus(TakeStatuses()), "Document Done.");
    EXPECT_FALSE(Enabled(View(), Cmd::LoadSkippedPictures));
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join("|").toStdString();
}

// Twelve pictures the site does not have, through ulvagent, which sends an
// error.msg for each: one line in the status bar, never a message box.
TEST_F(BrowserOnAccount, APageOfBrokenPicturesTellsThemOnceInTheStatusBar)
{
    Start();
    LogIn();
    TheApp().settings.hostProgram = HostProgram::ulvagent;
    OpenRemote(SiteUrl("/broken.htm"));
    WaitUntilIdle();
    ASSERT_EQ(Title(), "Broken Pictures");
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join("|").toStdString();
    EXPECT_EQ(LastStatus(TakeStatuses()), "Document Done. 12 pictures could not be fetched (404 Not Found).");
    for (const Shown& image : Images(Doc()))
        EXPECT_EQ(image.width, 0) << image.alt;
}

// ulvagent -z: the 100 KB page crosses the line gzipped, arrives as .gz and
// is cached plain; with compression off the same agent is typed to as ever
// and the page crosses whole.
TEST_F(BrowserOnAccount, CompressedPagesThroughUlvagentAreCachedPlain)
{
    Start();
    LogIn();
    AppSettings& settings = TheApp().settings;
    settings.hostProgram = HostProgram::ulvagent;
    settings.compressPages = true;
    settings.useLocalCache = false;
    LineCounts before = Counts();
    OpenRemote(SiteUrl("/big100.htm"));
    WaitUntilIdle();
    ASSERT_EQ(Title(), "A 100 KB Page") << m_messages.join("|").toStdString();
    const long compressedDown = Counts().down - before.down;
    const std::string cached = ReadAll(CacheFile("big100.htm"));
    EXPECT_EQ(cached.size(), 102400u);
    EXPECT_EQ(cached.rfind("<!DOCTYPE html>", 0), 0u);
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(CacheFile("big100.htm.gz"))));
    EXPECT_LT(compressedDown, 102400 / 3);

    settings.compressPages = false;
    before = Counts();
    ASSERT_TRUE(m_app->SendCommand(Cmd::Reload));
    WaitUntilIdle();
    EXPECT_EQ(Title(), "A 100 KB Page");
    EXPECT_GT(Counts().down - before.down, 102400);
    EXPECT_EQ(ReadAll(CacheFile("big100.htm")), cached);
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join("|").toStdString();
}

// A click on an ISMAP image whose link names a local map file: the map is
// read for the click's offset inside the image and its target is opened,
// followed as a link when it is remote, or the click ends with a message.

#include "tests/browse/BrowseFixture.h"

#include <QDir>
#include <QImage>

#include "browse/ImageMaps.h"
#include "browse/LinkActivation.h"
#include "retrieval/core/CacheIndex.h"

namespace {

class LocalImageMap : public Browse {
protected:
    void SetUp() override
    {
        Browse::SetUp();
        QDir().mkpath(dir.path() + "/cache");
        imageMaps = ImageMapStepsFor(browse.retrieval);
    }

    // A page whose one link, to `map`, is a 60 x 40 ISMAP picture (as if loaded).
    void OpenMapPage(const QByteArray& map = "nav.map")
    {
        OpenHtml("page.htm", "<html><body><a href=\"" + map +
                                 "\"><img src=\"map.bmp\" width=60 height=40 ismap alt=\"map\"></a></body></html>\n");
        HtmlImage* image = doc->Page().m_firstImage;
        ASSERT_NE(image, nullptr);
        const std::string picture = Path("map.bmp");
        QImage pixels(60, 40, QImage::Format_RGB888);
        pixels.fill(Qt::darkCyan);
        ASSERT_TRUE(pixels.save(QString::fromStdString(picture), "BMP"));
        auto bitmap = std::make_shared<CPageDibFile>();
        ASSERT_TRUE(bitmap->LoadFile(picture.c_str()));
        image->bitmap = bitmap;
        view->Layout().m_relayoutPending = 1;
        view->Canvas()->grab();
        ASSERT_EQ(image->isMap, 1);
        ASSERT_EQ(image->width, 60);
    }

    // Clicks at the offset (dx, dy) inside the picture.
    void ClickAt(int dx, int dy)
    {
        const HtmlImage& image = *doc->Page().m_firstImage;
        OnPageLeftButtonDown(browse, *view, QPoint(image.x + dx, image.y + dy));
    }

    std::string Path(const std::string& name) const { return dir.path().toStdString() + "/" + name; }
};

TEST_F(LocalImageMap, TheClicksOffsetPicksTheTargetResolvedBesideTheMapFile)
{
    Write("nav.map", "# the navigation bar\nrect left.htm 0,0 19,39\nrect sub/right.htm 20,0 59,39\n"
                     "default home.htm\n");
    OpenMapPage();
    const HtmlAnchor& a = *doc->Page().m_firstAnchor;
    ASSERT_GE(a.right - a.left, 60) << "the link spans the picture";
    ClickAt(5, 7);
    ClickAt(30, 7);
    ASSERT_EQ(opened.size(), 2u) << (messages.empty() ? "" : messages.front());
    EXPECT_EQ(opened[0].file, Path("left.htm"));
    EXPECT_EQ(opened[0].address, Address("left.htm"));
    EXPECT_EQ(opened[1].file, Path("sub/right.htm"));
    EXPECT_EQ(opened[1].address, Address("sub/right.htm"));
    EXPECT_TRUE(messages.empty());
    EXPECT_FALSE(session.busy);
}

TEST_F(LocalImageMap, AMissingMapOrABrokenOneEndsTheClickWithItsMessage)
{
    OpenMapPage();
    ClickAt(5, 7);
    Write("nav.map", "rect left.htm 0,0 19\n");
    ClickAt(5, 7);
    Write("nav.map", "rect left.htm 0,0 1,1\n");
    ClickAt(5, 7);
    EXPECT_EQ(messages, (std::vector<std::string>{"Couldn't open configuration file: " + Path("nav.map"),
                                                  "Missing Y Coordinate", "No default specified."}));
    EXPECT_TRUE(opened.empty());
    EXPECT_FALSE(session.busy);
}

TEST_F(LocalImageMap, ARemoteTargetIsFollowedAsALinkFromTheCache)
{
    Write("nav.map", "default http://h/maps/../page.htm\n");
    Write("cache/page.htm", "<html><body>cached</body></html>\n");
    CacheRecord(session.CacheDir(), "http://h/page.htm", "page.htm");
    OpenMapPage();
    ClickAt(5, 7);
    ASSERT_EQ(opened.size(), 1u) << (messages.empty() ? "" : messages.front());
    EXPECT_EQ(opened[0].file, "page.htm");
    EXPECT_EQ(opened[0].address, "http://h/page.htm");
    EXPECT_TRUE(messages.empty());
}

TEST_F(LocalImageMap, ARemoteTargetNotCachedIsFetchedFromTheHost)
{
    Write("nav.map", "default http://h/elsewhere.htm\n");
    OpenMapPage();
    ClickAt(5, 7);
    // No line is open here: the fetch says so, and nothing is shown.
    EXPECT_EQ(messages, std::vector<std::string>{"You have not connected to internet yet!"});
    EXPECT_TRUE(opened.empty());
    EXPECT_FALSE(session.busy);
}

} // namespace

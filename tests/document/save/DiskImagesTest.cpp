#include <gtest/gtest.h>

#include "document/core/HtmlParser.h"
#include "document/core/PageModel.h"
#include "document/core/save/DiskImages.h"
#include "tests/document/save/SaveTestSupport.h"

namespace {

std::string KindName(DiskImageKind kind)
{
    switch (kind) {
    case DiskImageKind::Gif: return "gif";
    case DiskImageKind::Bmp: return "bmp";
    case DiskImageKind::Decoded: return "decoded";
    }
    return "?";
}

TEST(DiskImages, CachedAndLocalPictureFilesAreFoundInDocumentOrder)
{
    ScratchHome home;
    home.Cache("http://example.org/pics/logo.gif", "logo.gif", "GIF89a");
    home.Cache("http://example.org/pics/map.BMP", "map.bmp", "BM");
    home.Cache("http://example.org/pics/odd.gif", "odd.htm", "<html>");
    home.Cache("http://example.org/pics/photo.png", "photo.png", "png");
    const std::string page =
        "<img src=\"logo.gif\" alt=logo>"
        "<img src=\"http://example.org/pics/map.BMP\">"
        "<img src=\"../pics/./missing.gif\">"
        "<img src=\"file:///home/u/local.gif\">"
        "<img src=\"photo.png\">"
        "<img src=\"logo.Gif\">"
        "<img src=\"odd.gif\">"
        "<img src=\"HTTP://example.org/pics/logo.gif\">";
    PageModel model;
    ParsePage(model, page.data(), page.size());

    const std::vector<DiskImage> found =
        FindImagesOnDisk(model, "http://example.org/pics/index.htm", home.Services());

    std::vector<std::string> listed;
    for (const DiskImage& image : found)
        listed.push_back(std::string(image.image->src.view()) + " -> " + image.localFile + " " + KindName(image.kind));
    std::vector<std::string> localFiles;
    for (const HtmlImage* image = model.m_firstImage; image; image = image->next)
        localFiles.push_back(image->localFile.isNull() ? "(null)" : std::string(image->localFile.view()));

    EXPECT_EQ(listed, (std::vector<std::string>{
        "logo.gif -> logo.gif gif",
        "http://example.org/pics/map.BMP -> map.bmp bmp",
        "file:///home/u/local.gif -> /home/u/local.gif gif",
        "photo.png -> photo.png decoded",
    }));
    // The upper-case scheme finds nothing here: the index keeps the address as fetched.
    EXPECT_EQ(localFiles, (std::vector<std::string>{
        "logo.gif", "map.bmp", "(null)", "/home/u/local.gif", "photo.png", "(null)", "odd.htm", "(null)"}));
}

TEST(DiskImages, RelativeImagesOfALocalPageAreLocalFiles)
{
    ScratchHome home;
    const std::string page = "<img src=\"img/a.bmp\"><img src=\"/srv/b.gif\">";
    PageModel model;
    ParsePage(model, page.data(), page.size());

    std::vector<std::string> listed;
    for (const DiskImage& image : FindImagesOnDisk(model, "file:///home/u/page.htm", home.Services()))
        listed.push_back(image.localFile + " " + KindName(image.kind));

    EXPECT_EQ(listed, (std::vector<std::string>{"/home/u/img/a.bmp bmp", "/srv/b.gif gif"}));
}

TEST(DiskImages, PngJpegAndWebpFilesGoToThePictureDecoder)
{
    ScratchHome home;
    home.Cache("http://example.org/a.png", "a.png", "png");
    home.Cache("http://example.org/b.jpeg", "b.jpe", "jpeg");
    home.Cache("http://example.org/c.JPG", "c.jpg", "jpeg");
    home.Cache("http://example.org/d.webp", "d.web", "webp");
    const std::string page = "<img src=\"a.png\"><img src=\"b.jpeg\"><img src=\"c.JPG\"><img src=\"d.webp\">";
    PageModel model;
    ParsePage(model, page.data(), page.size());

    std::vector<std::string> listed;
    for (const DiskImage& image : FindImagesOnDisk(model, "http://example.org/", home.Services()))
        listed.push_back(image.localFile + " " + KindName(image.kind));

    EXPECT_EQ(listed, (std::vector<std::string>{"a.png decoded", "b.jpe decoded", "c.jpg decoded", "d.web decoded"}));
}

TEST(DiskImages, NothingIsLookedUpWhenTheCacheIsOff)
{
    ScratchHome home;
    home.Cache("http://example.org/logo.gif", "logo.gif", "GIF89a");
    AddressServices services = home.Services();
    const std::string cacheDir = home.CacheDir();
    services.cacheLookup = [cacheDir](const std::string& a) { return CacheLookup(cacheDir, a, false); };
    const std::string page = "<img src=\"logo.gif\">";
    PageModel model;
    ParsePage(model, page.data(), page.size());

    EXPECT_TRUE(FindImagesOnDisk(model, "http://example.org/", services).empty());
}

}  // namespace

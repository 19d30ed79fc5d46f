#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "document/core/save/HtmlWriter.h"
#include "document/core/save/ImageCopies.h"
#include "document/core/save/SaveProcedure.h"
#include "tests/document/save/SaveTestSupport.h"

namespace {

using Folder = std::map<std::string, std::string>;

// Every file of a folder with its bytes.
Folder Snapshot(const std::string& directory)
{
    Folder files;
    for (const auto& entry : std::filesystem::directory_iterator(directory)) {
        std::ifstream in(entry.path(), std::ios::binary);
        files[entry.path().filename().string()] = std::string(std::istreambuf_iterator<char>(in), {});
    }
    return files;
}

const std::string kPageAddress = "http://example.org/pics/page.htm";

const std::string kCachedPage =
    "<html><head><title>Pics</title></head>\r\n"
    "<body><p>Logo: <img src = \"./logo.gif\" alt=\"Logo\"> and <img src = \"./logo.gif\"> again\r\n"
    "<p><IMG ALIGN=top\r\n"
    "  SRC = \"../other/x.bmp\"\r\n"
    "  alt=\"X\">tail <img src=logo.gif>\r\n"
    "<img src=\"missing.gif\"> <img src=\"http://example.org/pics/logo.gif\">\r\n"
    "</body></html>\r\n";

const std::string kSavedPage =
    "<html><head><title>Pics</title></head>\n"
    "<body><p>Logo: <img src=\"logo.gif\" alt=\"Logo\"> and <img src = \"./logo.gif\"> again\n"
    "<p><IMG ALIGN=top\n"
    "  SRC=\"x.bmp\"\n"
    "  alt=\"X\">tail <img src=logo.gif>\n"
    "<img src=\"missing.gif\"> <img src=\"http://example.org/pics/logo.gif\">\n"
    "</body></html>\n";

class HtmlSaveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_home.Cache(kPageAddress, "html3.htm", kCachedPage);
        m_home.Cache("http://example.org/pics/logo.gif", "logo.gif", std::string(700, 'G'));
        m_home.Cache("http://example.org/other/x.bmp", "x.bmp", "BM-picture");
    }
    bool Save(const std::string& target)
    {
        return SaveHtmlCopy(m_home.File("cache/html3.htm"), target,
                            {kPageAddress, m_home.path(), m_home.Services()});
    }
    ScratchHome m_home;
};

TEST_F(HtmlSaveTest, SavingElsewhereCopiesTheCachedImagesBesideThePage)
{
    std::filesystem::create_directories(m_home.File("saved"));

    ASSERT_TRUE(Save(m_home.File("saved/pics.htm")));

    EXPECT_EQ(Snapshot(m_home.File("saved")), (Folder{
        {"pics.htm", kSavedPage},
        {"logo.gif", std::string(700, 'G')},
        {"x.bmp", "BM-picture"},
    }));
}

TEST_F(HtmlSaveTest, SavingIntoTheCacheCopiesNoImages)
{
    Folder before = Snapshot(m_home.CacheDir());

    ASSERT_TRUE(Save(m_home.File("cache/pics.htm")));

    before["pics.htm"] = kSavedPage;
    EXPECT_EQ(Snapshot(m_home.CacheDir()), before);
}

TEST_F(HtmlSaveTest, CacheDirectoryIsRecognisedWithoutRegardToCase)
{
    // The prefix test ignores case: a target under CACHE/ counts as the cache.
    const std::vector<std::string> images = {"logo.gif"};
    EXPECT_EQ(CopyImagesBeside(images, m_home.path() + "/CACHE/pics.htm", m_home.path()), 0);
    EXPECT_EQ(CopyImagesBeside(images, m_home.path() + "/pics.htm", m_home.path()), 1);
}

TEST_F(HtmlSaveTest, ImageNamedLikeTheSavedPageDoesNotOverwriteIt)
{
    m_home.Write("site/pics.htm", "not a picture");
    m_home.Write("site/ok.gif", "GIF");
    std::filesystem::create_directories(m_home.File("saved"));
    m_home.Write("saved/pics.htm", "the saved page");
    const std::vector<std::string> images = {m_home.File("site/pics.htm"), m_home.File("site/ok.gif")};

    EXPECT_EQ(CopyImagesBeside(images, m_home.File("saved/pics.htm"), m_home.path()), 1);
    EXPECT_EQ(Snapshot(m_home.File("saved")), (Folder{{"pics.htm", "the saved page"}, {"ok.gif", "GIF"}}));
}

TEST(ImageCopies, CopyOntoItselfIsRefusedAndKeepsTheFile)
{
    ScratchHome home;
    home.Write("site/pic.gif", std::string(1000, 'P'));

    const bool copied = CopyFileInBlocks(home.File("site/pic.gif"), home.File("site/./pic.gif"));

    EXPECT_EQ(std::make_pair(copied, home.Read("site/pic.gif")), std::make_pair(false, std::string(1000, 'P')));
}

TEST(HtmlWriter, TagStillOpenAtTheEndIsNotWritten)
{
    ScratchHome home;
    std::istringstream source("<p>first\n<p>a <img src=logo.gif\nalt=x\nmore");
    std::ostringstream out;

    const std::vector<std::string> images = WriteHtmlCopy(source, out, kPageAddress, home.Services());

    EXPECT_EQ(std::make_pair(out.str(), images.size()), std::make_pair(std::string("<p>first\n<p>a "), 0ul));
}

TEST(HtmlWriter, LocalImagesAreCopiedOnlyWhenSavedOutsideTheirFolder)
{
    ScratchHome home;
    const std::string page = "<p><img src=\"img/pic.gif\">\n<img src=\"" "file://" + home.File("site/top.bmp") + "\">\n";
    home.Write("site/page.htm", page);
    home.Write("site/img/pic.gif", "GIF-local");
    home.Write("site/top.bmp", "BMP-local");
    std::filesystem::create_directories(home.File("out"));
    const HtmlSaveContext context{"file://" + home.File("site/page.htm"), home.path(), home.Services()};

    ASSERT_TRUE(SaveHtmlCopy(home.File("site/page.htm"), home.File("site/img/copy.htm"), context));
    ASSERT_TRUE(SaveHtmlCopy(home.File("site/page.htm"), home.File("out/copy.htm"), context));

    // Beside the image's own folder nothing is copied; top.bmp's folder is site/,
    // which site/img/copy.htm lies in too.
    EXPECT_EQ(Snapshot(home.File("site/img")), (Folder{{"pic.gif", "GIF-local"}, {"copy.htm", page}}));
    EXPECT_EQ(Snapshot(home.File("out")),
              (Folder{{"copy.htm", page}, {"pic.gif", "GIF-local"}, {"top.bmp", "BMP-local"}}));
}

TEST(HtmlWriter, MissingImagesAndAnUnreadablePageAreHandledQuietly)
{
    ScratchHome home;
    home.Cache("http://example.org/gone.gif", "gone.gif", "x");
    std::filesystem::remove(home.File("cache/gone.gif"));
    home.Write("cache/page.htm", "<img src=\"http://example.org/gone.gif\">\n");
    std::filesystem::create_directories(home.File("out"));
    const HtmlSaveContext context{kPageAddress, home.path(), home.Services()};

    EXPECT_TRUE(SaveHtmlCopy(home.File("cache/page.htm"), home.File("out/p.htm"), context));
    EXPECT_FALSE(SaveHtmlCopy(home.File("cache/none.htm"), home.File("out/q.htm"), context));

    EXPECT_EQ(Snapshot(home.File("out")), (Folder{{"p.htm", "<img src=\"gone.gif\">\n"}}));
}

}  // namespace

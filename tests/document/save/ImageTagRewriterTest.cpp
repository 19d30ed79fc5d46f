#include <gtest/gtest.h>

#include <cctype>

#include "document/core/save/ImageTagRewriter.h"
#include "tests/document/save/SaveTestSupport.h"

namespace {

struct TagCase {
    std::string tag;        // from "<img " up to its ">"
    std::string expected;
    std::string localImage; // "" when none
};

// A short, plain label for the test list.
void PrintTo(const TagCase& c, std::ostream* os)
{
    for (char ch : c.tag.substr(0, 40))
        *os << (std::isalnum(static_cast<unsigned char>(ch)) || ch == '.' ? ch : '_');
}

class ImageTagRewriterTest : public ::testing::TestWithParam<TagCase> {
protected:
    static void SetUpTestSuite()
    {
        m_home = new ScratchHome;
        m_home->Cache("http://example.org/pics/logo.gif", "logo.gif", "GIF89a");
        m_home->Cache("http://example.org/other/x.bmp", "x.bmp", "BM");
    }
    static void TearDownTestSuite()
    {
        delete m_home;
        m_home = nullptr;
    }
    static ScratchHome* m_home;
};

ScratchHome* ImageTagRewriterTest::m_home = nullptr;

TEST_P(ImageTagRewriterTest, RewritesTheSourceOfACachedImageOnly)
{
    const TagCase& c = GetParam();
    const ImageTagRewrite rewrite =
        RewriteImageTag(c.tag, "http://example.org/pics/page.htm", m_home->Services());
    EXPECT_EQ(std::make_pair(rewrite.tag, rewrite.localImage.value_or("")),
              std::make_pair(c.expected, c.localImage));
}

INSTANTIATE_TEST_SUITE_P(Cases, ImageTagRewriterTest, ::testing::Values(
    // cached: the value becomes the bare cache name in double quotes, the rest stays
    TagCase{"<img src=\"logo.gif\" alt=\"Logo\"", "<img src=\"logo.gif\" alt=\"Logo\"", "logo.gif"},
    TagCase{"<img src=logo.gif alt=x", "<img src=\"logo.gif\" alt=x", "logo.gif"},
    TagCase{"<img align=top  src = \"../other/x.bmp\"  ismap", "<img align=top  src=\"x.bmp\"  ismap", "x.bmp"},
    TagCase{"<IMG SRC=http://example.org/pics/logo.gif", "<IMG SRC=\"logo.gif\"", "logo.gif"},
    TagCase{"<img Src=\"./logo.gif\">", "<img Src=\"logo.gif\">", "logo.gif"},
    TagCase{"<img\nsrc=logo.gif\nalt=\"Logo\"", "<img\nsrc=\"logo.gif\"\nalt=\"Logo\"", "logo.gif"},
    // "src=" is tried first, whatever comes first in the tag
    TagCase{"<img SRC=x.gif src=logo.gif", "<img SRC=x.gif src=\"logo.gif\"", "logo.gif"},
    // not cached: unchanged, nothing to copy
    TagCase{"<img src = \"missing.gif\"", "<img src = \"missing.gif\"", ""},
    // other spellings are not sources; no "=" at all changes nothing
    TagCase{"<img sRc=logo.gif", "<img sRc=logo.gif", ""},
    TagCase{"<img ismap", "<img ismap", ""},
    // local: unchanged, the local path is copied
    TagCase{"<img src=\"file:///home/u/pic.gif\"", "<img src=\"file:///home/u/pic.gif\"", "/home/u/pic.gif"},
    TagCase{"<img src=\"file:///home/u/a/../pic.gif", "<img src=\"file:///home/u/a/../pic.gif", "/home/u/pic.gif"}));

TEST(ImageTagRewriter, LocalPageImageIsCopiedFromBesideThePage)
{
    ScratchHome home;
    const ImageTagRewrite rewrite = RewriteImageTag("<img src=\"sub/pic.bmp\"", "file:///home/u/page.htm",
                                                    home.Services());
    EXPECT_EQ(std::make_pair(rewrite.tag, rewrite.localImage.value_or("")),
              std::make_pair(std::string("<img src=\"sub/pic.bmp\""), std::string("/home/u/sub/pic.bmp")));
}

TEST(ImageTagRewriter, OverlongValueIsCutTo512CharactersAndStillReplacedWhole)
{
    std::string resolved;
    AddressServices services;
    services.resolveLink = [&](std::string_view link, std::string_view) {
        resolved = std::string(link);
        return "http://example.org/" + std::string(link);
    };
    services.cacheLookup = [](const std::string&) { return std::optional<std::string>("big.gif"); };
    const std::string value(600, 'a');

    const ImageTagRewrite rewrite = RewriteImageTag("<img src=\"" + value + "\" alt=x", "http://example.org/", services);

    EXPECT_EQ(std::make_pair(resolved, rewrite.tag),
              std::make_pair(value.substr(0, 512), std::string("<img src=\"big.gif\" alt=x")));
}

}  // namespace

// The texts of the picture code of the browsing side: the one status line
// that ends a run of pictures, and the page that shows a linked picture.

#include <gtest/gtest.h>

#include "browse/core/PictureRunSummary.h"
#include "browse/core/PicturePageText.h"

TEST(PictureRunSummary, TellsFailuresAndSkippedPicturesOnce)
{
    struct Case {
        PictureRunCounts counts;
        const char* expected;
    } cases[] = {
        {{0, 0, ""}, "Document Done."},
        {{1, 0, "404 Not Found"}, "Document Done. 1 picture could not be fetched (404 Not Found)."},
        {{71, 0, "File downloaded is empty! Please check ulvagent Program\nin your shell account."},
         "Document Done. 71 pictures could not be fetched (File downloaded is empty! Please check ulvagent Program "
         "in your shell account.)."},
        {{2, 0, ""}, "Document Done. 2 pictures could not be fetched."},
        {{0, 1, ""}, "Document Done. 1 picture too large, not fetched (Load Skipped Pictures fetches them)."},
        {{3, 2, "You have not connected to internet yet!"},
         "Document Done. 3 pictures could not be fetched (You have not connected to internet yet!). 2 pictures too "
         "large, not fetched (Load Skipped Pictures fetches them)."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PictureRunSummary(c.counts), c.expected);
}

TEST(PicturePage, ShowsThePictureFromItsFileUnderItsName)
{
    EXPECT_EQ(PicturePageName("logo.gif"), "logo.gif.htm");
    EXPECT_EQ(PicturePageName("/home/u/pics/a.png"), "a.png.htm");
    EXPECT_EQ(PicturePageText("http://h.org/img/photo.jpg?size=2", "/home/u/cache/photo.jpg"),
              "<html><head><title>photo.jpg</title></head><body>\n"
              "<img src=\"file:///home/u/cache/photo.jpg\" alt=\"photo.jpg\">\n</body></html>\n");
    EXPECT_EQ(PicturePageText("http://h.org/", "/c/h.gif"),
              "<html><head><title>h.org</title></head><body>\n<img src=\"file:///c/h.gif\" alt=\"h.org\">\n"
              "</body></html>\n");
    // Nothing of the address or the path can close the tag early.
    const std::string text = PicturePageText("http://h.org/a\"><script>.png", "/c/x\"y<.png");
    EXPECT_EQ(text.find("<script>"), std::string::npos);
    EXPECT_NE(text.find("src=\"file:///c/x&quot;y&lt;.png\""), std::string::npos);
}

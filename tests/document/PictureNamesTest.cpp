// Which pictures a name points at: an image's src by its extension anywhere,
// as the loaders always looked, and a link's cache file name by its end.

#include <gtest/gtest.h>

#include "document/core/PictureNames.h"

TEST(PictureNames, SourcesAndCacheNames)
{
    using F = PictureFormat;
    struct Case {
        const char* name;
        std::optional<PictureFormat> asSource;
        std::optional<PictureFormat> asCacheName;
    } cases[] = {
        {"logo.gif", F::Gif, F::Gif},
        {"img/LOGO.GIF", F::Gif, F::Gif},
        {"pic.bmp", F::Bmp, F::Bmp},
        {"photo.png", F::Png, F::Png},
        {"photo.PNG?w=200", F::Png, std::nullopt},
        {"photo.jpg", F::Jpeg, F::Jpeg},
        {"photo.jpeg", F::Jpeg, std::nullopt},
        {"photo.jpe", F::Jpeg, F::Jpeg},  // ".jpeg" as the cache names it
        {"PHOTO.JPEG", F::Jpeg, std::nullopt},
        {"a.webp", F::Webp, F::Webp},
        {"a.web", F::Webp, F::Webp},  // ".webp" as the cache names it
        {"http://www.web.org/index.htm", std::nullopt, std::nullopt},
        {"logo.gif.htm", F::Gif, std::nullopt},  // a page showing a picture is a page
        {"photo.Jpg", std::nullopt, F::Jpeg},     // sources: only the listed spellings
        {"page.htm", std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PictureFormatOfName(c.name), c.asSource) << c.name;
        EXPECT_EQ(PictureFormatOfCacheName(c.name), c.asCacheName) << c.name;
    }
}

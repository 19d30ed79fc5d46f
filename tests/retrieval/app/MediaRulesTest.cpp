#include <gtest/gtest.h>

#include "browse/DispatchFile.h"
#include "browse/core/LinkText.h"
#include "retrieval/MediaRules.h"

namespace {

const std::vector<MediaProgram> kPrograms = {{".gif", "xv"}, {".txt", "notepad.exe"}};

} // namespace

TEST(MediaRules, FirstMatchingRuleWinsInEachOrder)
{
    struct Case {
        const char* file;
        MediaKind link;
        MediaKind open;
    } cases[] = {
        {"logo.gif", MediaKind::Program, MediaKind::Program},
        {"LOGO.GIF", MediaKind::Program, MediaKind::Program},  // the end is compared without case
        {"sound.wav", MediaKind::Sound, MediaKind::Sound},
        {"SOUND.WAV", MediaKind::Sound, MediaKind::Sound},
        {"clip.avi", MediaKind::Movie, MediaKind::Movie},
        {"clip.MOV", MediaKind::Movie, MediaKind::Movie},
        {"page.htm", MediaKind::Page, MediaKind::Page},
        {"page.html", MediaKind::Page, MediaKind::Page},
        {"search.cgi", MediaKind::Page, MediaKind::Page},
        {"x.shtml", MediaKind::Page, MediaKind::Page},
        {"x.PRL", MediaKind::Page, MediaKind::Page},
        {"x.Htm", MediaKind::Other, MediaKind::Other},  // only the listed spellings
        // Pictures by their cache names, after every other kind.
        {"pic.bmp", MediaKind::Picture, MediaKind::Picture},
        {"photo.png", MediaKind::Picture, MediaKind::Picture},
        {"photo.jpe", MediaKind::Picture, MediaKind::Picture},
        {"photo.JPG", MediaKind::Picture, MediaKind::Picture},
        {"photo.web", MediaKind::Picture, MediaKind::Picture},
        {"html3.htm", MediaKind::Page, MediaKind::Page},
        {"gifs.zip", MediaKind::Other, MediaKind::Other},
        {"a.gif.txt", MediaKind::Program, MediaKind::Program},
        // A name that is both: a link plays the movie, an opened address shows the page.
        {"a.avi.htm", MediaKind::Movie, MediaKind::Page},
        {"a.wav.htm", MediaKind::Sound, MediaKind::Sound},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ChooseMedia(c.file, kPrograms, MediaOrder::LinkDispatch).kind, c.link) << c.file;
        EXPECT_EQ(ChooseMedia(c.file, kPrograms, MediaOrder::OpenAddress).kind, c.open) << c.file;
    }
    EXPECT_EQ(ChooseMedia("logo.gif", kPrograms, MediaOrder::LinkDispatch).program, "xv");
    EXPECT_EQ(ChooseMedia("clip.avi", {}, MediaOrder::LinkDispatch).program, "mplayer.exe");
    EXPECT_EQ(ChooseMedia("logo.gif", {}, MediaOrder::LinkDispatch).kind, MediaKind::Picture);
    EXPECT_EQ(ChooseMedia("logo.gif.htm", {}, MediaOrder::LinkDispatch).kind, MediaKind::Page);
}

TEST(MediaRules, SavedAsMessageNamesTheCacheFolder)
{
    EXPECT_EQ(SavedAsMessage("http://h/a.gif", "/home/u/ulvane", "a.gif"),
              "http://h/a.gif has been downloaded and saved as /home/u/ulvane/cache/a.gif");
}

TEST(LinkText, MailLinksInTheirThreeSpellings)
{
    EXPECT_TRUE(IsMailLink("mailto:a@b"));
    EXPECT_TRUE(IsMailLink("x Mailto:a@b"));
    EXPECT_TRUE(IsMailLink("MAILTO:a@b"));
    EXPECT_FALSE(IsMailLink("MailTo:a@b"));
    EXPECT_FALSE(IsMailLink("http://h/mail.htm"));
}

TEST(LinkText, HintsShowFragmentsAndFullAddressesAsTheyAre)
{
    const std::string page = "http://h/a/b.htm";
    EXPECT_EQ(LinkHint("#top", page), "#top");
    EXPECT_EQ(LinkHint("http://x/y", page), "http://x/y");
    EXPECT_EQ(LinkHint("c.htm", page), "http://h/a/c.htm");
    EXPECT_EQ(LinkHint("../c.htm", page), "http://h/a/../c.htm") << "the hint is not normalised";
    EXPECT_EQ(LinkHint(std::string(300, 'h') + "://", page).size(), 255u);
}

TEST(LinkText, RightClickPicksRemoteAddressesOnly)
{
    struct Case {
        const char* link;
        const char* page;
        const char* picked;
        const char* status;
    } cases[] = {
        {"../x.htm", "http://h/a/b/c.htm", "http://h/a/x.htm", "http://h/a/x.htm"},
        {"http://o/p.htm", "file:///home/u/p.htm", "http://o/p.htm", "http://o/p.htm"},
        {"telnet://o", "http://h/", "telnet://o", "telnet://o"},
        {"mailto:a@b", "http://h/", "@#@", ""},
        {"local.htm", "file:///home/u/p.htm", "@#@", ""},
        {"-cfg=x://y", "http://h/", "@#@", ""},  // refused: would reach the host as an option
        {"#part", "http://h/a.htm", "http://h/#part", "http://h/#part"},
    };
    for (const Case& c : cases) {
        std::string status = "old";
        EXPECT_EQ(PickedLinkFor(c.link, c.page, status), c.picked) << c.link;
        EXPECT_EQ(status, c.status) << c.link;
    }
}

// The link and image-map hit tests against boxes laid out on the recording
// device.
#include <gtest/gtest.h>

#include "LayoutHarness.h"
#include "TestPictures.h"

namespace {

struct Probe {
    int x, y;
    bool hit;
};

TEST(HitTest, ALinkOnOneLineIsHitOnlyStrictlyInsideItsBox)
{
    LayoutHarness h;
    h.Load("<a href=a.htm>ab</a>");
    h.Relayout();
    const HtmlAnchor* a = h.model.m_firstAnchor;
    ASSERT_EQ(a->left, 12);
    ASSERT_EQ(a->top, 12 - 3);
    ASSERT_EQ(a->right, 24);
    ASSERT_EQ(a->bottom, 12 + 15);
    EXPECT_EQ(a->twoLines, 0);
    for (const Probe p : {Probe{18, 15, true}, Probe{12, 15, false}, Probe{24, 15, false},
                          Probe{18, 9, false}, Probe{18, 27, false}, Probe{13, 10, true}}) {
        EXPECT_EQ(h.layout.HitTestLink(h.model, p.x, p.y).has_value(), p.hit) << p.x << "," << p.y;
    }
    EXPECT_EQ(*h.layout.HitTestLink(h.model, 18, 15), "a.htm");
}

TEST(HitTest, ALinkOverTwoLinesIsHitOnBothLines)
{
    LayoutHarness h({0, 0, 84, 400});  // ten characters a line
    h.Load("xx <a href=l.htm>bbbb cccc</a>");
    h.Relayout();
    const HtmlAnchor* a = h.model.m_firstAnchor;
    ASSERT_EQ(a->twoLines, 1);
    ASSERT_EQ(a->left, 30);  // after the space before it, which is not the link's
    ASSERT_EQ(a->top, 9);
    ASSERT_EQ(a->right, 36);
    ASSERT_EQ(a->bottom, 42);
    // mid = 9 + 33 / 2 = 25
    for (const Probe p : {
             Probe{32, 20, true},   // inside the box itself
             Probe{70, 15, true},   // first line, right of the box, up to the edge
             Probe{83, 15, true},
             Probe{84, 15, false},  // the layout width is not inside
             Probe{20, 15, false},  // first line, before the link starts
             Probe{14, 35, true},   // last line, from the left margin
             Probe{12, 35, false},
             Probe{60, 35, false},  // last line, after the link ends
             Probe{30, 20, false},  // on the box's left edge, above mid
             Probe{70, 25, false},  // exactly on mid
         }) {
        EXPECT_EQ(h.layout.HitTestLink(h.model, p.x, p.y).has_value(), p.hit) << p.x << "," << p.y;
    }
}

TEST(HitTest, LinksAnswerWithHrefOrSamePageNameOnly)
{
    LayoutHarness h;
    h.Load("<a href=#top>t</a><br><a name=target>n</a><br><a href=p.htm#s>p</a>");
    h.Relayout();
    EXPECT_EQ(h.layout.HitTestLink(h.model, 15, 15), std::optional<std::string>("#top"));
    EXPECT_EQ(h.layout.HitTestLink(h.model, 15, 30), std::nullopt);  // a link target
    EXPECT_EQ(h.layout.HitTestLink(h.model, 15, 45), std::optional<std::string>("p.htm"));
    EXPECT_EQ(h.layout.HitTestLink(h.model, 500, 300), std::nullopt);
}

TEST(HitTest, ImageMapBoxesIncludeTheirEdges)
{
    LayoutHarness h;
    h.Load("<a href=map><img src=m.bmp ismap></a><img src=n.bmp ismap>");
    AttachPicture(h.model, 0, 50, 40);
    h.Relayout();
    for (const Probe p : {Probe{12, 12, true}, Probe{62, 52, true}, Probe{63, 52, false},
                          Probe{11, 30, false}, Probe{30, 53, false}}) {
        EXPECT_EQ(h.layout.HitTestImageMap(h.model, p.x, p.y).has_value(), p.hit) << p.x << "," << p.y;
    }
    const auto hit = h.layout.HitTestImageMap(h.model, 62, 52);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->x, 50);
    EXPECT_EQ(hit->y, 40);
    // The second image has no picture object: never a map hit, wherever it is.
    const HtmlImage* second = h.model.m_firstImage->next;
    EXPECT_FALSE(h.layout.HitTestImageMap(h.model, second->x, second->y).has_value());
}

TEST(HitTest, AnImageThatIsNotAMapNeverAnswers)
{
    LayoutHarness h;
    h.Load("<img src=m.bmp>");
    AttachPicture(h.model, 0, 50, 40);
    h.Relayout();
    EXPECT_FALSE(h.layout.HitTestImageMap(h.model, 20, 20).has_value());
}

TEST(HitTest, BoxesTheLayoutNeverReachedAreNeverHit)
{
    LayoutHarness h;
    h.Load("<title><a href=t.htm>in title</a></title>");
    // No pass at all: the anchor keeps 999, 999, 0, 0.
    EXPECT_FALSE(h.layout.HitTestLink(h.model, 999, 999).has_value());
    EXPECT_FALSE(h.layout.HitTestLink(h.model, 500, 500).has_value());
}

} // namespace

// Images and form controls in the flow on the recording device.
#include <gtest/gtest.h>

#include "LayoutHarness.h"
#include "display/core/AltText.h"
#include "TestPictures.h"

namespace {

const DrawnText* FindText(const std::vector<DrawnText>& texts, const std::string& s)
{
    for (const auto& t : texts)
        if (t.text == s) return &t;
    return nullptr;
}

TEST(FlowObjects, AnImageWiderThanTheRestOfTheLineStartsANewLine)
{
    LayoutHarness h;
    h.Load("<img src=a.bmp><img src=b.bmp>");
    AttachPicture(h.model, 0, 400, 60);
    AttachPicture(h.model, 1, 300, 20);
    h.Relayout();
    const HtmlImage* a = h.model.m_firstImage;
    const HtmlImage* b = a->next;
    EXPECT_EQ(a->x, 12);
    EXPECT_EQ(a->y, 12);
    EXPECT_EQ(a->width, 400);
    EXPECT_EQ(a->height, 60);
    EXPECT_EQ(b->x, 12);
    EXPECT_EQ(b->y, 72);
    EXPECT_EQ(h.Lines("image "), (std::vector<std::string>{"image 12 12 400x60", "image 12 72 300x20"}));
}

TEST(FlowObjects, APrintedPictureTakesTheSizeItHasOnTheScreen)
{
    for (const int dpi : {300, 1200}) {
        LayoutHarness h({0, 0, 8800, 12000});
        h.Load("<img src=a.bmp>text<br>next");
        AttachPicture(h.model, 0, 64, 40);
        h.layout.m_printerDc = &h.dc;
        h.layout.UsePrinterResolution(dpi, dpi);
        h.Relayout();
        const int w = 64 * dpi / 96, ht = 40 * dpi / 96;
        const HtmlImage* image = h.model.m_firstImage;
        EXPECT_EQ(image->width, w) << dpi;
        EXPECT_EQ(image->height, ht) << dpi;
        EXPECT_EQ(h.Lines("image "), (std::vector<std::string>{"image 12 12 64x40 to " + std::to_string(w) + "x" +
                                                               std::to_string(ht)}));
        const DrawnText* next = FindText(h.Words(), "next");
        ASSERT_NE(next, nullptr);
        EXPECT_EQ(next->y, 12 + ht) << "the line is as tall as the printed picture";
    }
}

TEST(FlowObjects, TextAfterAnImageSitsOnTheBottomOfTheLine)
{
    LayoutHarness h;
    h.Load("<img src=a.bmp>text<br>next");
    AttachPicture(h.model, 0, 60, 60);
    h.Relayout();
    const auto words = h.Words();
    const DrawnText* text = FindText(words, "text");
    const DrawnText* next = FindText(words, "next");
    ASSERT_TRUE(text && next);
    EXPECT_EQ(text->x, 72);  // right after the picture: the source has no space between
    EXPECT_EQ(text->y, 12 + 60 - 15);
    EXPECT_EQ(next->y, 12 + 60);  // the line was 60 pixels tall
}

TEST(FlowObjects, AnImageNotLoadedShowsItsAltTextAndAFailedOneTakesNoRoom)
{
    LayoutHarness before;
    before.Load("<img src=a.gif alt=pic>after");
    before.Relayout();
    const auto texts = before.Words();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, "pic");
    EXPECT_EQ(texts[1].x, 12 + 18);  // joined to the alternative text, as the source has it

    LayoutHarness failed;
    failed.Load("<img src=a.bmp alt=pic>after");
    AttachEmptyPicture(failed.model, 0);
    failed.Relayout();
    EXPECT_TRUE(failed.Lines("image ").empty());
    const auto words = failed.Words();
    ASSERT_EQ(words.size(), 1u);
    EXPECT_EQ(words[0].text, "after");
    EXPECT_EQ(words[0].x, 12);
    EXPECT_EQ(failed.model.m_firstImage->width, 0);
    EXPECT_EQ(failed.model.m_firstImage->height, 0);
}

TEST(FlowObjects, APictureLeftOnTheHostForItsSizeSaysSoAfterItsAltText)
{
    LayoutHarness h;
    h.Load("<img src=big.png alt=photo>after");
    h.model.m_firstImage->skippedTooLarge = 1;
    h.Relayout();
    const auto texts = h.Texts();
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts[0].text, std::string("photo") + kSkippedPictureMark);
    const auto words = h.Words();
    const DrawnText* after = FindText(words, "after");
    ASSERT_NE(after, nullptr);
    // The mark takes its room; "after" joins it, as the source has no space between.
    EXPECT_EQ(after->x, 12 + 6 * static_cast<int>(texts[0].text.size())) << "the mark takes its room";
}

TEST(FlowObjects, ACheckBoxOnASixteenPixelLineSitsTenBelowTheLineTop)
{
    LayoutHarness h;
    h.fonts[0].font.height = -6;  // 6 + 10 inside a form: a 16-pixel line
    h.layout.CreateFonts(96);
    h.Load("<form action=go><input type=checkbox name=c></form>");
    h.Relayout();
    const HtmlInput* box = h.model.m_firstForm->firstInput;
    // The form start moves down 9 * 1.2 = 10 from 12: line top 22.
    EXPECT_EQ(box->left, 12);
    EXPECT_EQ(box->top, 22 + 10 - 1);
    EXPECT_EQ(box->right, 12 + 17);
    EXPECT_EQ(box->bottom, 32 + 16 + 10 - 9);
}

TEST(FlowObjects, AResetButtonWithoutValueIsLaidOutForReset)
{
    LayoutHarness h;
    h.Load("<form action=go><input type=reset></form>");
    HtmlInput* button = h.model.m_firstForm->firstInput;
    button->controlId = 10080;
    h.layout.m_buttonCount = 1;
    h.Relayout();
    EXPECT_EQ(button->left, 16);
    EXPECT_EQ(button->right, 12 + 5 * 6 + 24);
    EXPECT_EQ(h.Lines("move "), (std::vector<std::string>{"move 10080 16 31 50 20"}));
    EXPECT_EQ(h.Lines("show "), (std::vector<std::string>{"show 10080 1"}));
}

TEST(FlowObjects, ControlsOutsideTheCreatedRangeAreNotMoved)
{
    LayoutHarness h;
    h.Load("<form action=go><input name=a size=10><select name=s><option>x</select>"
           "<textarea name=t></textarea></form>");
    h.Relayout();  // no controls created: nothing moves
    EXPECT_TRUE(h.Lines("move ").empty());
    const HtmlInput* field = h.model.m_firstForm->firstInput;
    // (12 + 6) * 10 / 2 + 14 in a normal font: a box from pen + 4.
    EXPECT_EQ(field->right - field->left, 90 + 14 - 4);
    EXPECT_EQ(h.model.m_firstForm->firstSelect->left, kUnplacedLeft);
}

TEST(FlowObjects, SelectsAndTextAreasTakeTheirBoxes)
{
    LayoutHarness h;
    h.Load("<form action=go><select name=s><option>short<option>x</select>"
           "<textarea name=t rows=2 cols=10></textarea>after</form>");
    HtmlForm* form = h.model.m_firstForm;
    form->firstSelect->controlId = 10205;
    form->firstTextArea->controlId = 10000;
    h.layout.m_listCount = 1;
    h.layout.m_editCount = 1;
    h.Relayout();
    const HtmlSelect* s = form->firstSelect;
    const HtmlTextArea* t = form->firstTextArea;
    EXPECT_EQ(s->right - s->left, 200 - 4);          // narrow options: 200 wide
    EXPECT_EQ(s->bottom - s->top, (22 - 1) * 5 - 1);  // line height 22 in a form
    EXPECT_EQ(h.Lines("show 10205").size(), 2u);      // hidden, moved, shown
    // The box holds the list opened; the closed control is one line tall.
    EXPECT_EQ(h.Lines("move 10205"), (std::vector<std::string>{"move 10205 " + std::to_string(s->left) + " " +
                                                                 std::to_string(s->top) + " 196 20"}));
    EXPECT_EQ(t->left, s->right + 4);
    EXPECT_EQ(t->right - t->left, 10 * 12 - 4);
    EXPECT_EQ(t->bottom - t->top, 12 * 3 + 8 - 1);
    const auto words = h.Words();
    ASSERT_FALSE(words.empty());
    EXPECT_EQ(words.back().text, "after");
    EXPECT_EQ(words.back().x, 12);
    EXPECT_EQ(words.back().y, t->bottom + 10);
}

TEST(FlowObjects, InsideAFormEveryLineIsTenPixelsTaller)
{
    LayoutHarness h;
    h.Load("<form action=go>a<br>b</form>c<br>d");
    h.Relayout();
    const auto words = h.Words();
    ASSERT_EQ(words.size(), 4u);
    EXPECT_EQ(words[1].y - words[0].y, 22);
    EXPECT_EQ(words[3].y - words[2].y, 15);
}

} // namespace

// Oversized input stays within the model's limits and never breaks the scan.

#include <gtest/gtest.h>

#include <random>

#include "tests/document/ModelDump.h"

namespace {

TEST(LargeInputTest, HundredThousandCharacterTagKeeps511)
{
    // Only the first 511 characters of the tag are kept, so the closing quote and the alt
    // attribute are lost. The unterminated value still counts and gives a src of 502 characters,
    // and alt falls back to its default of one space. The scan nevertheless goes on to the real
    // '>', so "after" is read as text and no rest of the tag leaks into the page.
    const std::string tag = "<img src=\"" + std::string(100000, 's') + "\" alt=lost>after";
    Parsed page(tag);
    EXPECT_EQ(page.result, 1);
    ASSERT_NE(page->m_firstImage, nullptr);
    EXPECT_EQ(page->m_firstImage->src.size(), 511u - 9u);  // "img src=\"" takes 9 of the 511
    EXPECT_EQ(page->m_firstImage->alt.str(), " ");
    EXPECT_EQ(Tokens(*page).back(), Text("after"));
}

TEST(LargeInputTest, HugeTextAreaHoldsOnlyItsText)
{
    const std::string text(1 << 20, 'w');
    Parsed page("<form action=f><textarea name=t rows=30000 cols=30000>" + text + "</textarea>");
    const HtmlTextArea* area = page->m_firstForm->firstTextArea;
    ASSERT_NE(area, nullptr);
    // 30002 * 30000 - 1 is 900,059,999 characters, against 1,048,576 of text.
    EXPECT_EQ(TextAreaCapacity(*area), 30002LL * 30000 - 1);
    EXPECT_EQ(area->text.size(), text.size());
    // The string must grow with the text it receives. Reserving the full capacity when the tag is
    // read would take some 900 megabytes for this small page.
    EXPECT_LT(area->text.capacity(), 4 * text.size());
}

// Adding an option must not walk the list to its end: over 100,000 options that would come to
// about five billion steps. m_curOption is checked as the last record added.
TEST(LargeInputTest, SelectWithHundredThousandOptions)
{
    std::string html = "<form action=f><select name=s>";
    for (int i = 0; i < 100000; ++i)
        html += "<option value=" + std::to_string(i) + ">item " + std::to_string(i) + "\n";
    html += "</select>";
    Parsed page(html);
    const HtmlSelect* select = page->m_firstForm->firstSelect;
    EXPECT_EQ(ListLength(select->firstOption), 100000);
    EXPECT_EQ(page->m_curOption->text.str(), "item 99999");
    EXPECT_EQ(page->m_curOption->value.str(), "99999");
}

TEST(LargeInputTest, TenMegabytePageParsesWhole)
{
    const std::string block = "<p>Some text with a <a href=\"l.htm#f\">link</a> and "
                              "<img src=i.gif alt=x>.\n<pre>a\tb\n</pre>";
    std::string html;
    // The shift binds tighter than the comparison, so the limit is 10,485,760 bytes. Whole blocks
    // are added, which makes the division below exact.
    while (html.size() < 10u << 20)
        html += block;
    Parsed page(html);
    EXPECT_EQ(page.result, 1);
    const std::size_t blocks = html.size() / block.size();
    EXPECT_EQ(ListLength(page->m_firstAnchor), static_cast<int>(blocks));
    EXPECT_EQ(ListLength(page->m_firstImage), static_cast<int>(blocks));
    // The block ends in </pre> with nothing behind it, so any other last element would mean that
    // the scan stopped early.
    EXPECT_EQ(page->m_curElement->type, ELEM_PRE);
}

// Pieces that reach every mode and rule, shuffled into random pages: every
// page parses, and every list is terminated and in order.
TEST(LargeInputTest, RandomPagesParseCleanly)
{
    // The last piece is one NUL byte; its length is given because a string made from the literal
    // alone would end at the NUL and be empty.
    const std::vector<std::string> pieces = {
        "<", ">", "</", "<!", "=", "\"", " ", "\n", "\r", "\t", "&lt;", "&", "a", "#", "<a href=",
        "<img src=", " ismap", "<form action=x>", "<input ", "size=", "-9", "99999", "<textarea ",
        "rows=", "cols=", "</textarea>", "<select ", "<option ", "selected", "</select>", "<pre>",
        "</pre>", "<plaintext>", "</plain", "<title>", "</title>", "name=", "value=", "type=int",
        std::string(90, 'x'), std::string("\0", 1)};
    // The seed is fixed and the sequence of mt19937 is set by the standard, so each run builds the
    // same pages and a failure can be repeated.
    std::mt19937 random(12345);
    for (int round = 0; round < 3000; ++round) {
        std::string html;
        const int count = 1 + static_cast<int>(random() % 60);
        for (int i = 0; i < count; ++i)
            html += pieces[random() % pieces.size()];
        Parsed page(html);
        const HtmlElement* last = nullptr;
        for (const HtmlElement* e = page->m_firstElement; e; e = e->next)
            last = e;
        // The current element must be the tail of the list, as new elements are appended there. On
        // a page that yields no elements both pointers are null.
        ASSERT_EQ(last, page->m_curElement) << html;
        for (const HtmlForm* f = page->m_firstForm; f; f = f->next) {
            for (const HtmlInput* in = f->firstInput; in; in = in->next) {
                ASSERT_EQ(in->form, f);
                ASSERT_GE(in->size, 1);
                ASSERT_LE(in->value.size(), static_cast<std::size_t>(in->size));
            }
            for (const HtmlTextArea* t = f->firstTextArea; t; t = t->next)
                ASSERT_LE(static_cast<std::int64_t>(t->text.size()), TextAreaCapacity(*t));
        }
        // Three of the 90-letter pieces after <title> make 270 characters, so the random pages can
        // reach this limit.
        ASSERT_LE(page->m_title.size(), 254u);
    }
}

} // namespace

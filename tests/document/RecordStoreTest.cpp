// The model's record and text stores: records keep their addresses while the
// store grows, all of them are destroyed on Clear, and a text of the store
// copied out of a record outlives the page.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/core/PageModel.h"
#include "document/core/RecordStore.h"
#include "document/core/TextStore.h"
#include "tests/document/ModelDump.h"

namespace {

struct CountedRecord {
    static inline int alive = 0;
    int value = 0;
    CountedRecord() { ++alive; }
    ~CountedRecord() { --alive; }
};

TEST(RecordStoreTest, RecordsStayInPlaceAndAreAllDestroyed)
{
    for (const int count : {0, 1, 16, 17, 5000, 20000}) {
        RecordStore<CountedRecord> store;
        std::vector<CountedRecord*> made;
        for (int i = 0; i < count; ++i) {
            CountedRecord& record = store.emplace_back();
            record.value = i;
            made.push_back(&record);
        }
        EXPECT_EQ(store.size(), static_cast<std::size_t>(count));
        EXPECT_EQ(CountedRecord::alive, count);
        for (int i = 0; i < count; ++i)
            ASSERT_EQ(made[static_cast<std::size_t>(i)]->value, i) << "record " << i << " of " << count;
        store.Clear();
        EXPECT_EQ(CountedRecord::alive, 0) << count;
        EXPECT_EQ(store.size(), 0u);
        store.emplace_back();  // usable again; the destructor frees it
    }
    EXPECT_EQ(CountedRecord::alive, 0);
}

TEST(KeptTextTest, CopyOutlivesThePageAndMoveKeepsTheText)
{
    HtmlString copied;
    HtmlString assigned("old");
    {
        PageModel model;
        HtmlString kept = model.KeepText(std::string(100, 'k'));
        ASSERT_FALSE(kept.isNull());
        copied = kept;
        HtmlString moved = std::move(kept);
        EXPECT_TRUE(kept.isNull());
        EXPECT_EQ(moved.str(), std::string(100, 'k'));
        moved.append("!");
        EXPECT_EQ(moved.size(), 101u);
        assigned = moved;
        moved.reset();
        EXPECT_TRUE(moved.isNull());
        EXPECT_FALSE(model.KeepText(std::string()).isNull());  // kept empty, not null
    }
    EXPECT_EQ(copied.str(), std::string(100, 'k'));
    EXPECT_EQ(assigned.str(), std::string(100, 'k') + "!");
}

// Texts of every size the parser keeps, around the block sizes and past
// them, stay intact and in place while the store fills, zero-terminated.
TEST(TextStoreTest, TextsOfEverySizeStayIntactAndInPlace)
{
    for (const std::size_t expected : {std::size_t{0}, std::size_t{100}, std::size_t{1} << 20}) {
        TextStore store;
        store.ExpectPageOf(expected);
        std::vector<std::string> written;
        std::vector<HtmlString> kept;
        std::vector<const char*> where;
        const std::size_t sizes[] = {0, 1, 3, 4, 5, 15, 16, 80, 511, 4091, 4092, 5000, 70000, 3u << 20};
        for (int round = 0; round < 40; ++round) {
            for (const std::size_t size : sizes) {
                std::string text(size, static_cast<char>('a' + round % 26));
                if (size > 2)
                    text[size / 2] = '\0';  // a zero inside a text is kept, the length says where it ends
                written.push_back(text);
                kept.push_back(store.Keep(text));
                where.push_back(kept.back().c_str());
            }
        }
        for (std::size_t i = 0; i < kept.size(); ++i) {
            ASSERT_EQ(kept[i].view(), written[i]) << i;
            ASSERT_EQ(kept[i].c_str(), where[i]) << i;
            ASSERT_EQ(kept[i].c_str()[written[i].size()], '\0') << i;
            ASSERT_FALSE(kept[i].isNull());
        }
        kept.clear();
        store.Clear();
        EXPECT_EQ(store.Keep("again").view(), "again");  // usable after Clear
    }
}

// Changing a text of the store makes it the record's own: the stored bytes
// (which a neighbour's text follows) are never written.
TEST(TextStoreTest, ChangingAStoredTextLeavesTheStoreAlone)
{
    TextStore store;
    HtmlString first = store.Keep("abc");
    const HtmlString second = store.Keep("def");
    HtmlString third = store.Keep("ghi");
    first.append("XYZXYZXYZXYZXYZXYZXYZ");
    third.assign("long enough to be written over the next text if it were in place");
    EXPECT_EQ(first.view(), "abcXYZXYZXYZXYZXYZXYZXYZ");
    EXPECT_EQ(second.view(), "def");
    EXPECT_EQ(third.view(), "long enough to be written over the next text if it were in place");
    EXPECT_GE(first.capacity(), first.size());
}

// An element stands for one record, found only through its own kind.
TEST(ElementRecordTest, RecordOfTheElementsKindOnly)
{
    Parsed page("<a href=x>l</a><img src=p.gif><form action=f><input name=i><textarea name=t></textarea>"
                "<select name=s><option>o</select></form>");
    int withRecord = 0;
    for (const HtmlElement* e = page->m_firstElement; e; e = e->next) {
        const int records = (e->anchor() != nullptr) + (e->image() != nullptr) + (e->input() != nullptr) +
                            (e->textArea() != nullptr) + (e->select() != nullptr);
        EXPECT_LE(records, 1) << e->type;
        withRecord += records;
        if (e->anchor()) {
            EXPECT_EQ(e->anchor()->element, e);
        }
    }
    EXPECT_EQ(withRecord, 5);
    EXPECT_EQ(page->m_firstForm->firstInput->name.view(), "i");
    HtmlElement element;
    HtmlImage image;
    element.type = ELEM_IMG;
    element.SetImage(&image);
    EXPECT_EQ(element.image(), &image);
    element.type = ELEM_TEXT;  // a text run stands for no record
    EXPECT_EQ(element.image(), nullptr);
}

// A model parses page after page through its scratch texts: each page comes
// out as a new model makes it.
TEST(ElementRecordTest, ReusedModelParsesLikeANewOne)
{
    const std::string pages[] = {
        "<p align=center>a long run of text that is longer than the small string room <b>bold</b>\n"
        "<a href=\"far.htm#frag\" name=n>link</a> <img src=i.gif alt=\"&lt;alt&gt;\"> &amp; more",
        "<form action=/f><input name=q value=\"a value longer than sixteen\"><select name=s>"
        "<option value=v>one<option selected>two</select><textarea>t &amp; t</textarea></form>x",
        "<pre>\n a\tb\n</pre><div class=\"wrapper with a long class name\">d</div><font size=+1 color=red>f</font>",
        "y",
    };
    PageModel reused;
    for (const std::string& page : pages) {
        reused.ClearPage();
        ASSERT_EQ(ParsePage(reused, page.data(), page.size()), 1);
        Parsed fresh(page);
        EXPECT_EQ(Tokens(reused), Tokens(*fresh)) << page;
        EXPECT_EQ(reused.m_title, fresh->m_title);
        EXPECT_EQ(ListLength(reused.m_firstAnchor), ListLength(fresh->m_firstAnchor));
        EXPECT_EQ(ListLength(reused.m_firstImage), ListLength(fresh->m_firstImage));
    }
}

// The element record is the bulk of a page's model (one per tag and run).
TEST(ElementRecordTest, ElementRecordStaysSmall)
{
    EXPECT_LE(sizeof(HtmlElement), 48u);
}

} // namespace

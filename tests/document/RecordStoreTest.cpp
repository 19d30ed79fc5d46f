// The model's record and text stores: records keep their addresses while the
// store grows, all of them are destroyed on Clear, and a text of the store
// copied out of a record outlives the page.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/core/PageModel.h"
#include "document/core/RecordStore.h"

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

} // namespace

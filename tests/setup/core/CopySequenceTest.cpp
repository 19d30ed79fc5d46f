/*
 * Steps a CopySequence tick by tick and checks the index, text and done flag it returns. A tick
 * names the file to copy now, if there is one, and at the same time announces the next, so three
 * sources take four ticks and an empty list takes one. The last expected tick is the one that
 * reports done.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "setup/core/CopySequence.h"

namespace ulv::setup {
namespace {

// A nullopt copyIndex stands for a tick that copies nothing.
struct ExpectedTick {
    std::optional<std::size_t> copyIndex;
    std::string statusText;
    bool done;
};

void ExpectTicks(const std::vector<std::string>& sources, const std::vector<ExpectedTick>& expected)
{
    // Done() is asked after the whole table, so a table has to run to the final tick.
    CopySequence sequence(sources);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const CopyTick tick = sequence.Tick();
        EXPECT_EQ(tick.copyIndex, expected[i].copyIndex) << "tick " << i;
        EXPECT_EQ(tick.statusText, expected[i].statusText) << "tick " << i;
        EXPECT_EQ(tick.done, expected[i].done) << "tick " << i;
    }
    EXPECT_TRUE(sequence.Done());
}

TEST(CopySequence, EachFileIsAnnouncedOneTickBeforeItIsCopied)
{
    ExpectTicks({"/d/a", "/d/b", "/d/c"}, {{std::nullopt, "Copying /d/a ...", false},
                                           {0, "Copying /d/b ...", false},
                                           {1, "Copying /d/c ...", false},
                                           {2, "Ulvane Install Done !", true}});
}

TEST(CopySequence, OneFile)
{
    ExpectTicks({"/d/a"}, {{std::nullopt, "Copying /d/a ...", false}, {0, "Ulvane Install Done !", true}});
}

TEST(CopySequence, NoFilesIsDoneOnTheFirstTick)
{
    ExpectTicks({}, {{std::nullopt, "Ulvane Install Done !", true}});
}

TEST(CopySequence, TickAfterDoneCopiesNothingMore)
{
    CopySequence sequence({"/d/a"});
    sequence.Tick();
    sequence.Tick();
    const CopyTick late = sequence.Tick();
    EXPECT_EQ(late.copyIndex, std::nullopt);
    EXPECT_TRUE(late.done);
}

}  // namespace
}  // namespace ulv::setup

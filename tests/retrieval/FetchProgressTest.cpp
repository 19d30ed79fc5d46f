#include <gtest/gtest.h>

#include "retrieval/core/FetchProgress.h"

namespace {

struct TextCase {
    std::int64_t done;
    std::int64_t size;
    std::optional<std::int64_t> rate;
    const char* expected;
};

class FetchProgressTextTable : public ::testing::TestWithParam<TextCase> {};

TEST_P(FetchProgressTextTable, SaysBytesOfTheSizeAndTheRate)
{
    const TextCase& c = GetParam();
    EXPECT_EQ(FetchProgressText(c.done, c.size, c.rate), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FetchProgressTextTable,
    ::testing::Values(TextCase{12345, 67890, 4321, "Received 12,345 of 67,890 bytes (18%), 4,321 bytes/s"},
                      TextCase{0, 1000, std::nullopt, "Received 0 of 1,000 bytes (0%)"},
                      TextCase{1000, 1000, 999, "Received 1,000 of 1,000 bytes (100%), 999 bytes/s"},
                      TextCase{1234567, -1, 1000000, "Received 1,234,567 bytes, 1,000,000 bytes/s"},
                      TextCase{0, 0, std::nullopt, "Received 0 of 0 bytes"},
                      // A sender that sends more than it announced: never past 100%.
                      TextCase{2000, 1000, 10, "Received 2,000 of 1,000 bytes (100%), 10 bytes/s"},
                      TextCase{999, 100000000000, std::nullopt, "Received 999 of 100,000,000,000 bytes (0%)"}));

TEST(FetchProgressMeter, ShowsTheFirstCountAtOnceThenAtMostEveryHalfSecond)
{
    FetchProgressMeter meter;
    std::vector<std::uint64_t> shownAt;
    std::int64_t done = 0;
    for (std::uint64_t now = 1000; now <= 3000; now += 20, done += 100)
        if (meter.Update(done, 100000, now))
            shownAt.push_back(now);
    ASSERT_FALSE(shownAt.empty());
    EXPECT_EQ(shownAt.front(), 1000u);
    for (std::size_t i = 1; i < shownAt.size(); ++i)
        EXPECT_GE(shownAt[i] - shownAt[i - 1], FetchProgressMeter::kIntervalMs);
    EXPECT_EQ(shownAt, (std::vector<std::uint64_t>{1000, 1500, 2000, 2500, 3000}));
}

TEST(FetchProgressMeter, WaitsForTheSizeOrTheFirstBytes)
{
    FetchProgressMeter meter;
    EXPECT_FALSE(meter.Update(0, -1, 0));
    EXPECT_FALSE(meter.Update(0, -1, 900));
    EXPECT_EQ(meter.Update(0, 5000, 950), "Received 0 of 5,000 bytes (0%)");
}

TEST(FetchProgressMeter, TheRateCountsFromWhereTheFileBeganToArrive)
{
    FetchProgressMeter meter;
    // A resumed file: 40,000 bytes were already there.
    ASSERT_TRUE(meter.Update(40000, 50000, 10000));
    EXPECT_EQ(meter.Update(42000, 50000, 12000), "Received 42,000 of 50,000 bytes (84%), 1,000 bytes/s");
}

TEST(FetchProgressMeter, TheEndIsShownWhateverTheTime)
{
    FetchProgressMeter meter;
    EXPECT_FALSE(meter.Final(0, -1, 0)) << "nothing shown, nothing to finish";
    ASSERT_TRUE(meter.Update(0, 3000, 1000));
    EXPECT_FALSE(meter.Update(2000, 3000, 1200));
    EXPECT_EQ(meter.Final(3000, 3000, 1300), "Received 3,000 of 3,000 bytes (100%), 10,000 bytes/s");
}

} // namespace

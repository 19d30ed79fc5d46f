// Watching a line for the end of the call: the carrier's drop and the modem's
// NO CARRIER, each told once.

#include <gtest/gtest.h>

#include <string>

#include "ulvport/core/line/CarrierDropWatch.h"
#include "ulvport/core/line/ModemResultWatch.h"

using ulvport::CarrierDropWatch;
using ulvport::ModemResultWatch;

TEST(CarrierDropWatch, ADropAfterTheCarrierWasUpIsToldOnce)
{
    CarrierDropWatch watch;
    EXPECT_FALSE(watch.Sample(false)) << "a modem waiting for a call";
    EXPECT_FALSE(watch.Sample(true));
    EXPECT_TRUE(watch.Sample(false));
    EXPECT_FALSE(watch.Sample(false));
    EXPECT_FALSE(watch.LineEnded()) << "the end of the line after the drop is the same end";
    watch.Reset();
    EXPECT_TRUE(watch.LineEnded()) << "a line that ends without a carrier of its own";
    EXPECT_FALSE(watch.LineEnded());
}

TEST(CarrierDropWatch, ANewCallIsWatchedAgain)
{
    CarrierDropWatch watch;
    watch.Sample(true);
    EXPECT_TRUE(watch.Sample(false));
    watch.Sample(true);
    EXPECT_TRUE(watch.Sample(false));
}

TEST(ModemResultWatch, NoCarrierIsFoundWholeAndSplitOverReads)
{
    const std::string text = "$ exit\r\n\r\nNO CARRIER\r\n";
    for (std::size_t split = 0; split <= text.size(); ++split) {
        ModemResultWatch watch;
        const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
        const bool first = watch.Feed(bytes, split);
        const bool second = watch.Feed(bytes + split, text.size() - split);
        EXPECT_TRUE(first != second) << "split at " << split;
    }
    ModemResultWatch watch;
    const std::string other = "NO CARRIE R, CARRIER, NO  CARRIER";
    EXPECT_FALSE(watch.Feed(reinterpret_cast<const uint8_t*>(other.data()), other.size()));
}

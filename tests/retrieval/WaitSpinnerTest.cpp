#include <gtest/gtest.h>

#include "retrieval/core/WaitSpinner.h"

namespace {

TEST(WaitSpinner, BeginsWithADashAndTurns)
{
    std::string text = "Downloading HTML file: http://h/ from internet ... ";
    WaitSpinner::Begin(text);
    EXPECT_EQ(text, "Downloading HTML file: http://h/ from internet .. -");
    std::string seen;
    for (int i = 0; i < 5; ++i) {
        WaitSpinner::Advance(text);
        seen += text.back();
    }
    EXPECT_EQ(seen, "\\|/-\\");
}

TEST(WaitSpinner, ShortTextGrows)
{
    std::string text;
    WaitSpinner::Begin(text);
    EXPECT_EQ(text, " -");
}

}  // namespace

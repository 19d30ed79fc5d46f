/*
 * Checks how bytes are sorted into classes and how a mask accepts or refuses a byte by its class.
 * Single bytes with a known class come first, then each mask is swept over a range of byte values,
 * so a byte put in the wrong class shows up there too.
 */
#include <gtest/gtest.h>

#include "document/core/FilterClasses.h"

namespace {

TEST(FilterClassesTest, ClassOfEachKind)
{
    EXPECT_EQ(FilterCharClass('\b'), kClassControl);
    EXPECT_EQ(FilterCharClass('\r'), kClassControl);
    EXPECT_EQ(FilterCharClass('7'), kClassDigit);
    EXPECT_EQ(FilterCharClass('q'), kClassLetter);
    EXPECT_EQ(FilterCharClass('Z'), kClassLetter);
    for (char c : std::string("#*,-"))
        EXPECT_EQ(FilterCharClass(static_cast<unsigned char>(c)), kClassDialSign) << c;
    EXPECT_EQ(FilterCharClass('.'), kClassOther);
    EXPECT_EQ(FilterCharClass(' '), kClassOther);
    // A byte above 127 is of the class other, even where a code page makes it a letter.
    EXPECT_EQ(FilterCharClass(0xE9), kClassOther);
}

TEST(FilterClassesTest, TextMaskAcceptsEverything)
{
    for (int c = 0; c < 256; ++c)
        EXPECT_TRUE(FilterAccepts(kMaskAnyText, static_cast<unsigned char>(c))) << c;
}

TEST(FilterClassesTest, NumberMaskAcceptsDigitsAndControlsOnly)
{
    std::string accepted;
    // The sweep starts at 32 because control characters such as '\b' pass this mask too and would
    // spoil the comparison with the ten digits.
    for (int c = 32; c < 256; ++c) {
        if (FilterAccepts(kMaskDigitsOnly, static_cast<unsigned char>(c)))
            accepted.push_back(static_cast<char>(c));
    }
    EXPECT_EQ(accepted, "0123456789");
    EXPECT_TRUE(FilterAccepts(kMaskDigitsOnly, '\b'));
    EXPECT_FALSE(FilterAccepts(kMaskDigitsOnly, '-'));
    EXPECT_FALSE(FilterAccepts(kMaskDigitsOnly, '.'));
}

} // namespace

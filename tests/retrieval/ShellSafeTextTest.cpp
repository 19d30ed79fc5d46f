#include <gtest/gtest.h>

#include <random>

#include "retrieval/core/ShellSafeText.h"

namespace {

// What may stand inside double quotes in sh, bash, ksh, csh and zsh without
// meaning anything to any of them: no '"', '$', '`', '\', '!', control or 8-bit
// byte, no space.
void ExpectQuoteSafe(const std::string& text)
{
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        ASSERT_TRUE(c > 0x20 && c < 0x7F && c != '"' && c != '$' && c != '`' && c != '\\' && c != '!') << text;
    }
}

TEST(ShellSafeAddress, AnyBytesComeOutQuoteSafeAndStayThatWay)
{
    std::mt19937 random(8);
    std::uniform_int_distribution<int> byte(0, 255), length(0, 40);
    const std::string interesting = "\\!\"$`\n\r ";
    for (int round = 0; round < 5000; ++round) {
        std::string text;
        for (int n = length(random); n > 0; --n)
            text += static_cast<char>(byte(random) < 128 ? interesting[static_cast<size_t>(byte(random)) % interesting.size()]
                                                         : byte(random));
        const std::string safe = ShellSafeAddress(text);
        ExpectQuoteSafe(safe);
        ASSERT_EQ(ShellSafeAddress(safe), safe) << text;
        ExpectQuoteSafe(ShellSafeFormData(text));
    }
}

TEST(ShellSafeAddress, AnExclamationMarkTravelsPercentEncoded)
{
    // The backslash of "\!" (as the address would be written for an interactive shell) goes.
    EXPECT_EQ(ShellSafeAddress("http://h/a!b\\!c!!d"), "http://h/a%21b%21c%21%21d");
    EXPECT_EQ(ShellSafeAddress("http://h/a\\\\!b\\c"), "http://h/a%5C%21b%5Cc");
    EXPECT_EQ(ShellSafeFormData("a\\!b"), "a%5C%21b");
}

TEST(ShellSafeAddress, KeepsOrdinaryAddressesAsTheyAre)
{
    const std::string address = "http://h.org:8080/a-b_c/~d/e.cgi?x=1&y=%41;z=(2)|'q'#frag";
    EXPECT_EQ(ShellSafeAddress(address), address);
}

TEST(SafeHostFileName, AcceptsOnlyBareShortNames)
{
    for (const char* good : {"html0.htm", "a.c", "my_file-.GIF", "post12.htm", "x"})
        EXPECT_TRUE(IsSafeHostFileName(good)) << good;
    for (const char* bad : {"", "-rf", ".profile", "a/b", "..", "a b", "a;b", "a`b", "a$b", "toolongname.htm", "a\nb"})
        EXPECT_FALSE(IsSafeHostFileName(bad)) << bad;
}

}  // namespace

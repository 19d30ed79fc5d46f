#include <gtest/gtest.h>

#include <random>

#include "retrieval/core/ShellSafeText.h"

namespace {

// What may stand inside double quotes in sh, bash and csh without meaning
// anything to them: no '"', '$', '`', control or 8-bit byte, no space, and a
// backslash only as the escape of a '!', which always has one.
void ExpectQuoteSafe(const std::string& text)
{
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        ASSERT_TRUE(c > 0x20 && c < 0x7F && c != '"' && c != '$' && c != '`') << text;
        ASSERT_TRUE(c != '\\' || (i + 1 < text.size() && text[i + 1] == '!')) << text;
        ASSERT_TRUE(c != '!' || (i > 0 && text[i - 1] == '\\')) << text;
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
        const std::string data = ShellSafeFormData(text);
        ExpectQuoteSafe(data);
        ASSERT_EQ(data.find_first_of("\\!"), std::string::npos) << text;
    }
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

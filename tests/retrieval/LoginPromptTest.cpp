/*
 * Checks how the host's recent output is reduced to the last line a user would see, and how that
 * output tells a shell from a login dialogue or a silent host.
 */
#include <gtest/gtest.h>

#include "retrieval/core/LoginPrompt.h"

namespace {

TEST(LoginPrompt, TheLastLineIsReadAsTheScreenShowsIt)
{
    // Backspaces take characters away, so "abc", two of them and "d" leave "ad". Trailing blanks
    // and empty lines are dropped.
    const std::vector<std::pair<std::string, std::string>> table = {
        {"Last login: never\r\n$ ", "$"},
        {"login: \r\n\r\n", "login:"},
        {"\x1b[1;32mme@host\x1b[0m:~$ ", "me@host:~$"},
        {"\x1b]0;title\x07$ ", "$"},
        {"abc\b\bd", "ad"},
        {"one\rtwo", "two"},
        {"", ""},
    };
    for (const auto& [recent, shown] : table)
        EXPECT_EQ(LastShownLine(recent), shown) << recent;
}

TEST(LoginPrompt, AShellIsAnythingButALoginDialogue)
{
    EXPECT_EQ(JudgeHostStanding("$ ", true), HostStanding::AtShell);
    EXPECT_EQ(JudgeHostStanding("Password changed.\r\n$ ", true), HostStanding::AtShell);
    EXPECT_EQ(JudgeHostStanding("me@shell's password: ", true), HostStanding::AtLogin);
    EXPECT_EQ(JudgeHostStanding("LOGIN: ", true), HostStanding::AtLogin);
    EXPECT_EQ(JudgeHostStanding("$ ", false), HostStanding::Silent);
}

}  // namespace

#include <gtest/gtest.h>

#include "retrieval/core/FetchResult.h"
#include "tests/retrieval/TempDir.h"

namespace {

TEST(FetchResult, ANonEmptyFileHasArrived)
{
    TempDir cache;
    cache.Write("html1.htm", "<html>");
    cache.Write("error.msg", "stale\n");
    const FetchResult r = CheckFetchResult(cache.path(), "html1.htm", HostProgram::lynx);
    EXPECT_TRUE(r.arrived);
    EXPECT_EQ(r.message, "");
    EXPECT_TRUE(cache.Has("error.msg"));  // only read when the document is missing
}

struct EmptyCase {
    HostProgram program;
    const char* message;
};

class EmptyFile : public ::testing::TestWithParam<EmptyCase> {};

TEST_P(EmptyFile, ShowsTheMessageOfTheHostProgram)
{
    TempDir cache;
    cache.Write("html1.htm", "");
    const FetchResult r = CheckFetchResult(cache.path(), "html1.htm", GetParam().program);
    EXPECT_FALSE(r.arrived);
    EXPECT_EQ(r.message, GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Programs, EmptyFile,
    ::testing::Values(
        EmptyCase{HostProgram::lynx, "File downloaded is empty! Please check Lynx Program\nin your shell account."},
        EmptyCase{HostProgram::ulvagent,
                  "File downloaded is empty! Please check ulvagent Program\nin your shell account."},
        EmptyCase{HostProgram::vax_lynx, "File downloaded is empty! Please check Lynx Program\nin your VAX account."},
        EmptyCase{HostProgram::vax_www, "File downloaded is empty! Please check WWW Program\nin your VAX account."},
        EmptyCase{HostProgram::www, "File downloaded is empty! Please check WWW Program\nin your shell account."}));

struct MessageFileCase {
    std::vector<std::pair<std::string, std::string>> files;
    const char* expected;
    const char* taken;  // the file read and deleted
};

class MessageFiles : public ::testing::TestWithParam<MessageFileCase> {};

TEST_P(MessageFiles, AreReadInTheirOrderAndDeleted)
{
    TempDir cache;
    for (const auto& [name, text] : GetParam().files)
        cache.Write(name, text);
    const FetchResult r = CheckFetchResult(cache.path(), "html1.htm", HostProgram::ulvagent);
    EXPECT_FALSE(r.arrived);
    EXPECT_EQ(r.message, GetParam().expected);
    EXPECT_FALSE(cache.Has(GetParam().taken));
    for (const auto& [name, text] : GetParam().files)
        EXPECT_TRUE(name == GetParam().taken || cache.Has(name)) << name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MessageFiles,
    ::testing::Values(
        MessageFileCase{{{"error.msg", "ulvagent could not fetch http://h/x\n404 Not Found\n"}},
                        "404 Not Found", "error.msg"},
        MessageFileCase{{{"error.msg", "Cannot connect\n"}}, "Cannot connect", "error.msg"},
        MessageFileCase{{{"error.msg", "one\ntwo\nthree\n"}, {"confirm.msg", "c\n"}}, "two", "error.msg"},
        MessageFileCase{{{"prompt.msg", "Enter name\n"}, {"userpw.msg", "u\n"}},
                        "Enter name\n User authorization is not supported in current release.", "prompt.msg"},
        MessageFileCase{{{"passwd.msg", "Password for realm"}},
                        "Password for realm\n User authorization is not supported in current release.", "passwd.msg"},
        MessageFileCase{{{"userpw.msg", "a\x1b[2Jb\r\n"}},
                        "a[2Jb\n User authorization is not supported in current release.", "userpw.msg"}));

TEST(FetchResult, WithNothingAtAllShowsNothing)
{
    TempDir cache;
    const FetchResult r = CheckFetchResult(cache.path(), "html1.htm", HostProgram::lynx);
    EXPECT_FALSE(r.arrived);
    EXPECT_EQ(r.message, "");
}

TEST(FetchResult, CutsAnOverlongMessageLine)
{
    TempDir cache;
    cache.Write("error.msg", std::string(1000, 'x') + "\n");
    EXPECT_EQ(CheckFetchResult(cache.path(), "html1.htm", HostProgram::ulvagent).message.size(), 255u);
}

TEST(TransferStatus, ZeroIsCheckedFiveAndSixAreCancelled)
{
    EXPECT_EQ(ClassifyTransferStatus(0), TransferVerdict::CheckFile);
    EXPECT_EQ(ClassifyTransferStatus(5), TransferVerdict::Cancelled);
    EXPECT_EQ(ClassifyTransferStatus(6), TransferVerdict::Cancelled);
    EXPECT_EQ(ClassifyTransferStatus(1), TransferVerdict::Failed);
    EXPECT_EQ(ClassifyTransferStatus(-1), TransferVerdict::Failed);
}

}  // namespace

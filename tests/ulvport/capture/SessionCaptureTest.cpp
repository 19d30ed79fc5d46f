// The session log's file: text and raw forms, everything written by the stop,
// a file that cannot be written.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "ulvport/core/capture/SessionCapture.h"

namespace {

using ulvport::SessionCapture;

std::string ReadAll(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class SessionCaptureFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir = std::filesystem::temp_directory_path() /
                ("ulv-capture-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }

    void Record(SessionCapture& capture, const std::string& bytes, bool vt52 = false)
    {
        capture.Record(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), vt52);
    }

    std::filesystem::path m_dir;
};

TEST_F(SessionCaptureFile, TextAndRawFormsOfTheSameBytes)
{
    const std::string bytes = "\x1b[32mok\x1b[0m\r\nprompt$ ";
    struct {
        SessionCapture::Form form;
        std::string expected;
    } const cases[] = {{SessionCapture::Form::Text, "ok\nprompt$"}, {SessionCapture::Form::Raw, bytes}};
    for (const auto& c : cases) {
        const auto path = m_dir / "log";
        SessionCapture capture;
        ASSERT_TRUE(capture.Start(path.string(), c.form));
        EXPECT_TRUE(capture.Running());
        Record(capture, bytes.substr(0, 7));
        Record(capture, bytes.substr(7));
        EXPECT_TRUE(capture.Stop());
        EXPECT_FALSE(capture.Running());
        EXPECT_EQ(ReadAll(path), c.expected);
    }
}

TEST_F(SessionCaptureFile, AFloodIsAllThereAfterTheStopAndTheDestructor)
{
    std::string sent;
    for (int i = 1; i <= 200000; ++i)
        sent += std::to_string(i) + "\r\n";
    std::string expected;
    for (int i = 1; i <= 200000; ++i)
        expected += std::to_string(i) + "\n";
    {
        SessionCapture capture;
        ASSERT_TRUE(capture.Start((m_dir / "flood").string(), SessionCapture::Form::Text));
        for (size_t at = 0; at < sent.size(); at += 4093)
            Record(capture, sent.substr(at, 4093));
        // Going away stops the log.
    }
    EXPECT_EQ(ReadAll(m_dir / "flood"), expected);
}

TEST_F(SessionCaptureFile, AFlushWritesTheEndedLinesSoFar)
{
    SessionCapture capture;
    ASSERT_TRUE(capture.Start((m_dir / "log").string(), SessionCapture::Form::Text));
    Record(capture, "done\r\n$ ");
    EXPECT_EQ(ReadAll(m_dir / "log"), "") << "held until there is enough";
    capture.Flush();
    EXPECT_EQ(ReadAll(m_dir / "log"), "done\n") << "the prompt's line is not ended yet";
    capture.Stop();
    EXPECT_EQ(ReadAll(m_dir / "log"), "done\n$");
}

TEST_F(SessionCaptureFile, StartingAgainStopsTheFirstLogAndEmptiesTheNewFile)
{
    SessionCapture capture;
    ASSERT_TRUE(capture.Start((m_dir / "a").string(), SessionCapture::Form::Text));
    Record(capture, "first line\r\nhalf");
    std::ofstream(m_dir / "b") << "old contents";
    ASSERT_TRUE(capture.Start((m_dir / "b").string(), SessionCapture::Form::Raw));
    Record(capture, "x");
    capture.Stop();
    EXPECT_EQ(ReadAll(m_dir / "a"), "first line\nhalf");
    EXPECT_EQ(ReadAll(m_dir / "b"), "x");
}

TEST_F(SessionCaptureFile, AFileThatCannotBeOpenedOrWrittenIsSaid)
{
    SessionCapture capture;
    EXPECT_FALSE(capture.Start((m_dir / "no such dir" / "log").string(), SessionCapture::Form::Text));
    EXPECT_FALSE(capture.Running());
    if (std::filesystem::exists("/dev/full")) {
        ASSERT_TRUE(capture.Start("/dev/full", SessionCapture::Form::Raw));
        Record(capture, std::string(100000, 'x'));
        EXPECT_FALSE(capture.Stop()) << "a full disk is a failed log";
        EXPECT_TRUE(capture.Failed());
    }
}

}  // namespace

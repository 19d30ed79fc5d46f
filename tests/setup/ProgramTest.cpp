#include <gtest/gtest.h>

#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

#include <filesystem>

#include "tests/setup/SetupTestFiles.h"

namespace ulv::setup {
namespace {

QString SetupProgram()
{
    return QFileInfo(qEnvironmentVariable("ULV_BINARY_DIR") + "/setup").absoluteFilePath();
}

// Started where there is no setup.lst, the installer ends at once and
// leaves the directory as it was.
TEST(SetupProgram, WithoutListFileEndsWithoutDoingAnything)
{
    test::ScratchDir scratch;
    ASSERT_TRUE(std::filesystem::exists(SetupProgram().toStdString())) << "build the setup target";
    QProcess setup;
    setup.setWorkingDirectory(QString::fromStdString(scratch.path()));
    setup.start(SetupProgram(), {});
    ASSERT_TRUE(setup.waitForFinished(30000));
    EXPECT_EQ(setup.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(setup.exitCode(), 1);
    EXPECT_TRUE(std::filesystem::is_empty(scratch.path()));
}

}  // namespace
}  // namespace ulv::setup

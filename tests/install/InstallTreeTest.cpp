#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "tests/support/RunProgram.h"

using testsupport::RunProgram;

namespace {

// One `cmake --install` of the build into a scratch prefix, shared by the cases.
class InstallTree : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_prefix = new QTemporaryDir;
        testsupport::BuildInstallLock lock;
        const auto installed = RunProgram(ULV_CMAKE_COMMAND, {"--install", qEnvironmentVariable("ULV_BINARY_DIR"),
                                                              "--prefix", s_prefix->path()});
        s_installLog = new QString(installed.output);
        s_installed = installed.Ok();
    }
    static void TearDownTestSuite()
    {
        delete s_prefix;
        delete s_installLog;
    }
    void SetUp() override { ASSERT_TRUE(s_installed) << s_installLog->toStdString(); }
    static QString In(const QString& relative) { return s_prefix->path() + "/" + relative; }

    static QTemporaryDir* s_prefix;
    static QString* s_installLog;
    static bool s_installed;
};
QTemporaryDir* InstallTree::s_prefix = nullptr;
QString* InstallTree::s_installLog = nullptr;
bool InstallTree::s_installed = false;

const char* const kManualPages[] = {"share/man/man1/ulvane.1.gz", "share/man/man1/ulvagent.1.gz",
                                    "share/man/man1/ulvane-setup.1.gz"};

} // namespace

TEST_F(InstallTree, HoldsTheProgramsTheirDataMenuEntryIconsAndManualPages)
{
    struct Entry {
        const char* path;
        bool executable;
    } const entries[] = {
        {"bin/ulvane", true},
        {"bin/ulvane-setup", true},
        {"share/ulvane/homepage.htm", false},
        {"share/ulvane/host/ulvagent", true},
        {"share/ulvane/host/README.md", false},
        {"share/applications/ulvane.desktop", false},
        {"share/metainfo/ulvane.metainfo.xml", false},
        {"share/icons/hicolor/scalable/apps/ulvane.svg", false},
        {"share/icons/hicolor/48x48/apps/ulvane.png", false},
        {"share/icons/hicolor/128x128/apps/ulvane.png", false},
        {"share/icons/hicolor/256x256/apps/ulvane.png", false},
        {"share/man/man1/ulvane.1.gz", false},
        {"share/man/man1/ulvagent.1.gz", false},
        {"share/man/man1/ulvane-setup.1.gz", false},
        {"share/doc/ulvane/copyright", false},
        {"share/doc/ulvane/changelog.gz", false},
    };
    for (const Entry& entry : entries) {
        const QFileInfo file(In(entry.path));
        EXPECT_TRUE(file.isFile()) << entry.path;
        EXPECT_EQ(file.isExecutable(), entry.executable) << entry.path;
    }
    EXPECT_FALSE(QFileInfo::exists(In("bin/setup"))) << "a program called setup would collide in /usr/bin";
    EXPECT_FALSE(QFileInfo::exists(In("home"))) << "the install tree is no installer's tree";
}

TEST_F(InstallTree, ThemeIconsHaveTheirSizesAndAreDrawn)
{
    for (int side : {48, 128, 256}) {
        const QImage icon(In(QString("share/icons/hicolor/%1x%1/apps/ulvane.png").arg(side)));
        ASSERT_FALSE(icon.isNull()) << side;
        EXPECT_EQ(icon.size(), QSize(side, side));
        EXPECT_EQ(qAlpha(icon.pixel(0, 0)), 0) << "rounded corners stay transparent";
        EXPECT_EQ(qAlpha(icon.pixel(side / 2, side / 2)), 255);
    }
}

TEST_F(InstallTree, DesktopEntryAndMetainfoPassTheirValidators)
{
    const auto desktop = RunProgram("desktop-file-validate", {In("share/applications/ulvane.desktop")});
    EXPECT_TRUE(desktop.Ok()) << desktop.output.toStdString();
    EXPECT_TRUE(desktop.output.trimmed().isEmpty()) << desktop.output.toStdString();
    const auto metainfo = RunProgram("appstreamcli", {"validate", "--no-net", In("share/metainfo/ulvane.metainfo.xml")});
    EXPECT_TRUE(metainfo.Ok()) << metainfo.output.toStdString();
    EXPECT_FALSE(metainfo.output.contains("W:") || metainfo.output.contains("E:")) << metainfo.output.toStdString();
}

TEST_F(InstallTree, ManualPagesAreCleanAndRender)
{
    auto environment = QProcessEnvironment::systemEnvironment();
    environment.insert("MANWIDTH", "80");
    environment.insert("MAN_KEEP_FORMATTING", "");
    for (const char* page : kManualPages) {
        const auto lint = RunProgram("mandoc", {"-Tlint", In(page)});
        EXPECT_TRUE(lint.Ok()) << page << "\n" << lint.output.toStdString();
        EXPECT_TRUE(lint.output.trimmed().isEmpty()) << page << "\n" << lint.output.toStdString();
        const auto whatis = RunProgram("lexgrog", {In(page)});
        EXPECT_TRUE(whatis.Ok()) << whatis.output.toStdString();
        const auto shown = RunProgram("man", {"-P", "cat", "-l", In(page)}, environment);
        EXPECT_TRUE(shown.Ok()) << page << "\n" << shown.output.toStdString();
        EXPECT_TRUE(shown.output.contains("NAME")) << shown.output.toStdString();
        EXPECT_TRUE(shown.output.contains("SEE ALSO")) << shown.output.toStdString();
    }
}

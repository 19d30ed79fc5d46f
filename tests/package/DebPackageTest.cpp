#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "tests/support/RunProgram.h"

using testsupport::RunProgram;

namespace {

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The environment of a user who has never run Ulvane: a scratch HOME and no
// ULVANE_HOME or XDG_DATA_HOME, so the program must choose its home itself.
QProcessEnvironment NewUser(const QString& home, const QString& platform)
{
    auto environment = QProcessEnvironment::systemEnvironment();
    environment.remove("ULVANE_HOME");
    environment.remove("XDG_DATA_HOME");
    environment.insert("HOME", home);
    environment.insert("QT_QPA_PLATFORM", platform);
    return environment;
}

// Runs the event of the child until `done` holds or it ends; the bound only
// keeps a program that never gets there from stalling the suite.
template <typename Condition>
bool RunsUntil(QProcess& program, Condition done)
{
    QDeadlineTimer bound(120000);
    while (!done()) {
        if (program.state() == QProcess::NotRunning || bound.hasExpired())
            return false;
        program.waitForFinished(50);
    }
    return program.state() != QProcess::NotRunning;
}

class DebPackage : public ::testing::Test {
protected:
    QString Scratch(const QString& relative) const { return m_scratch.path() + "/" + relative; }
    QTemporaryDir m_scratch;
};

} // namespace

TEST_F(DebPackage, BuildsPassesLintianAndStartsIntoAnXdgHome)
{
    // The package, as `cpack -G DEB` makes it in the build directory.
    {
        testsupport::BuildInstallLock lock;
        const auto packed = RunProgram(ULV_CPACK_COMMAND, {"--config", qEnvironmentVariable("ULV_BINARY_DIR") + "/CPackConfig.cmake",
                                                          "-G", "DEB", "-B", Scratch("out")});
        ASSERT_TRUE(packed.Ok()) << packed.output.toStdString();
    }
    const QStringList debs = QDir(Scratch("out")).entryList({"ulvane_*.deb"}, QDir::Files);
    ASSERT_EQ(debs.size(), 1) << debs.join(" ").toStdString();
    const QString deb = Scratch("out/" + debs.front());

    // Depends comes from the libraries the programs link (dpkg-shlibdeps).
    const auto depends = RunProgram("dpkg-deb", {"-f", deb, "Depends"});
    ASSERT_TRUE(depends.Ok()) << depends.output.toStdString();
    for (const char* library : {"libqt6widgets6", "libqt6svg6", "libqt6multimedia6", "libqt6printsupport6",
                                "libvterm0", "libgif7", "libc6"})
        EXPECT_TRUE(depends.output.contains(library)) << library << " in " << depends.output.toStdString();

    const auto lint = RunProgram("lintian", {"--allow-root", deb});
    EXPECT_TRUE(lint.Ok()) << lint.output.toStdString();
    EXPECT_FALSE(lint.output.contains("E: ") || lint.output.contains("W: ")) << lint.output.toStdString();

    const QString root = Scratch("root");
    const auto unpacked = RunProgram("dpkg", {"-x", deb, root});
    ASSERT_TRUE(unpacked.Ok()) << unpacked.output.toStdString();
    const QString program = root + "/usr/bin/ulvane";
    ASSERT_TRUE(QFileInfo(program).isExecutable());

    // First start, offscreen, as a new user: the home goes under XDG, never /usr.
    const QString user = Scratch("user");
    QDir().mkpath(user);
    const QString home = user + "/.local/share/ulvane";
    QProcess first;
    first.setProcessChannelMode(QProcess::ForwardedChannels);
    first.setProcessEnvironment(NewUser(user, "offscreen"));
    first.start(program, {});
    ASSERT_TRUE(first.waitForStarted(-1));
    // The terminal document is opened just before the homepage.
    EXPECT_TRUE(RunsUntil(first, [&] { return QFileInfo::exists(home + "/home/terminal"); }))
        << "exit code " << first.exitCode();
    EXPECT_EQ(ReadAll(home + "/home/homepage.htm"), ReadAll(root + "/usr/share/ulvane/homepage.htm"));
    EXPECT_FALSE(ReadAll(home + "/home/homepage.htm").isEmpty());
    EXPECT_TRUE(QFileInfo(home + "/home/ulvagent").isExecutable());
    EXPECT_TRUE(QFileInfo(home + "/cache").isDir());
    EXPECT_TRUE(QFileInfo(home + "/download").isDir());
    for (const char* stray : {"/usr/home", "/usr/cache", "/usr/download"})
        EXPECT_FALSE(QFileInfo::exists(root + stray)) << stray;
    first.kill();
    first.waitForFinished(-1);

    // Second start on a platform that keeps every painted frame as a picture
    // (in the current directory, the cache): once one is painted, start-up is
    // over, and the homepage opened without the stand-in page of the cache.
    QProcess second;
    second.setProcessChannelMode(QProcess::ForwardedChannels);
    auto environment = NewUser(user, "minimal:enable_fonts");
    environment.insert("QT_DEBUG_BACKINGSTORE", "1");
    second.setProcessEnvironment(environment);
    second.start(program, {});
    ASSERT_TRUE(second.waitForStarted(-1));
    EXPECT_TRUE(RunsUntil(second, [&] { return QFileInfo::exists(home + "/cache/output0001.png"); }));
    EXPECT_FALSE(QFileInfo::exists(home + "/cache/homepage.htm")) << "the homepage could not be opened";
    second.kill();
    second.waitForFinished(-1);
    const QStringList frames = QDir(home + "/cache").entryList({"output*.png"}, QDir::Files, QDir::Name);
    ASSERT_GE(frames.size(), 2);
    const QString artifacts = qEnvironmentVariable("ULV_BINARY_DIR") + "/artifacts";
    QDir().mkpath(artifacts);
    QFile::remove(artifacts + "/package-start.png");
    // The last frame may have been cut short by the kill; the one before is whole.
    QFile::copy(home + "/cache/" + frames[frames.size() - 2], artifacts + "/package-start.png");
}

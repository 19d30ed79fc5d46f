#pragma once
// Runs a program to its end and keeps what it printed: for tests that drive
// the build's tools and the system's validators.

#include <QLockFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace testsupport {

struct Finished {
    int exitCode = -1;
    bool crashed = false;
    QString output; // stdout and stderr together

    bool Ok() const { return !crashed && exitCode == 0; }
};

inline Finished RunProgram(const QString& program, const QStringList& arguments,
                           const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment(),
                           const QString& workingDir = QString())
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setProcessEnvironment(environment);
    if (!workingDir.isEmpty())
        process.setWorkingDirectory(workingDir);
    process.start(program, arguments);
    Finished result;
    if (!process.waitForStarted(-1)) {
        result.output = program + ": " + process.errorString();
        return result;
    }
    process.waitForFinished(-1);
    result.crashed = process.exitStatus() == QProcess::CrashExit;
    result.exitCode = process.exitCode();
    result.output = QString::fromLocal8Bit(process.readAll());
    return result;
}

// Every install of the build (cmake --install, cpack) rewrites the build's
// install_manifest.txt: tests that install hold this lock while they do.
class BuildInstallLock {
public:
    BuildInstallLock() : m_lock(qEnvironmentVariable("ULV_BINARY_DIR") + "/install.lock")
    {
        m_lock.setStaleLockTime(0);
        m_lock.lock();
    }

private:
    QLockFile m_lock;
};

} // namespace testsupport

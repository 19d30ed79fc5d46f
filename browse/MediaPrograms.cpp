#include "browse/MediaPrograms.h"

#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <optional>

#include "browse/PageOpening.h"
#include "ulvport/core/line/CommandSplit.h"

namespace {

bool EndsWithExe(const std::string& name)
{
    if (name.size() < 4)
        return false;
    std::string end = name.substr(name.size() - 4);
    for (char& c : end)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return end == ".exe";
}

} // namespace

void RunMediaProgram(const std::string& cacheDir, const std::string& program, const std::string& file)
{
    const std::optional<std::vector<std::string>> words = ulvport::SplitCommandLine(program);
    if (!words || words->empty())
        return;
    std::string name = words->front();
    const bool windowsName = EndsWithExe(name);
    if (windowsName)
        name.resize(name.size() - 4);
    const QString target = QString::fromStdString(CachePath(cacheDir, file));
    const QString found = QStandardPaths::findExecutable(QString::fromStdString(name));
    if (found.isEmpty() && name.find('/') == std::string::npos) {
        if (windowsName)
            QProcess::startDetached("xdg-open", {target});
        return;
    }
    QStringList arguments;
    for (std::size_t i = 1; i < words->size(); ++i)
        arguments << QString::fromStdString((*words)[i]);
    arguments << target;
    QProcess::startDetached(found.isEmpty() ? QString::fromStdString(name) : found, arguments);
}

void PlaySoundFile(const std::string&)
{
    // No sound service is built in here: the file stays in the cache.
}

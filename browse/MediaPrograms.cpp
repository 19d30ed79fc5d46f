#include "browse/MediaPrograms.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>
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

SoundPlayer& TheSoundPlayer()
{
    static SoundPlayer player;
    return player;
}

void SoundPlayer::Play(const QString& path)
{
    // One effect at a time: a new sound replaces the one still playing.
    delete m_effect;
    m_effect = new QSoundEffect(QCoreApplication::instance());
    m_effect->setSource(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
    m_effect->play(); // starts once loaded; a file that cannot be loaded ends in Error, silently
}

QSoundEffect::Status SoundPlayer::Status() const
{
    return m_effect ? m_effect->status() : QSoundEffect::Null;
}

void PlaySoundFile(const std::string& cacheDir, const std::string& file)
{
    TheSoundPlayer().Play(QString::fromStdString(CachePath(cacheDir, file)));
}

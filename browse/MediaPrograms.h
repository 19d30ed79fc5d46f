#pragma once
// Starting a viewer program on a file, and playing a sound.

#include <QSoundEffect>
#include <QString>
#include <QPointer>
#include <string>

// `program` is the program's command text (it may carry arguments); the file
// (a bare name in `cacheDir` or a path) goes last, as one argument. A name ending in ".exe" is looked up on PATH
// without it, and when it is not there the file is opened with the desktop's
// opener instead. A program that cannot start is ignored.
void RunMediaProgram(const std::string& cacheDir, const std::string& program, const std::string& file);

// Sounds (.wav) play asynchronously through Qt Multimedia. Without an audio
// device, or with a file that is no sound, nothing is shown and nothing waits.
class SoundPlayer {
public:
    void Play(const QString& path);
    QSoundEffect::Status Status() const; // of the last sound; Null before any
    const QSoundEffect* Effect() const { return m_effect; }

private:
    // Owned by the application object, so it goes before the audio backend does.
    QPointer<QSoundEffect> m_effect;
};

SoundPlayer& TheSoundPlayer();

// Plays `file` (a bare name in `cacheDir` or a path).
void PlaySoundFile(const std::string& cacheDir, const std::string& file);

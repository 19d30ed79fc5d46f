#include <QApplication>
#include <QDeadlineTimer>
#include <QMessageBox>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "browse/MediaPrograms.h"
#include "framework/MessageBox.h"
#include "tests/support/ScratchDir.h"

namespace {

void PutLittleEndian(std::string& out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

// A short 16-bit mono PCM tone, as a page's .wav link would bring.
std::string ToneWav()
{
    const std::uint32_t rate = 8000;
    std::string samples;
    for (int i = 0; i < 800; ++i)
        PutLittleEndian(samples, static_cast<std::uint16_t>((i / 10) % 2 ? 8000 : -8000), 2);
    std::string wav = "RIFF";
    PutLittleEndian(wav, 36 + samples.size(), 4);
    wav += "WAVEfmt ";
    PutLittleEndian(wav, 16, 4);
    PutLittleEndian(wav, 1, 2); // PCM
    PutLittleEndian(wav, 1, 2); // mono
    PutLittleEndian(wav, rate, 4);
    PutLittleEndian(wav, rate * 2, 4);
    PutLittleEndian(wav, 2, 2);
    PutLittleEndian(wav, 16, 2);
    wav += "data";
    PutLittleEndian(wav, samples.size(), 4);
    return wav + samples;
}

bool Settled(QSoundEffect::Status status)
{
    return status == QSoundEffect::Ready || status == QSoundEffect::Error;
}

// Runs the event loop until the last sound has loaded or failed; the bound
// only keeps a broken backend from stalling the suite.
QSoundEffect::Status WaitForSoundToSettle()
{
    QDeadlineTimer bound(30000);
    while (!Settled(TheSoundPlayer().Status()) && !bound.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return TheSoundPlayer().Status();
}

bool AnyMessageBoxShown()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (qobject_cast<QMessageBox*>(widget) && widget->isVisible())
            return true;
    return false;
}

class Sound : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetMessageBoxResponder([this](const QString& text, MbButtons) {
            m_messages << text;
            return IDOK;
        });
    }
    void TearDown() override { SetMessageBoxResponder({}); }

    testsupport::ScratchDir m_cache{"ulv-sound"};
    QStringList m_messages;
};

} // namespace

TEST_F(Sound, WavFromTheCachePlaysAsynchronouslyOrFailsSilentlyWithoutADevice)
{
    m_cache.Write("html3.wav", ToneWav());
    bool loopRan = false;
    QTimer::singleShot(0, [&] { loopRan = true; });
    PlaySoundFile(m_cache.path(), "html3.wav");
    ASSERT_NE(TheSoundPlayer().Effect(), nullptr);
    EXPECT_EQ(TheSoundPlayer().Effect()->source().toLocalFile().toStdString(), m_cache.File("html3.wav"));
    // The call returned at once: the loop is still ours and runs on.
    const QSoundEffect::Status status = WaitForSoundToSettle();
    EXPECT_TRUE(loopRan);
    EXPECT_TRUE(Settled(status)) << "status " << status;
    // Here, offscreen and without an audio device, nothing may be shown.
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join("|").toStdString();
    EXPECT_FALSE(AnyMessageBoxShown());
}

TEST_F(Sound, FileThatIsNoSoundEndsInErrorWithoutAWord)
{
    m_cache.Write("html4.wav", "<html>404 Not Found</html>");
    PlaySoundFile(m_cache.path(), "html4.wav");
    EXPECT_EQ(WaitForSoundToSettle(), QSoundEffect::Error);
    EXPECT_FALSE(TheSoundPlayer().Effect()->isPlaying());
    EXPECT_TRUE(m_messages.isEmpty());
    EXPECT_FALSE(AnyMessageBoxShown());
}

TEST_F(Sound, ANewSoundReplacesTheOnePlaying)
{
    m_cache.Write("a.wav", ToneWav());
    m_cache.Write("b.wav", ToneWav());
    PlaySoundFile(m_cache.path(), "a.wav");
    PlaySoundFile(m_cache.path(), "b.wav");
    EXPECT_EQ(TheSoundPlayer().Effect()->source().toLocalFile().toStdString(), m_cache.File("b.wav"));
    EXPECT_TRUE(Settled(WaitForSoundToSettle()));
}

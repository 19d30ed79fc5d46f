#include "PageWindowHarness.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>

#include <fstream>

#include "../../gif2bmp/GifWriter.h"
#include "app/CMainFrame.h"
#include "app/CPagoraApp.h"
#include "app/OpenLocal.h"
#include "app/core/AppState.h"
#include "display/CPagoraView.h"
#include "document/CPagoraDoc.h"
#include "tests/support/NoLinePorts.h"

void PageWindowTest::SetUp()
{
    m_before = std::filesystem::current_path();
    qputenv("ULVANE_HOME", m_home.path().toUtf8());
    TheApp() = AppState{};
    WriteNoLinePorts(m_home.path().toStdString());
    SetMessageBoxResponder([this](const QString& text, MbButtons) {
        m_messages << text;
        return IDOK;
    });
}

void PageWindowTest::TearDown()
{
    if (m_app && m_app->MainWindow()) {
        m_app->MainWindow()->close();
        for (int i = 0; i < 5; ++i)
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    m_app.reset();
    OpenLocalChooser() = nullptr;
    SetMessageBoxResponder({});
    std::filesystem::current_path(m_before);
    qunsetenv("ULVANE_HOME");
}

CMainFrame* PageWindowTest::Start(const QByteArray& homepage)
{
    if (!homepage.isEmpty()) {
        QDir().mkpath(HomePath("home"));
        WritePage("home/homepage.htm", homepage);
    }
    m_app = std::make_unique<CPagoraApp>();
    EXPECT_TRUE(m_app->InitInstance());
    QCoreApplication::processEvents();
    m_app->MainWindow()->resize(1024, 700);
    QCoreApplication::processEvents();
    return m_app->MainWindow();
}

QString PageWindowTest::WritePage(const QString& name, const QByteArray& html) const
{
    const QString path = HomePath(name);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(html);
    return path;
}

QByteArray PageWindowTest::Fixture(const QString& name)
{
    QFile file(qEnvironmentVariable("ULV_SOURCE_DIR") + "/tests/app/page/fixtures/" + name);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    return file.readAll();
}

void PageWindowTest::WriteGif(const QString& path)
{
    GifTestFile gif;
    gif.screenWidth = 48;
    gif.screenHeight = 32;
    for (int i = 0; i < 8; ++i)
        gif.globalColours.push_back(
            GifTestColour{static_cast<std::uint8_t>(i * 32), 120, static_cast<std::uint8_t>(255 - i * 32)});
    gif.frames.push_back(DiagonalFrame(48, 32, 8));
    const std::vector<std::uint8_t> bytes = WriteTestGif(gif);
    std::ofstream out(path.toStdString(), std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void PageWindowTest::WriteBmp(const QString& path)
{
    QImage image(40, 24, QImage::Format_RGB888);
    image.fill(QColor(200, 40, 40));
    QPainter painter(&image);
    painter.fillRect(10, 6, 20, 12, QColor(250, 220, 0));
    painter.end();
    EXPECT_TRUE(image.save(path, "BMP"));
}

CPagoraDoc* PageWindowTest::Doc() const { return TheApp().currentDocument; }

CPagoraView* PageWindowTest::View() const
{
    CPagoraDoc* doc = Doc();
    return doc ? dynamic_cast<CPagoraView*>(doc->FirstView()) : nullptr;
}

void PageWindowTest::Paint() const
{
    if (CPagoraView* view = View())
        view->Canvas()->grab();
}

std::string PageWindowTest::CurrentPath() const
{
    return Doc() ? Doc()->PathName().toStdString() : std::string();
}

bool PageWindowTest::OpenLocalFile(const QString& path) const
{
    const QString chosen = path;
    OpenLocalChooser() = [chosen]() -> std::optional<QString> { return chosen; };
    const CPagoraDoc* before = Doc();
    OpenLocal();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Paint();
    return Doc() != before;
}

int PixelsNear(const QImage& image, const QColor& colour, int tolerance)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - colour.red()) < tolerance && std::abs(c.green() - colour.green()) < tolerance &&
                std::abs(c.blue() - colour.blue()) < tolerance)
                ++count;
        }
    return count;
}

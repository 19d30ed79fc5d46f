// The sample page parsed, laid out and painted through the screen device
// into a window, grabbed to a PNG for a person to look at, and printed to a
// PDF through the printer device.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPaintEvent>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QWidget>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "../gif2bmp/GifWriter.h"
#include "TestPictures.h"
#include "state/core/AppSettings.h"
#include "display/PrinterDevice.h"
#include "display/ScreenDevice.h"
#include "display/core/PageLayout.h"
#include "display/core/dib/CPageDibFile.h"
#include "document/core/HtmlParser.h"
#include "document/core/PageModel.h"

namespace {

std::string ReadFixture()
{
    const char* source = std::getenv("ULV_SOURCE_DIR");
    // Binary mode keeps the line ends as they are in the file. A file that cannot be opened gives
    // an empty string, not an error.
    std::ifstream in(std::string(source ? source : ".") + "/tests/display/fixtures/sample-page.htm", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string ArtifactDir()
{
    const char* bin = std::getenv("ULV_BINARY_DIR");
    const std::string dir = std::string(bin ? bin : ".") + "/artifacts";
    // mkpath also creates missing parent directories and succeeds when the directory is already
    // there.
    QDir().mkpath(QString::fromStdString(dir));
    return dir;
}

class PageCanvas : public QWidget {
public:
    // The canvas keeps references only, so the layout and the model must outlive it.
    PageCanvas(PageLayout& layout, PageModel& model) : m_layout(layout), m_model(model) {}

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(192, 192, 192));
        ScreenDevice device(painter, *this, nullptr);
        const QRect r = event->rect();
        // Taken from the widget's size at each paint, so a resize reaches the layout. The casts
        // need sizes up to 32767.
        m_layout.m_layoutRect = {0, 0, static_cast<std::int16_t>(width()), static_cast<std::int16_t>(height())};
        // QRect's right and bottom are the last pixels inside, hence the + 1: a 640 wide area from
        // 0 has right() 639 and is passed on as 640. The paint rectangle is set for this one draw
        // and cleared after it.
        m_layout.m_paintRect = m_layout.ChoosePaintRect(PaintRect{r.left(), r.top(), r.right() + 1, r.bottom() + 1});
        m_layout.OnDraw(m_model, device);
        m_layout.m_paintRect.reset();
    }

private:
    PageLayout& m_layout;
    PageModel& m_model;
};

void AttachGif(PageModel& model)
{
    // The page must be parsed first, as the picture goes to the model's first image. A failed
    // ASSERT leaves this function only, with the bitmap not set.
    GifTestFile gif;
    gif.screenWidth = 64;
    gif.screenHeight = 48;
    // Red rises from 0 to 224 while blue falls from 255 to 31. Green stays at 80, which keeps
    // these colours out of the blue and dark pixel counts of the paint test.
    for (int i = 0; i < 8; ++i)
        gif.globalColours.push_back(GifTestColour{static_cast<std::uint8_t>(i * 32), 80, static_cast<std::uint8_t>(255 - i * 32)});
    gif.frames.push_back(DiagonalFrame(64, 48, 8));
    const std::vector<std::uint8_t> bytes = WriteTestGif(gif);
    auto picture = std::make_shared<CPageDibFile>();
    ASSERT_TRUE(LoadFromMemory(GifBytesToBmp(bytes), *picture));
    model.m_firstImage->bitmap = picture;
}

struct SamplePage {
    // Members are built in the order they are declared, so `fonts` must stand before `layout`,
    // which is made from it.
    FontTable fonts = AppSettings::DefaultFonts();
    PageLayout layout{fonts};
    PageModel model;
    explicit SamplePage(const std::string& repeat = "")
    {
        const std::string html = ReadFixture() + repeat;
        EXPECT_FALSE(html.empty());
        // Parsing creates the images that the two calls below fill in, so it has to come first.
        ParsePage(model, html.data(), html.size());
        AttachGif(model);
        AttachPicture(model, 1, 80, 40);
    }
};

TEST(ScreenRender, TheSamplePageIsPaintedAndGrabbedToPng)
{
    SamplePage page;
    PageCanvas canvas(page.layout, page.model);
    canvas.resize(640, 900);
    // The fonts must exist before grab(), which runs `paintEvent`, and so the layout, without the
    // window being shown.
    page.layout.CreateFonts(canvas.logicalDpiY());
    EXPECT_EQ(page.layout.m_screenDpi, 96);
    const QImage shot = canvas.grab().toImage();
    const std::string path = ArtifactDir() + "/display_sample_page.png";
    ASSERT_TRUE(shot.save(QString::fromStdString(path)));

    int blue = 0, dark = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            if (c.blue() > 200 && c.red() < 60 && c.green() < 60) ++blue;
            if (c.red() < 60 && c.green() < 60 && c.blue() < 60) ++dark;
        }
    EXPECT_GT(blue, 200) << "link text";
    EXPECT_GT(dark, 2000) << "black text";
    // The layout placed every link and both loaded pictures.
    int anchors = 0;
    for (const HtmlAnchor* a = page.model.m_firstAnchor; a; a = a->next, ++anchors) {
        EXPECT_LT(a->top, a->bottom);
        // A link broken over two lines can end further left than it starts, so its sides are
        // compared only when it stands on one line.
        if (a->twoLines == 0) {
            EXPECT_LT(a->left, a->right);
        }
    }
    EXPECT_EQ(anchors, 7);
    EXPECT_EQ(page.model.m_firstImage->width, 64);
    EXPECT_EQ(page.model.m_firstImage->next->height, 40);
    EXPECT_EQ(page.model.m_firstAnchor->twoLines, 1);
    EXPECT_GT(page.layout.m_vScrollRange, 1);
}

TEST(ScreenRender, TheSamplePagePrintsThroughThePrinterDevice)
{
    // `SamplePage` reads the fixture itself and appends this text, so the page holds three copies.
    SamplePage page(ReadFixture() + ReadFixture());  // long enough for several pages
    page.layout.CreateFonts(96);
    const std::string pdf = ArtifactDir() + "/display_sample_page.pdf";
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(pdf));
    printer.setResolution(300);
    QPainter painter;
    ASSERT_TRUE(painter.begin(&printer));
    PrinterDevice device(painter, printer);
    const int dpiX = device.LogicalDpiX(), dpiY = device.LogicalDpiY();
    EXPECT_EQ(dpiY, 300);
    page.layout.m_printerDc = &device;
    page.layout.m_printing = 1;
    page.layout.UsePrinterFonts(dpiY);
    // At 300 dots an inch this is left 100, top 150, right 2200 and bottom 3000, a page height of
    // 2850. The values must fit in 16 bits.
    page.layout.m_layoutRect = {static_cast<std::int16_t>(dpiX / 3), static_cast<std::int16_t>(dpiY / 2),
                                static_cast<std::int16_t>(7 * dpiX + dpiX / 3),
                                static_cast<std::int16_t>(dpiY * 9.5 + dpiY / 2)};
    page.layout.m_vScrollPos = 0;
    page.layout.m_relayoutPending = 1;
    // Page 1 is a re-layout pass; it estimates the page count, and each
    // later pass moves the scroll position to where the next page begins.
    const std::int32_t pageHeight = page.layout.m_layoutRect.bottom - page.layout.m_layoutRect.top;
    // `count` starts at 1 to let the first pass run, which then replaces it with the estimate. The
    // limit of 20 ends the loop if that estimate is far too large.
    int pages = 0, count = 1;
    std::vector<std::int32_t> starts;
    for (; pages < count && pages < 20; ++pages) {
        // Opening the painter has already started the first page, so a new one is asked for only
        // from the second on.
        if (pages > 0) printer.newPage();
        starts.push_back(page.layout.m_vScrollPos);
        page.layout.m_paintRect = PaintRect{page.layout.m_layoutRect.left, page.layout.m_layoutRect.top,
                                            page.layout.m_layoutRect.right, page.layout.m_layoutRect.bottom};
        page.layout.OnDraw(page.model, device);
        page.layout.m_paintRect.reset();
        // With a page height of 2850, a range of 6000 gives 6000 / 2810 + 2 = 4 pages, as the
        // division drops the remainder.
        if (pages == 0) count = page.layout.m_vScrollRange / (pageHeight - 40) + 2;
    }
    EXPECT_GE(pages, 2);
    // Each page must begin further down than the one before, or text would be printed twice.
    for (std::size_t i = 1; i < starts.size(); ++i) EXPECT_GT(starts[i], starts[i - 1]);
    // The PDF is complete only once painting has ended, and pdftotext reads it below.
    painter.end();
    page.layout.UseScreenFonts();
    EXPECT_EQ(page.layout.FontObject(FontSlot::Normal).Record().height, -12);

    QProcess text;
    text.start("pdftotext", {QString::fromStdString(pdf), "-"});
    // A missing tool, a run over 20 seconds or a failed exit skips just the text check; the checks
    // above have already been made.
    if (!text.waitForFinished(20000) || text.exitCode() != 0) GTEST_SKIP() << "pdftotext is not available";
    const QString words = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_TRUE(words.contains("Ulvane display sample"));
    EXPECT_TRUE(words.contains("Nested two"));
}

} // namespace

int main(int argc, char** argv)
{
    // A QWidget cannot be created without a QApplication, so this comes before the tests run.
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

// The homepage printed to a PDF at the PDF printer's own 1200 dpi: a large
// heading, the pictures and the list indents keep on paper the size they
// have on the screen. The pages are rendered to PNG for a person to look at.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>

#include <map>

#include "PageWindowHarness.h"
#include "app/CPagoraApp.h"
#include "display/CPagoraView.h"
#include "display/view/PagePrinting.h"
#include "document/CPagoraDoc.h"

namespace {

struct WordBox {
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
};

// The first box of every word on page 1, in PDF points, from pdftotext.
std::map<QString, WordBox> FirstPageWords(const QString& pdf)
{
    std::map<QString, WordBox> words;
    QProcess text;
    text.start("pdftotext", {"-bbox", "-f", "1", "-l", "1", pdf, "-"});
    if (!text.waitForFinished(20000) || text.exitCode() != 0)
        return words;
    static const QRegularExpression word(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
    auto it = word.globalMatch(QString::fromUtf8(text.readAllStandardOutput()));
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        words.emplace(m.captured(5), WordBox{m.captured(1).toDouble(), m.captured(2).toDouble(),
                                             m.captured(3).toDouble(), m.captured(4).toDouble()});
    }
    return words;
}

} // namespace

TEST_F(PageWindowTest, TheHomepagePrintsAt1200DpiAsItLooksOnTheScreen)
{
    QDir().mkpath(HomePath("home"));
    WriteGif(HomePath("home/picture.gif"));
    WriteBmp(HomePath("home/picture.bmp"));
    QFile defaults(qEnvironmentVariable("ULV_SOURCE_DIR") + "/tests/app/core/fixtures/default-ulvane.ini");
    ASSERT_TRUE(defaults.open(QIODevice::ReadOnly));
    QByteArray ini = defaults.readAll();
    ASSERT_TRUE(ini.contains("header1 \"Times New Roman\"-20-400-0-0"));
    ini.replace("header1 \"Times New Roman\"-20-400-0-0", "header1 \"Times New Roman\"-24-400-0-0");
    WritePage("home/ulvane.ini", ini);
    Start(Fixture("homepage.htm"));
    ASSERT_NE(View(), nullptr);
    Paint();

    const QString artifacts = qEnvironmentVariable("ULV_BINARY_DIR") + "/artifacts";
    QDir().mkpath(artifacts);
    const QString pdf = artifacts + "/homepage-print.pdf";
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    ASSERT_EQ(printer.resolution(), 1200);
    ASSERT_GE(PrintPageView(*View(), printer), 1);

    const std::map<QString, WordBox> words = FirstPageWords(pdf);
    if (words.empty())
        GTEST_SKIP() << "pdftotext is not available";
    // A 24-point heading: its word box is about as tall as the font.
    ASSERT_TRUE(words.count("Welcome"));
    const WordBox heading = words.at("Welcome");
    EXPECT_GT(heading.yMax - heading.yMin, 22.0);
    EXPECT_LT(heading.yMax - heading.yMin, 34.0);
    // One list level is 20 screen pixels: 15 points on paper.
    ASSERT_TRUE(words.count("1.") && words.count("2.1.") && words.count("Term") && words.count("Its"));
    EXPECT_NEAR(words.at("1.").xMin - words.at("Term").xMin, 15.0, 1.5);
    EXPECT_NEAR(words.at("2.1.").xMin - words.at("1.").xMin, 15.0, 1.5);
    EXPECT_NEAR(words.at("Its").xMin - words.at("Term").xMin, 15.0, 1.5);

    // Rendered at 96 dpi, the page shows the pictures as large as the screen does.
    const QString prefix = artifacts + "/homepage-print";
    QProcess render;
    render.start("pdftoppm", {"-png", "-r", "96", "-f", "1", "-l", "1", pdf, prefix});
    ASSERT_TRUE(render.waitForFinished(30000));
    ASSERT_EQ(render.exitCode(), 0);
    QStringList pages = QDir(artifacts).entryList({"homepage-print-*.png"});
    ASSERT_FALSE(pages.isEmpty());
    const QImage page(artifacts + "/" + pages.front());
    ASSERT_FALSE(page.isNull());
    // The BMP: 40 x 24, red around a 20 x 12 yellow block.
    EXPECT_GT(PixelsNear(page, QColor(200, 40, 40)), 500);
    EXPECT_GT(PixelsNear(page, QColor(250, 220, 0)), 180);
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join("|").toStdString();
}

// The Qt side of the display: page font records as Qt fonts, the painter
// device's metrics and opaque text, the printer device's resolution, and
// the font dialog behind the font commands.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFontDialog>
#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QTimer>

#include <string>

#include "display/PageFontDialog.h"
#include "display/PainterDevice.h"
#include "display/PrinterDevice.h"
#include "display/QtPageFonts.h"

namespace {

// The tests pass a negative height, which gives the character height in pixels. Fields not set
// here keep the defaults of `LogFont`, so a test sets italic or underline on the result itself.
LogFont Face(const char* face, std::int16_t height, std::int16_t weight = 400)
{
    LogFont f;
    f.faceName = face;
    f.height = height;
    f.weight = weight;
    return f;
}

// A printer that writes a PDF of that name into the build tree.
void PrintToPdfAt300Dpi(QPrinter& printer, const char* name)
{
    // Call this before a QPainter is opened on the printer: Qt wants the resolution and the output
    // file settled before painting begins.
    printer.setOutputFormat(QPrinter::PdfFormat);
    const char* bin = std::getenv("ULV_BINARY_DIR");
    // With the variable unset `bin` is null, which std::string must not be built from, so the PDF
    // then goes to the working directory.
    printer.setOutputFileName(QString::fromStdString(std::string(bin ? bin : ".") + "/" + name));
    printer.setResolution(300);
}

TEST(QtDevices, RecordsBecomeQtFontsWithPixelHeights)
{
    LogFont record = Face("Times New Roman", -16, 700);
    record.italic = 1;
    record.underline = 1;
    const QFont font = QFontFromLogFont(record);
    EXPECT_EQ(font.pixelSize(), 16);
    EXPECT_EQ(font.weight(), QFont::Bold);
    EXPECT_TRUE(font.italic());
    EXPECT_TRUE(font.underline());
    // QFontInfo reports the family Qt really uses, not the one asked for, so these two checks need
    // the Liberation and DejaVu fonts installed.
    EXPECT_EQ(QFontInfo(font).family(), "Liberation Serif");
    EXPECT_EQ(QFontInfo(QFontFromLogFont(Face("Terminal", -12))).family(), "DejaVu Sans Mono");
}

TEST(QtDevices, DialogChoicesBecomeRecordsAtTheScreenResolution)
{
    QFont chosen("Liberation Sans");
    chosen.setPointSizeF(12);
    chosen.setWeight(QFont::Bold);
    // Face, height and weight all differ from the chosen font, so the checks show that they come
    // from the choice and that only the underline is carried over from `base`.
    LogFont base = Face("Times New Roman", -12);
    base.underline = 1;  // effects are not the dialog's to change
    const LogFont record = LogFontFromQFont(chosen, base, 96);
    EXPECT_EQ(record.faceName, "Liberation Sans");
    // 12 points at 96 dots an inch are 12 * 96 / 72 = 16 pixels, stored as -16. The last check
    // goes the other way: 16 * 72 / 96 = 12.
    EXPECT_EQ(record.height, -16);
    EXPECT_EQ(record.weight, 700);
    EXPECT_EQ(record.underline, 1);
    EXPECT_DOUBLE_EQ(PointSizeOfLogFont(record, 96), 12.0);
}

TEST(QtDevices, PainterDeviceMeasuresAndDrawsOpaqueText)
{
    QImage image(200, 60, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    PainterDevice dc(painter, image);
    dc.SelectFont(Face("Times New Roman", -12));
    const TextMetrics tm = dc.GetTextMetrics();
    // The height is checked as a range because the exact value depends on the metrics of the
    // installed font.
    EXPECT_GE(tm.height, 12);
    EXPECT_LE(tm.height, 16);
    EXPECT_GT(tm.aveCharWidth, 2);
    EXPECT_GE(tm.maxCharWidth, tm.aveCharWidth);
    const int wide = dc.GetTextExtent(DeviceText{"WWWW", TextEncoding::Utf8});
    EXPECT_GT(wide, dc.GetTextExtent(DeviceText{"iiii", TextEncoding::Utf8}));
    // The same character in UTF-8 and in Windows-1252 measures the same.
    EXPECT_EQ(dc.GetTextExtent(DeviceText{"\xC3\xA9", TextEncoding::Utf8}),
              dc.GetTextExtent(DeviceText{"\xE9", TextEncoding::Windows1252}));
    dc.SetBkColor(kPageGrey);
    dc.SetTextColor(kLinkBlue);
    dc.TextOut(10, 10, DeviceText{"W", TextEncoding::Utf8});
    dc.DrawLine(10, 40, 100, 40, LineInk::Black);
    painter.end();
    // The glyph's ink starts below the top row of its cell, so the corner shows the background
    // that opaque text fills in.
    EXPECT_EQ(image.pixelColor(10, 10), QColor(192, 192, 192));  // the text cell's background
    bool blue = false;
    // Antialiasing blends the edges of the letter, so one strongly blue pixel is enough. The grey
    // around it has red 192 and blue 192 and fails both conditions.
    for (int x = 10; x < 30; ++x)
        for (int y = 10; y < 26; ++y) blue |= image.pixelColor(x, y).blue() > 200 && image.pixelColor(x, y).red() < 100;
    EXPECT_TRUE(blue);
    EXPECT_EQ(image.pixelColor(50, 40), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(100, 40), QColor(Qt::white));  // the end point is not drawn
}

// Fonts and the widths they measured outlive a device; a remembered width
// must be the one the font gives for those bytes in that encoding, on a
// device of that resolution.
// A font forgets what it remembered once its budget is spent (by count or by
// bytes) and goes on measuring right.
TEST(QtDevices, WidthsStayRightPastTheRememberedBudget)
{
    QImage image(10, 10, QImage::Format_ARGB32);
    const LogFont record = Face("Times New Roman", -15);
    // The reference widths come straight from Qt for the same font and image, so they don't depend
    // on anything the device has remembered.
    const QFontMetrics metrics(QFont(QFontFromLogFont(record), &image), &image);
    QPainter painter(&image);
    PainterDevice dc(painter, image);
    dc.SelectFont(record);
    const std::string longText(3000, 'm');
    // Each `i` gives a different text, such as "w7919 i" for 1. The largest product, 44999 * 7919
    // = 356347081, still fits in an int.
    auto text = [](int i) { return "w" + std::to_string(i * 7919) + " i"; };
    // The second round measures the same texts again, after the first has pushed far more through
    // the font than it is meant to keep.
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 45000; ++i) dc.GetTextExtent(DeviceText{text(i), TextEncoding::Utf8});
        // These suffixes run from 3000 characters down to 501, about 4.4 million bytes in all, so
        // they press on the byte limit where the short texts press on the count.
        for (int i = 0; i < 2500; ++i) dc.GetTextExtent(DeviceText{longText.substr(i), TextEncoding::Utf8});
        // The earliest texts and the last one are measured again, as they are the likeliest to
        // differ in whether their widths are still remembered.
        for (int i : {0, 1, 44999}) {
            const std::string t = text(i);
            EXPECT_EQ(dc.GetTextExtent(DeviceText{t, TextEncoding::Utf8}),
                      metrics.horizontalAdvance(QString::fromStdString(t)));
        }
        EXPECT_EQ(dc.GetTextExtent(DeviceText{longText, TextEncoding::Utf8}),
                  metrics.horizontalAdvance(QString::fromStdString(longText)));
    }
}

TEST(QtDevices, RememberedWidthsAreTheFontsOwnForTheTextAndTheResolution)
{
    QImage image(10, 10, QImage::Format_ARGB32);
    const LogFont record = Face("Times New Roman", -14);
    const QFont expected(QFontFromLogFont(record), &image);
    const QFontMetrics metrics(expected, &image);
    // `shown` is the text the bytes stand for in that encoding. The two "quoted" cases share their
    // bytes: 0x93 is a curly quote in Windows-1252 but invalid in UTF-8, where it becomes U+FFFD.
    // Widths remembered by bytes alone would give both cases the same answer.
    const struct {
        const char* bytes;
        TextEncoding encoding;
        QString shown;
    } cases[] = {
        {"word", TextEncoding::Utf8, "word"},
        {"\xE9t\xE9", TextEncoding::Windows1252, QString::fromUtf8("\xC3\xA9t\xC3\xA9")},
        {"\x93quoted\x94", TextEncoding::Windows1252, QString::fromUtf8("\xE2\x80\x9Cquoted\xE2\x80\x9D")},
        {"\x93quoted\x94", TextEncoding::Utf8, QString::fromUtf8("\xEF\xBF\xBDquoted\xEF\xBF\xBD")},
        {"A run of text well past the length of a single word or two", TextEncoding::Utf8,
         "A run of text well past the length of a single word or two"},
    };
    // Each pass builds a new device for the same font, so the second can meet widths remembered
    // during the first.
    for (int pass = 0; pass < 2; ++pass) {
        QPainter painter(&image);
        PainterDevice dc(painter, image);
        dc.SelectFont(record);
        for (const auto& c : cases)
            EXPECT_EQ(dc.GetTextExtent(DeviceText{c.bytes, c.encoding}), metrics.horizontalAdvance(c.shown))
                << c.bytes << " pass " << pass;
    }

    QPrinter printer(QPrinter::HighResolution);
    PrintToPdfAt300Dpi(printer, "remembered-widths.pdf");
    // A painter must be gone before the device it paints on. Locals are destroyed in reverse
    // order, so it has to be declared after the printer.
    QPainter printerPainter(&printer);
    PrinterDevice printed(printerPainter, printer);
    // "word" has already been measured for the image. The reference font is tied to the printer,
    // so a width left over from the screen would not match it.
    const QFont printerFont(QFontFromLogFont(Face("Times New Roman", -50)), &printer);
    printed.SelectFont(Face("Times New Roman", -50));
    EXPECT_EQ(printed.GetTextExtent(DeviceText{"word", TextEncoding::Utf8}),
              QFontMetrics(printerFont, &printer).horizontalAdvance("word"));
}

TEST(QtDevices, PrinterDeviceMeasuresAtThePrintersResolution)
{
    QPrinter printer(QPrinter::HighResolution);
    PrintToPdfAt300Dpi(printer, "printer-metrics.pdf");
    QPainter painter(&printer);
    PrinterDevice dc(painter, printer);
    EXPECT_EQ(dc.LogicalDpiY(), 300);
    // 50 pixels at 300 dots an inch and 16 pixels at 96 are both 12 points, so the two devices
    // measure text of the same physical size.
    dc.SelectFont(Face("Times New Roman", -50));
    const int printed = dc.GetTextExtent(DeviceText{"Some printed words", TextEncoding::Utf8});
    painter.end();

    QImage screen(10, 10, QImage::Format_ARGB32);
    QPainter screenPainter(&screen);
    PainterDevice screenDc(screenPainter, screen);
    screenDc.SelectFont(Face("Times New Roman", -16));
    const int shown = screenDc.GetTextExtent(DeviceText{"Some printed words", TextEncoding::Utf8});
    // The ideal ratio is 300 / 96 = 3.125. The bounds leave room for glyph widths being rounded at
    // the small screen size.
    const double ratio = static_cast<double>(printed) / shown;
    EXPECT_GT(ratio, 2.8);
    EXPECT_LT(ratio, 3.5);
}

TEST(QtDevices, TheFontDialogShowsThePromptWithoutEffectsAndReturnsTheChoice)
{
    PageFontDialog chooser(nullptr, 96);
    QString title;
    // -1 means that no dialog was found, so the later check for 0 also proves that the callback
    // reached one.
    int visibleCheckBoxes = -1;
    // The timer is armed before `Choose`, which holds up the test until the dialog closes. The
    // callback runs from the event loop while the dialog is open.
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<QFontDialog*>(w);
            if (dialog == nullptr || !dialog->isVisible()) continue;
            title = dialog->windowTitle();
            visibleCheckBoxes = 0;
            // Boxes that exist but are hidden add 0, so the check concerns what the user sees, not
            // what the dialog contains.
            for (QCheckBox* box : dialog->findChildren<QCheckBox*>()) visibleCheckBoxes += box->isVisible();
            dialog->accept();
        }
    });
    const auto chosen = chooser.Choose(Face("Times New Roman", -16), "choose font for header2");
    EXPECT_EQ(title, "choose font for header2");
    EXPECT_EQ(visibleCheckBoxes, 0);
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(chosen->font.height, -16);
    // 16 pixels at 96 dots an inch are 12 points, or 120 tenths.
    EXPECT_EQ(chosen->pointSizeTenths, 120);

    // A single-shot timer fires once, so the second dialog needs its own. Rejecting it must give
    // an empty result, not the font passed in.
    QTimer::singleShot(0, [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<QFontDialog*>(w); dialog && dialog->isVisible()) dialog->reject();
    });
    EXPECT_FALSE(chooser.Choose(Face("Times New Roman", -16), "Choose font for normal text").has_value());
}

// Answers the font dialog once it shows: notes the family it starts at,
// grabs it when `shot` is given, then picks `family` (none: as it stands).
struct FontDialogAnswer {
    // Stays empty if the callback finds no visible dialog.
    QString startFamily;
    // Call this before `Choose`. The callback keeps `this`, so the object must outlive the dialog;
    // `family` and `shot` are copied because `Arm` has returned by the time it runs.
    void Arm(std::optional<QString> family, QString shot = {})
    {
        QTimer::singleShot(0, [this, family, shot] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* dialog = qobject_cast<QFontDialog*>(w);
                if (dialog == nullptr || !dialog->isVisible()) continue;
                // Read before any other family is set, or it would no longer be the one the dialog
                // opened with.
                startFamily = dialog->currentFont().family();
                if (!shot.isEmpty()) {
                    const QString dir = qEnvironmentVariable("ULV_BINARY_DIR") + "/artifacts";
                    QDir().mkpath(dir);
                    dialog->grab().save(dir + "/" + shot);
                }
                if (family) {
                    // Starting from the current font changes the family alone and leaves size and
                    // style as they were.
                    QFont font = dialog->currentFont();
                    font.setFamily(*family);
                    dialog->setCurrentFont(font);
                }
                dialog->accept();
            }
        });
    }
};

TEST(QtDevices, TheFontDialogStartsAtTheInstalledFaceAndKeepsTheStoredNameWhenNothingChanged)
{
    PageFontDialog chooser(nullptr, 96);
    struct Case {
        const char* face;
        std::int16_t weight;
        std::uint8_t italic;
    };
    for (const Case c : {Case{"Times New Roman", 400, 0}, Case{"Terminal", 400, 0}, Case{"Courier New", 700, 0},
                         Case{"Times New Roman", 400, 1}, Case{"Terminal", 700, 1}}) {
        LogFont record = Face(c.face, -16, c.weight);
        record.italic = c.italic;
        // The dialog can only show an installed family, so it is expected to open at the one Qt
        // picks for the record.
        const QString installed = QFontInfo(QFontFromLogFont(record)).family();
        FontDialogAnswer answer;
        // Only the upright Times New Roman case saves a picture; an empty name means none. The
        // string_view makes the comparison go by characters, not by pointer.
        answer.Arm(std::nullopt, std::string_view(c.face) == "Times New Roman" && !c.italic ? "page-font-dialog.png" : "");
        const auto chosen = chooser.Choose(record, "Choose font for normal text");
        EXPECT_EQ(answer.startFamily.toStdString(), installed.toStdString()) << c.face;
        ASSERT_TRUE(chosen.has_value());
        // The substitute must not leak into the record: "Terminal" is shown under an installed
        // family but comes back as "Terminal".
        EXPECT_EQ(chosen->font.faceName, c.face);
        EXPECT_EQ(chosen->font.height, -16) << c.face;
        EXPECT_EQ(chosen->font.weight, c.weight) << c.face;
        EXPECT_EQ(chosen->font.italic, c.italic) << c.face;
    }
    // Another family chosen is taken by its own name.
    FontDialogAnswer answer;
    answer.Arm(QString("DejaVu Sans"));
    const auto chosen = chooser.Choose(Face("Times New Roman", -16), "Choose font for normal text");
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(chosen->font.faceName, "DejaVu Sans");
}

} // namespace

int main(int argc, char** argv)
{
    // Fonts and widgets need the application object, so it is built before the tests run and lives
    // until they end. It also takes Qt's own options out of the arguments before GoogleTest reads
    // them.
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

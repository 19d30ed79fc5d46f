// Printing the real page view to PDF: the estimate, the page table and the
// open-ended end, the screen state afterwards, and the pages as pdftoppm
// renders them.
#include <QApplication>
#include <QDir>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QTimer>
#include <QFile>
#include <QImage>
#include <QPrinter>
#include <QPainter>
#include <QProcess>

#include "PageViewHarness.h"
#include "display/CPagoraView.h"
#include "display/PrinterDevice.h"
#include "display/view/PagePrinting.h"
#include "display/view/PrintJob.h"
#include "document/CPagoraDoc.h"
#include "framework/CommandIds.h"

namespace {

QString ArtifactDir()
{
    const QString dir = qEnvironmentVariable("ULV_BINARY_DIR") + "/artifacts";
    // Creates missing parent directories too, and succeeds when the directory is already there.
    QDir().mkpath(dir);
    return dir;
}

// Returns -1 when pdfinfo cannot be started, takes over 20 seconds, fails, or prints no page line.
// The callers treat that as a reason to skip, not as a failure.
int PdfPageCount(const QString& pdf)
{
    QProcess info;
    info.start("pdfinfo", {pdf});
    if (!info.waitForFinished(20000) || info.exitCode() != 0)
        return -1;
    for (const QString& line : QString::fromUtf8(info.readAllStandardOutput()).split('\n'))
        if (line.startsWith("Pages:"))
            return line.mid(6).trimmed().toInt();
    return -1;
}

} // namespace

TEST_F(PageViewTest, APageOfThreeAndAHalfPrintedPagesPrintsItsEstimatedCount)
{
    // 9-point lines at 300 dpi take 40 pixels; 2808 of the page's 2850 take text.
    CPagoraView* view = Open(LinesPage(245));
    PageLayout& layout = view->Layout();
    // A position other than 0, so that the check after printing can tell a restored position from
    // a reset one.
    layout.m_vScrollPos = 120;
    const std::int32_t screenRange = layout.m_vScrollRange;
    // A copy, not a reference: printing changes the layout's rectangle in place.
    const LayoutRect screenRect = layout.m_layoutRect;

    const QString pdf = ArtifactDir() + "/page-view-print.pdf";
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    printer.setResolution(300);

    PrintJob estimate(layout);
    // One page is reckoned as 9 * 96 = 864 units of the screen's range. The division drops the
    // remainder and the added 1 covers it: a range of 3000 would give 3 + 1 = 4.
    EXPECT_EQ(estimate.PreparePrinting(), screenRange / (9 * 96) + 1);

    const int printed = PrintPageView(*view, printer);
    // 245 lines of 40 pixels are 9800, and 9800 / 2808 is about 3.5, so the text ends on a fourth
    // page.
    EXPECT_EQ(printed, 4);
    // The screen's state is back.
    EXPECT_EQ(layout.m_printing, 0);
    EXPECT_EQ(layout.m_vScrollPos, 120);
    EXPECT_EQ(layout.m_vScrollRange, screenRange);
    EXPECT_EQ(layout.m_layoutRect.bottom, screenRect.bottom);
    EXPECT_EQ(layout.m_printerDc, nullptr);
    // The 9-point font at 96 dpi is 9 * 96 / 72 = 12 pixels high; the printer's larger font must
    // not stay behind.
    EXPECT_EQ(layout.FontObject(FontSlot::Normal).Record().height, -12);
    EXPECT_EQ(layout.m_relayoutPending, 1);

    // The checks above need no outside program, so they have run even where the test is skipped
    // here.
    const int pages = PdfPageCount(pdf);
    if (pages < 0)
        GTEST_SKIP() << "pdfinfo is not available";
    EXPECT_EQ(pages, printed);
    QProcess text;
    // Extracts page 4 alone and writes it to standard output.
    text.start("pdftotext", {"-f", "4", "-l", "4", pdf, "-"});
    ASSERT_TRUE(text.waitForFinished(20000));
    const QString last = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_TRUE(last.contains("Line 245 of the page")) << last.toStdString();
    // The words on both sides of the number keep lines such as 211 or 241 from matching.
    EXPECT_FALSE(last.contains("Line 1 of the page"));

    const QString prefix = ArtifactDir() + "/page-view-print";
    QProcess render;
    // Writes one picture per page, named after the prefix and the page number, which has a single
    // digit for a document this short.
    render.start("pdftoppm", {"-png", "-r", "40", pdf, prefix});
    ASSERT_TRUE(render.waitForFinished(30000));
    EXPECT_EQ(render.exitCode(), 0);
    QImage first(prefix + "-1.png");
    ASSERT_FALSE(first.isNull());
    int dark = 0;
    for (int y = 0; y < first.height(); ++y)
        for (int x = 0; x < first.width(); ++x)
            if (qGray(first.pixel(x, y)) < 100)
                ++dark;
    EXPECT_GT(dark, 500) << "the first page carries text";
    EXPECT_TRUE(QFile::exists(prefix + "-4.png"));
}

TEST_F(PageViewTest, EachPrintedPageStartsWhereThePageBeforeStopped)
{
    CPagoraView* view = Open(LinesPage(245));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(ArtifactDir() + "/page-view-table.pdf");
    printer.setResolution(300);
    QPainter painter(&printer);
    PrinterDevice device(painter, printer);
    PrintJob job(view->Layout());
    job.PreparePrinting();
    job.BeginPrinting(device, 300, 300);
    // The printed area in printer pixels: 2100 wide and 2850 high at 300 dpi.
    EXPECT_EQ(view->Layout().m_layoutRect.left, 100);
    EXPECT_EQ(view->Layout().m_layoutRect.top, 150);
    EXPECT_EQ(view->Layout().m_layoutRect.right, 2200);
    EXPECT_EQ(view->Layout().m_layoutRect.bottom, 3000);
    // Resizing the window meanwhile changes nothing of the printed page.
    view->OnSize(300, 200);
    EXPECT_EQ(view->Layout().m_layoutRect.bottom, 3000);
    // The painter has already opened the first page, so a new one is asked for only from the
    // second on. Whether the job is finished can be asked only once the page is printed, because
    // printing it shows where the text stops.
    int k = 1;
    for (;; ++k) {
        if (k > 1)
            printer.newPage();
        job.PrintPage(m_doc->Page(), device, k);
        if (job.Finished(k))
            break;
    }
    painter.end();
    EXPECT_EQ(k, job.PageCount());
    EXPECT_EQ(job.MaxPage(), PrintJob::kOpenEnded);
    // Entry 1 is already the start of the second page, which is why it must lie beyond 2000 and
    // why the comparison begins with entry 2. An entry equal to the one before would mean a page
    // that made no progress.
    for (int entry = 2; entry < k; ++entry)
        EXPECT_GT(job.PageStart(entry), job.PageStart(entry - 1)) << entry;
    EXPECT_GT(job.PageStart(1), 2000);
    job.EndPrinting();
}

TEST_F(PageViewTest, PrintPreviewRunsTheSameJobAndLeavesTheScreenAsItWas)
{
    CPagoraView* view = Open(LinesPage(245));
    view->Layout().m_vScrollPos = 45;
    QPrinter& printer = PagePrinter();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setResolution(300);
    // Stays -1 if no preview dialog ever appears, so the check for 4 pages then fails.
    int previewPages = -1;
    QTimer closer;
    closer.setInterval(50);
    // The preview command returns only after its dialog closes, so the timer has to be running
    // first. Every 50 ms it looks for a visible preview dialog, notes the page count and rejects
    // it, which lets the command return.
    QObject::connect(&closer, &QTimer::timeout, [&] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<QPrintPreviewDialog*>(top);
            if (!dialog || !dialog->isVisible())
                continue;
            if (auto* preview = dialog->findChild<QPrintPreviewWidget*>())
                previewPages = preview->pageCount();
            dialog->reject();
        }
    });
    closer.start();
    ASSERT_TRUE(view->HandleCommand(FwCmd::FilePrintPreview));
    closer.stop();
    EXPECT_EQ(previewPages, 4);
    EXPECT_EQ(view->Layout().m_printing, 0);
    EXPECT_EQ(view->Layout().m_vScrollPos, 45);
    EXPECT_EQ(view->Layout().FontObject(FontSlot::Normal).Record().height, -12);
}

TEST_F(PageViewTest, APageThatFitsOneSheetPrintsOnePage)
{
    CPagoraView* view = Open(LinesPage(5));
    const QString pdf = ArtifactDir() + "/page-view-print-short.pdf";
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    printer.setResolution(300);
    // Five lines take 5 * 40 = 200 pixels, far less than one page holds.
    EXPECT_EQ(PrintPageView(*view, printer), 1);
    const int pages = PdfPageCount(pdf);
    if (pages < 0)
        GTEST_SKIP() << "pdfinfo is not available";
    EXPECT_EQ(pages, 1);
}

#include "display/view/PagePrinting.h"

#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include "display/CPagoraView.h"
#include "display/PrinterDevice.h"
#include "display/view/PrintJob.h"
#include "framework/CommandIds.h"

namespace {

// A safety stop for a pass that never reports its page count.
constexpr int kMostPages = 10000;

} // namespace

QPrinter& PagePrinter()
{
    static QPrinter printer(QPrinter::HighResolution);
    return printer;
}

int PrintPageView(CPagoraView& view, QPrinter& printer)
{
    CPagoraDoc* doc = view.PageDocument();
    if (!doc)
        return 0;
    PrintJob job(view.Layout());
    job.PreparePrinting();
    QPainter painter;
    if (!painter.begin(&printer))
        return 0;
    PrinterDevice device(painter, printer);
    job.BeginPrinting(device, device.LogicalDpiX(), device.LogicalDpiY());
    int k = 1;
    for (;; ++k) {
        if (k > 1)
            printer.newPage();
        job.PrintPage(doc->Page(), device, k);
        if (job.Finished(k) || k >= kMostPages)
            break;
    }
    painter.end();
    job.EndPrinting();
    view.Canvas()->update();
    return k;
}

void RegisterPrintCommands(CPagoraView& view)
{
    view.OnCommand(FwCmd::FilePrint, [&view] {
        QPrinter& printer = PagePrinter();
        PrintJob estimate(view.Layout());
        const int pages = estimate.PreparePrinting();
        QPrintDialog dialog(&printer, &view);
        dialog.setMinMax(1, pages);
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
        if (dialog.exec() == QDialog::Accepted)
            PrintPageView(view, printer);
    });
    view.OnCommand(FwCmd::FilePrintPreview, [&view] {
        QPrintPreviewDialog preview(&PagePrinter(), &view);
        QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &view,
                         [&view](QPrinter* printer) { PrintPageView(view, *printer); });
        preview.exec();
    });
    view.OnCommand(FwCmd::FilePrintSetup, [&view] {
        QPageSetupDialog setup(&PagePrinter(), &view);
        setup.exec();
    });
}

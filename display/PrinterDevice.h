#pragma once
// The printer's drawing device. Printing and print preview both paint on a
// QPrinter, so they share this one path; text is measured at the printer's
// resolution. Form controls are windows of the screen and are not printed.

#include <QPainter>
#include <QPrinter>

#include "display/PainterDevice.h"

class PrinterDevice : public PainterDevice {
public:
    PrinterDevice(QPainter& painter, QPrinter& printer) : PainterDevice(painter, printer, nullptr), m_printer(printer) {}

    int LogicalDpiX() const { return m_printer.logicalDpiX(); }

private:
    QPrinter& m_printer;
};

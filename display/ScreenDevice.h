#pragma once
// The page view's drawing device: a painter on the view's window, with the
// form controls moved and shown through the view.

#include <QPainter>
#include <QWidget>

#include "display/PainterDevice.h"

class ScreenDevice : public PainterDevice {
public:
    ScreenDevice(QPainter& painter, QWidget& view, ChildControlHost* controls)
        : PainterDevice(painter, view, controls)
    {
    }
};

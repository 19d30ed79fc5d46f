#pragma once
// The page view's mouse: the hint over a link, the left click that follows
// it, the right click that picks it for batch download.

#include <QPoint>
#include <string>

#include "browse/BrowseContext.h"

class CPagoraView;

void OnPageMouseMove(const BrowseContext& browse, CPagoraView& view, const QPoint& point);
void OnPageLeftButtonDown(const BrowseContext& browse, CPagoraView& view, const QPoint& point);
void OnPageRightButtonDown(const BrowseContext& browse, CPagoraView& view, const QPoint& point);

// Scrolls the target named `name` (without its "#") to 12 pixels below the
// top of the layout area; false when the page has no such target.
bool ScrollToFragment(CPagoraView& view, const std::string& name);

extern const char* const kMailNotSupportedMessage;

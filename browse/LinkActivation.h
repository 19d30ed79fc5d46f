#pragma once
// The page view's mouse: the hint over a link, the left click that follows
// it, the right click that picks it for batch download and opens the link
// menu (browse/LinkMenu).

#include <QPoint>
#include <optional>
#include <string>

#include "browse/BrowseContext.h"

class CPagoraView;

void OnPageMouseMove(const BrowseContext& browse, CPagoraView& view, const QPoint& point);
void OnPageLeftButtonDown(const BrowseContext& browse, CPagoraView& view, const QPoint& point);
void OnPageRightButtonDown(const BrowseContext& browse, CPagoraView& view, const QPoint& point);
// The platform's context-menu request (after the right button's press): the
// link menu when `point` is on a link.
void OnPageContextMenu(const BrowseContext& browse, CPagoraView& view, const QPoint& point);

// Scrolls the target named `name` (without its "#") to 12 pixels below the
// top of the layout area; false when the page has no such target.
bool ScrollToFragment(CPagoraView& view, const std::string& name);

// The cache file (a bare name) of the remote `address`: the cache's copy, or
// fetched from the host now (then `fresh`, and recorded in the index). None
// when the fetch failed; the user has been told why. `busy` is the caller's.
std::optional<std::string> FileOfRemoteLink(const RetrievalContext& retrieval, const std::string& address, bool& fresh);

extern const char* const kMailNotSupportedMessage;

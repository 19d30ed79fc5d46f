#pragma once
// The page view's mouse: the hint over a link, the left click that follows
// it, the right click that picks it for batch download.

#include <QPoint>
#include <functional>
#include <optional>
#include <string>

#include "display/core/PageLayout.h"
#include "retrieval/RetrievalContext.h"

class CPagoraView;

void OnPageMouseMove(CPagoraView& view, const QPoint& point);
void OnPageLeftButtonDown(const RetrievalContext& retrieval, CPagoraView& view, const QPoint& point);
void OnPageRightButtonDown(CPagoraView& view, const QPoint& point);

// Scrolls the target named `name` (without its "#") to 12 pixels below the
// top of the layout area; false when the page has no such target.
bool ScrollToFragment(CPagoraView& view, const std::string& name);

// The image-map steps for a click on an ISMAP image (the image-map work
// installs them): given the hit and the link's address, the file to dispatch
// (the address may change), or none when the click ends there. Without them
// the link is followed as it is.
struct ImageMapSteps {
    std::function<std::optional<std::string>(const ImageMapHit& hit, std::string& address)> serverMap;
    std::function<std::optional<std::string>(const ImageMapHit& hit, std::string& address)> localMap;
};
ImageMapSteps& TheImageMapSteps();

extern const char* const kMailNotSupportedMessage;

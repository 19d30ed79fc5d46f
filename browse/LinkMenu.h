#pragma once
// The menu of a right click on a link: Open, Add to Batch Download, Copy Link
// Address, Add to Hot List (when there is a hot list) and Save Target As. The
// right click has already picked the link for the batch list.

#include <QPoint>
#include <string>

#include "browse/BrowseContext.h"

class CPagoraView;
class QMenu;

// Pops the menu up at `point` of the view's canvas; it deletes itself once
// closed. Returns it (tests choose its items).
QMenu* ShowLinkMenu(const BrowseContext& browse, CPagoraView& view, const QPoint& point, const std::string& link);

// The texts of its items.
extern const char* const kLinkMenuOpen;
extern const char* const kLinkMenuAddToBatch;
extern const char* const kLinkMenuCopyAddress;
extern const char* const kLinkMenuAddToHotList;
extern const char* const kLinkMenuSaveTarget;
extern const char* const kSaveTargetCaption;  // the file dialog's caption

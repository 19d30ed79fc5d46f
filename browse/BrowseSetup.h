#pragma once
// Installs the browsing side at start-up: the page view's mouse handlers and
// the commands it routes for retrieval (Open Remote, Batch Download, the
// missing images), the file hand-over of opened addresses, and Reload of
// remote pages. Call after the page window's own wiring, before the first
// page opens.

#include "display/DisplayContext.h"

class CommandTarget;

// `hooks` and `reload` are the page views' own; the page window's wiring has
// set `reload` to the reading of local pages before.
void InstallBrowsing(CommandTarget& application, PageViewHooks& hooks, ReopenAddress& reload);

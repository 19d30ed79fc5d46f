#pragma once
// Installs the browsing side at start-up: the page view's mouse handlers and
// the commands it routes for retrieval (Open Remote, Batch Download, the
// missing images), and Reload of remote pages. Call after the page window's
// own wiring, before the first page opens.

#include "browse/BrowseContext.h"
#include "browse/PageOpening.h"
#include "display/DisplayContext.h"

class CommandTarget;

// `hooks` and `reload` are the page views' own; the page window's wiring has
// set `reload` to the reading of local pages before. `browse` goes to every
// fetch the page views and the commands start.
void InstallBrowsing(CommandTarget& application, PageViewHooks& hooks, ReopenAddress& reload,
                     const BrowseContext& browse);

// The consumers of opened files: the page window (a page on display read
// again through `reread`), the user's viewers and the sound player.
FileHandOver BrowsingHandOver(const BrowseContext& browse, RereadPage reread);

#pragma once
// Installs the browsing side at start-up: the page view's mouse handlers and
// the commands it routes for retrieval (Open Remote, Batch Download, the
// missing images), the file hand-over of opened addresses, and Reload of
// remote pages. Call after the page window's own wiring, before the first
// page opens.

class CommandTarget;

void InstallBrowsing(CommandTarget& application);

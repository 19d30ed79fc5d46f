#pragma once
// The two kinds of image map a click on an ISMAP image can meet: a remote
// link asks the server with the click's position ("?x,y" after the address)
// and shows its answer; a link to a local file names an NCSA map file, which
// is read here to find the target.

#include <optional>
#include <string>

#include "browse/BrowseContext.h"

// The steps the application installs for the left click.
ImageMapSteps ImageMapStepsFor(const RetrievalContext& retrieval);

// With `busy` on: fetches `address` with the click's position into
// "imap%d.htm" and records it in the index; `address` gets the query. None
// when the fetch failed.
std::optional<std::string> AskServerImageMap(const RetrievalContext& retrieval, const ImageMapHit& hit,
                                             std::string& address);

// Reads the map file of the local `address` and makes `address` its target
// for the click. Returns the target's local path, or, for a remote target,
// the address itself (to be followed as a link). None when the click ends
// with a message.
std::optional<std::string> ReadLocalImageMap(const ImageMapHit& hit, std::string& address);

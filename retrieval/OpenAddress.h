#pragma once
// Turns an address into something on screen: its file from the cache or from
// the host, then a viewer, a sound, or the page window, by the file's name.

#include <string>

#include "retrieval/RetrievalContext.h"

// `replace` closes the page on display before the new one opens.
void OpenAddress(const RetrievalContext& context, const std::string& address, bool replace);

// The text after "file:///" of a local address, as a path ("/" kept first).
std::string LocalPathOf(const std::string& address);

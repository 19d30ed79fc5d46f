#pragma once
// Tests on the text of a link under the mouse, shared by its handlers.

#include <string>
#include <string_view>

// "mailto:", "Mailto:" or "MAILTO:" anywhere in the link.
bool IsMailLink(std::string_view link);

// The absolute address of a link on the page at `pageAddress`: the link as it
// is (cut to 255) when it holds "://", otherwise resolved against the page.
std::string AbsoluteLink(std::string_view link, std::string_view pageAddress);

// The mouse-move hint: a fragment is shown as it is.
std::string LinkHint(std::string_view link, std::string_view pageAddress);

// What a right click leaves for the batch list: the normalised address of a
// remote link, or "@#@" for a mail link, a local file or an address that
// cannot be fetched. `status` gets the status-bar text.
std::string PickedLinkFor(std::string_view link, std::string_view pageAddress, std::string& status);

extern const char* const kNotUsableLinkMarker;  // "@#@"

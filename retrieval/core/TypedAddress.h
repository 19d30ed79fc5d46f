#pragma once
// What a user types into Go to Site, made into an address to open: a bare
// host ("example.org", "www.example.org/x", "localhost:8080/x") is an http
// address, and the "#fragment" is kept apart, to be scrolled to once the page
// is on display. The page itself is fetched and cached without it.

#include <string>
#include <string_view>

#include "retrieval/core/AddressNormalizer.h"

struct TypedAddress {
    NormalizedAddress page;  // the page to open, through NormalizeAddress
    std::string fragment;    // the target name after '#', empty when none
};

// Surrounding blanks are dropped. Text that already names a scheme ("://"),
// and text that does not begin with a host name and an optional ":port",
// keeps its form and meets NormalizeAddress as it is.
TypedAddress ReadTypedAddress(std::string_view typed);

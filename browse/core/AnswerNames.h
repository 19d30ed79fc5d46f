#pragma once
// Names of the files that answers from the host land in: form results
// "post%d.htm" and server-side image-map answers "imap%d.htm", each numbered
// by its own 16-bit counter from 0 at start-up (names repeat in the next run).

#include <cstdint>
#include <string>

// The name for `counter`, which then counts on (wrapping at 65536).
std::string NextFormResultName(std::uint16_t& counter);
std::string NextImageMapAnswerName(std::uint16_t& counter);

// The address a server-side image map is asked with: "?%d,%d" after `address`.
std::string ServerMapAddress(const std::string& address, int dx, int dy);

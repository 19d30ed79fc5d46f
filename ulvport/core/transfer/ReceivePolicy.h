#pragma once
// Which files a receive takes and where they land. A fetch knows the one file
// it asked for and the few message files the host may send instead: any other
// name the sender offers is skipped, and only the asked-for file may be
// continued from a partial copy, so a sender never chooses what is replaced
// or appended to beside it.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ulvport {

struct ReceivePolicy {
    // Where the files land; empty: the current directory.
    std::string directory;
    // The only names taken, compared without regard to case and stored under
    // the spelling given here; any other offer is skipped. Empty: every name.
    std::vector<std::string> acceptedNames;
    // When set, a sender's request to continue a partial file is honoured for
    // this name alone; every other file is received from its start.
    std::optional<std::string> resumeOnlyName;
    // When set, an offer whose announced size is larger is skipped before a
    // byte of it crosses the line (an offer of unknown size is taken).
    std::optional<std::int64_t> largestSize;

    // The name to store an offer under (`bare` is the sender's name already
    // reduced to a bare file name); nullopt when it is to be skipped.
    std::optional<std::string> StoredNameFor(const std::string& bare) const;
    // Whether the file stored under `stored` may be continued.
    bool MayResume(const std::string& stored) const;
    // Whether an offer of `announcedSize` bytes (-1: not said) is too large.
    bool TooLarge(std::int64_t announcedSize) const;
};

} // namespace ulvport

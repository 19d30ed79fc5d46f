#pragma once
// The exact bytes typed to the host for a fetch, a form post, the removal of
// the host's copy and a stop. Each string of `writes` is one write to the line,
// in order (an empty one is a write of nothing, kept so the order reads like
// the tables of the protocol).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "retrieval/core/HostMessages.h"
#include "retrieval/core/HostCommandSettings.h"

struct HostCommand {
    std::vector<std::string> writes;
    std::optional<HostFailure> refusal;  // set: nothing may be sent

    bool ok() const { return !refusal; }
    std::string Bytes() const;  // all writes joined, for tests and logs
};

// PREFIX, "\n", then the fetch lines of the chosen program. The address is
// made shell-safe on the way (see ShellSafeAddress). Refused when no program
// is chosen, when the address begins like an option, when `file` is not a
// bare cache name, or when a command line would pass 255 characters.
HostCommand BuildFetchCommand(const HostCommandSettings& settings, std::string_view url, std::string_view file);

// Removal of the host's copy after the transfer (nothing for ulvagent, which
// removes its own). Empty when `file` is not a bare cache name.
std::vector<std::string> BuildRemovalLines(const HostCommandSettings& settings, std::string_view file);

// PREFIX, "\n", then the ulvagent lines of a form post: inline with -p when
// the data is shorter than 160 characters, otherwise as -o pieces of 160
// followed by the -d line. The data is made shell-safe first (see
// ShellSafeFormData). Refused for the VAX programs and for lynx and www.
HostCommand BuildPostCommand(const HostCommandSettings& settings, std::string_view url, std::string_view file,
                             std::string_view data);

// What a stop during the wait sends: a fetch as five writes (Ctrl-C, CAN,
// Ctrl-C, CAN, Ctrl-Y), a post as one (Ctrl-C twice, "$$").
std::vector<std::string> FetchStopWrites();
std::string PostStopBytes();

// The name given to the receiver: XMODEM-like protocols (0, 1, 2) need it;
// ZMODEM takes the one the sender sends.
std::string ReceiveNameFor(int protocol, const std::string& file);

constexpr size_t kPostPieceLength = 160;

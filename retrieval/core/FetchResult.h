#pragma once
// What a finished transfer means: a document in the cache, or a message for
// the user (an empty file, or a message file the host sent instead).

#include <string>
#include <vector>

#include "retrieval/core/HostCommandSettings.h"

enum class TransferVerdict {
    CheckFile,  // status 0: look at what arrived
    Cancelled,  // status 5 or 6: the caller sets stopRequested
    Failed,     // any other status
};

TransferVerdict ClassifyTransferStatus(int status);

struct FetchResult {
    bool arrived = false;  // `file` is in the cache directory and not empty
    std::string message;   // to show when not arrived; empty: show nothing
};

// After a transfer with status 0. When `file` is missing, the first of
// "error.msg", "confirm.msg", "prompt.msg", "passwd.msg", "userpw.msg" that
// exists in the cache directory is read and deleted: error.msg gives its second
// line (its first when it has one), the others their first line followed by
// kUserAuthorizationSentence. Lines are cut to 255 characters and lose their
// control characters.
// The files a host program may send instead of the document, in the order
// they are looked for.
const std::vector<std::string>& HostMessageFiles();

FetchResult CheckFetchResult(const std::string& cacheDir, const std::string& file, HostProgram program);

#pragma once
// What the user is told when a fetch through the host cannot be made or brings
// nothing back.

#include <optional>
#include <string>

#include "retrieval/core/HostCommandSettings.h"

enum class HostFailure {
    NotConnected,       // the port is not open
    NoHostProgram,      // none of the five host programs is chosen
    FormOnVax,          // a form with a VAX host program
    FormNeedsUlvagent,  // a form with lynx or www
    CommandTooLong,     // address and file do not fit a 255-character command line
    UnsafeAddress,      // an address that could change the host's command line
    UnsafeFileName,     // a cache file name that is not a bare name
};

enum class HostOperation { Fetch, Post };

// The message for a failure, or nothing when a batch run keeps it quiet (the
// fetch's "not connected" and "host program" messages).
std::optional<std::string> HostFailureMessage(HostFailure failure, HostOperation operation, bool batchRunning);

// "File downloaded is empty! ..." for the chosen host program.
std::string EmptyFileMessage(HostProgram program);

// Appended to the first line of a confirm, prompt, passwd or userpw message file.
extern const char* const kUserAuthorizationSentence;

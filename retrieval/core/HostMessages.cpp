#include "retrieval/core/HostMessages.h"

const char* const kUserAuthorizationSentence = "\n User authorization is not supported in current release.";

std::optional<std::string> HostFailureMessage(HostFailure failure, HostOperation operation, bool batchRunning)
{
    switch (failure) {
    case HostFailure::NotConnected:
        if (batchRunning && operation == HostOperation::Fetch)
            return std::nullopt;
        return "You have not connected to internet yet!";
    case HostFailure::NoHostProgram:
        if (batchRunning)
            return std::nullopt;
        return "You are having Host Program problem!";
    case HostFailure::FormOnVax:
        return "Form is not supported in this version!";
    case HostFailure::FormNeedsUlvagent:
        return "You have to install the ulvagent program from\n Corvanta in your shell account\n in order to use this "
               "function!";
    case HostFailure::CommandTooLong:
        return "This address is too long to be sent to the host:\na command line can hold at most 255 characters.";
    case HostFailure::UnsafeAddress:
        return "This address can not be sent to the host:\nan internet address begins with a letter, as in http://";
    case HostFailure::UnsafeFileName:
        return "The cache file name is not a plain file name and can not be sent to the host.";
    }
    return std::nullopt;
}

std::string EmptyFileMessage(HostProgram program)
{
    switch (program) {
    case HostProgram::ulvagent:
        return "File downloaded is empty! Please check ulvagent Program\nin your shell account.";
    case HostProgram::lynx:
        return "File downloaded is empty! Please check Lynx Program\nin your shell account.";
    case HostProgram::www:
        return "File downloaded is empty! Please check WWW Program\nin your shell account.";
    case HostProgram::vax_lynx:
        return "File downloaded is empty! Please check Lynx Program\nin your VAX account.";
    case HostProgram::vax_www:
        return "File downloaded is empty! Please check WWW Program\nin your VAX account.";
    }
    return std::string();
}

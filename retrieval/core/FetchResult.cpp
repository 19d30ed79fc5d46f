#include "retrieval/core/FetchResult.h"

#include <cstdio>

#include "retrieval/core/HostMessages.h"

namespace {

// One line as a 256-byte buffer reads it, without its line end and with
// control characters left out (the text goes into a message box).
bool ReadMessageLine(std::FILE* file, std::string& line)
{
    char buffer[256];
    if (!std::fgets(buffer, sizeof buffer, file))
        return false;
    line.clear();
    for (const char* p = buffer; *p; ++p)
        if (static_cast<unsigned char>(*p) >= 0x20 && *p != 0x7F)
            line += *p;
    return true;
}

// The text of a message file, or false when it does not exist.
bool TakeMessageFile(const std::string& cacheDir, const char* name, std::string& message)
{
    const std::string path = cacheDir + "/" + name;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    std::string line;
    ReadMessageLine(file, line);
    const bool isError = std::string(name) == "error.msg";
    if (isError)
        ReadMessageLine(file, line);  // a second line replaces the first
    std::fclose(file);
    std::remove(path.c_str());
    message = isError ? line : line + kUserAuthorizationSentence;
    return true;
}

}  // namespace

TransferVerdict ClassifyTransferStatus(int status)
{
    if (status == 0)
        return TransferVerdict::CheckFile;
    if (status == 5 || status == 6)
        return TransferVerdict::Cancelled;
    return TransferVerdict::Failed;
}

const std::vector<std::string>& HostMessageFiles()
{
    static const std::vector<std::string> names = {"error.msg", "confirm.msg", "prompt.msg", "passwd.msg",
                                                   "userpw.msg"};
    return names;
}

FetchResult CheckFetchResult(const std::string& cacheDir, const std::string& file, HostProgram program)
{
    FetchResult result;
    if (std::FILE* arrived = std::fopen((cacheDir + "/" + file).c_str(), "rb")) {
        std::fseek(arrived, 0, SEEK_END);
        const long size = std::ftell(arrived);
        std::fclose(arrived);
        result.arrived = size > 0;
        if (!result.arrived)
            result.message = EmptyFileMessage(program);
        return result;
    }
    for (const std::string& name : HostMessageFiles())
        if (TakeMessageFile(cacheDir, name.c_str(), result.message))
            break;
    return result;
}

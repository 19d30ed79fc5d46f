#include "retrieval/core/HostCommandLines.h"

#include "retrieval/core/AddressText.h"
#include "retrieval/core/ShellSafeText.h"

namespace {

std::string Setting(const std::string& value) { return value.substr(0, kMaxHostSettingLength); }

// " -c \"DLCMD\"" or " -c sz": how ulvagent is told to send the file.
std::string UlvagentDownloadOption(const HostCommandSettings& s)
{
    const std::string dl = Setting(s.downloadCommand);
    return dl.empty() ? std::string(" -c sz") : " -c \"" + dl + "\"";
}

// "DLCMD FILE" or "sz FILE".
std::string DownloadLine(const HostCommandSettings& s, std::string_view file)
{
    const std::string dl = Setting(s.downloadCommand);
    return (dl.empty() ? std::string("sz") : dl) + " " + std::string(file);
}

// " -z" at the end of an ulvagent line when pages come compressed; with it
// off the line is exactly as it always was.
std::string UlvagentCompressOption(const HostCommandSettings& s) { return s.compressPages ? " -z" : ""; }

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

std::vector<std::string> PrefixWrites(const HostCommandSettings& s) { return {Setting(s.prefix), "\n"}; }

std::vector<std::string> ProgramFetchWrites(HostProgram program, const HostCommandSettings& s, const std::string& url,
                                            const std::string& file)
{
    switch (program) {
    case HostProgram::ulvagent:
        return {"ulvagent -a " + Quoted(url) + " -f " + file + UlvagentDownloadOption(s) + UlvagentCompressOption(s),
                "\n"};
    case HostProgram::lynx:
        return {"lynx " + Quoted(url) + " -source > " + file, "\n", DownloadLine(s, file), "\n"};
    case HostProgram::www:
        return {"www " + Quoted(url) + " -source > " + file, "\n", DownloadLine(s, file), "\n"};
    case HostProgram::vax_lynx:
        return {"\r\nassign/user " + file + " sys$output\r\n\r\n", "lynx " + Quoted(url) + " -source -dump\r\n\r\n",
                DownloadLine(s, file) + "\r\n\r\n"};
    case HostProgram::vax_www:
        return {"www " + Quoted(url) + " -source -o " + file + "\r\n\r\n", DownloadLine(s, file) + "\r\n\r\n"};
    }
    return {};
}

std::optional<HostFailure> CheckAddressAndFile(const std::string& url, std::string_view file)
{
    if (BeginsLikeAnOption(url))
        return HostFailure::UnsafeAddress;
    if (!IsSafeHostFileName(file))
        return HostFailure::UnsafeFileName;
    return std::nullopt;
}

HostCommand Refused(HostFailure failure)
{
    HostCommand command;
    command.refusal = failure;
    return command;
}

bool AnyLongerThan(const std::vector<std::string>& writes, size_t limit)
{
    for (const std::string& w : writes)
        if (w.size() > limit)
            return true;
    return false;
}

void Append(std::vector<std::string>& to, std::vector<std::string> more)
{
    to.insert(to.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
}

}  // namespace

std::string HostCommand::Bytes() const
{
    std::string all;
    for (const std::string& w : writes)
        all += w;
    return all;
}

HostCommand BuildFetchCommand(const HostCommandSettings& settings, std::string_view url, std::string_view file)
{
    if (!settings.program)
        return Refused(HostFailure::NoHostProgram);
    const std::string safeUrl = ShellSafeAddress(url);
    if (auto failure = CheckAddressAndFile(safeUrl, file))
        return Refused(*failure);
    std::vector<std::string> lines = ProgramFetchWrites(*settings.program, settings, safeUrl, std::string(file));
    if (lines.empty())
        return Refused(HostFailure::NoHostProgram);
    if (AnyLongerThan(lines, kMaxAddressLength))
        return Refused(HostFailure::CommandTooLong);
    HostCommand command;
    command.writes = PrefixWrites(settings);
    Append(command.writes, std::move(lines));
    return command;
}

std::vector<std::string> BuildRemovalLines(const HostCommandSettings& settings, std::string_view file)
{
    if (!IsSafeHostFileName(file) || !settings.program)
        return {};
    const std::string rm = Setting(settings.removeCommand);
    const std::string name(file);
    switch (*settings.program) {
    case HostProgram::lynx:
    case HostProgram::www:
        return {"\n unalias rm\n", (rm.empty() ? std::string("rm -f") : rm) + " " + name, "\n", Setting(settings.suffix),
                "\n"};
    case HostProgram::vax_lynx:
    case HostProgram::vax_www:
        return {"\r\n", (rm.empty() ? std::string("del") : rm) + " " + name, ";*\r\n", Setting(settings.suffix), "\r\n"};
    case HostProgram::ulvagent:
        break;
    }
    return {};
}

HostCommand BuildPostCommand(const HostCommandSettings& settings, std::string_view url, std::string_view file,
                             std::string_view data)
{
    if (settings.program && IsVaxProgram(*settings.program))
        return Refused(HostFailure::FormOnVax);
    if (settings.program != HostProgram::ulvagent)
        return Refused(HostFailure::FormNeedsUlvagent);
    const std::string safeUrl = ShellSafeAddress(url);
    if (auto failure = CheckAddressAndFile(safeUrl, file))
        return Refused(*failure);
    const std::string safeData = ShellSafeFormData(data);
    const std::string head = "ulvagent -a " + Quoted(safeUrl) + " -f " + std::string(file);
    std::vector<std::string> lines;
    if (safeData.size() < kPostPieceLength) {
        lines = {head + " -p " + Quoted(safeData) + UlvagentDownloadOption(settings) + UlvagentCompressOption(settings),
                 "\n"};
    } else {
        for (size_t at = 0; at < safeData.size(); at += kPostPieceLength)
            Append(lines, {"ulvagent -o " + Quoted(safeData.substr(at, kPostPieceLength)), "\n"});
        Append(lines, {head + " -d " + UlvagentDownloadOption(settings) + " -d" + UlvagentCompressOption(settings), "\n"});
    }
    if (AnyLongerThan(lines, safeData.size() + kMaxAddressLength))
        return Refused(HostFailure::CommandTooLong);
    HostCommand command;
    command.writes = PrefixWrites(settings);
    Append(command.writes, std::move(lines));
    return command;
}

std::vector<std::string> FetchStopWrites()
{
    return {"\x03\x03", "\x18\x18\x18", "\x03\x03", "\x18\x18\x18", "\x19\x19\x19"};
}

std::string PostStopBytes() { return "\x03\x03$$"; }

std::string ReceiveNameFor(int protocol, const std::string& file)
{
    return protocol >= 0 && protocol <= 2 ? file : std::string();
}

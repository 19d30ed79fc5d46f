#include "app/core/HotList.h"

#include <fstream>

#include "ulvport/core/FileReplace.h"

namespace {

constexpr std::size_t kMaxLineLength = 255;

} // namespace

std::vector<std::string> ReadHotList(const std::string& path)
{
    std::vector<std::string> entries;
    std::ifstream in(path, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        if (line.size() > kMaxLineLength)
            line.resize(kMaxLineLength);
        entries.push_back(line);
    }
    return entries;
}

std::string HotListAddress(const std::string& entry) { return entry.substr(0, entry.find(' ')); }

std::string HotListTitle(const std::string& entry)
{
    const std::size_t space = entry.find(' ');
    return space == std::string::npos ? std::string() : entry.substr(space + 1);
}

std::optional<std::size_t> FindHotListEntry(const std::vector<std::string>& entries, const std::string& address)
{
    const std::string prefix = address + " ";
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i].compare(0, prefix.size(), prefix) == 0)
            return i;
    return std::nullopt;
}

bool AppendHotListEntry(const std::string& path, const std::string& entry)
{
    std::ofstream out(path, std::ios::binary | std::ios::app);
    if (!out)
        return false;
    out << entry << '\n';
    return static_cast<bool>(out.flush());
}

bool RewriteHotList(const std::string& path, const std::vector<std::string>& entries)
{
    const std::string written = path + ".tmp";
    {
        std::ofstream out(written, std::ios::binary | std::ios::trunc);
        if (!out)
            return false;
        for (const std::string& entry : entries)
            out << entry << '\n';
        if (!out.flush()) {
            out.close();
            std::remove(written.c_str());
            return false;
        }
    }
    return ulvport::ReplaceFileWith(written, path);
}

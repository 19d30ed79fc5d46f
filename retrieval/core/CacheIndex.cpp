#include "retrieval/core/CacheIndex.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <string_view>

#include "retrieval/core/AddressText.h"
#include "retrieval/core/ShellSafeText.h"
#include "ulvport/core/FileReplace.h"

const char* const kCacheIndexName = "index";
const char* const kCacheIndexTempName = "index.tmp";

namespace {

std::string InCache(const std::string& cacheDir, const std::string& name) { return cacheDir + "/" + name; }

// Whole lines without their line feed, as the cleaning operations use them.
std::vector<std::string> ReadIndexLines(const std::string& cacheDir)
{
    std::vector<std::string> lines;
    std::ifstream in(InCache(cacheDir, kCacheIndexName), std::ios::binary);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The file an index line names: everything after its first space.
std::string FileOfLine(std::string line)
{
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
        line.pop_back();
    const size_t space = line.find(' ');
    return space == std::string::npos ? std::string() : line.substr(space + 1);
}

// Deletes a file of the cache directory; names that would leave it are ignored.
void RemoveCacheFile(const std::string& cacheDir, const std::string& name)
{
    if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..")
        return;
    std::remove(InCache(cacheDir, name).c_str());
}

// A match starts the piece with the key followed by " " or "/ ".
std::optional<std::string> MatchEntry(std::string_view piece, std::string_view key)
{
    if (piece.size() <= key.size() || piece.compare(0, key.size(), key) != 0)
        return std::nullopt;
    const bool spaceNext = piece[key.size()] == ' ';
    const bool slashSpaceNext = piece.compare(key.size(), 2, "/ ") == 0;
    if (!spaceNext && !slashSpaceNext)
        return std::nullopt;
    size_t start = key.size() + 1;
    while (start < piece.size() && (piece[start] == ' ' || piece[start] == '\t'))
        ++start;
    const size_t end = std::min(piece.find_first_of(" \r\n", start), piece.size());
    if (end == start)
        return std::nullopt;
    return std::string(piece.substr(start, end - start));
}

// Writes all of `bytes` at the end of the file, or fails.
bool WriteAtEnd(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

void CutBackTo(int fd, off_t size)
{
    while (::ftruncate(fd, size) != 0 && errno == EINTR) {
    }
}

// Appends `line` as a whole line, or leaves the file as it was: what a full
// disk let through is cut off again. A file whose last line was left
// unfinished gets a line end first, so the new line is never glued to it.
bool AppendWholeLine(const std::string& path, std::string line)
{
    const int fd = ::open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    struct stat info {};
    bool appended = ::fstat(fd, &info) == 0;
    char last = '\n';
    if (appended && info.st_size > 0)
        appended = ::pread(fd, &last, 1, info.st_size - 1) == 1;
    if (appended) {
        if (last != '\n')
            line.insert(line.begin(), '\n');
        appended = WriteAtEnd(fd, line);
        if (!appended)
            CutBackTo(fd, info.st_size);
    }
    return ::close(fd) == 0 && appended;
}

}  // namespace

std::optional<std::string> CacheLookup(const std::string& cacheDir, const std::string& address, bool useLocalCache)
{
    if (!useLocalCache)
        return std::nullopt;
    std::FILE* index = std::fopen(InCache(cacheDir, kCacheIndexName).c_str(), "rb");
    if (!index)
        return std::nullopt;
    std::string key = address.substr(0, kMaxAddressLength);
    if (!key.empty() && key.back() == '/')
        key.pop_back();
    std::optional<std::string> found;
    char buffer[256];
    bool lineStart = true;  // the piece begins a line (not the tail of a long one)
    while (!found && std::fgets(buffer, sizeof buffer, index)) {
        const std::string_view piece(buffer);
        if (lineStart)
            found = MatchEntry(piece, key);
        lineStart = !piece.empty() && piece.back() == '\n';
    }
    std::fclose(index);
    return found;
}

bool CacheRecord(const std::string& cacheDir, const std::string& address, const std::string& file)
{
    if (CacheLookup(cacheDir, address, true))
        return true;
    if (address.empty() || address.find_first_of(" \t\r\n") != std::string::npos || !IsSafeHostFileName(file))
        return false;
    return AppendWholeLine(InCache(cacheDir, kCacheIndexName), address + " " + file + "\n");
}

std::vector<std::string> ReadIndexAddresses(const std::string& cacheDir)
{
    std::vector<std::string> addresses;
    for (const std::string& line : ReadIndexLines(cacheDir))
        addresses.push_back(line.substr(0, std::min(line.find(' '), kMaxAddressLength)));
    return addresses;
}

bool CleanCacheEntries(const std::string& cacheDir, const std::vector<size_t>& positions)
{
    if (positions.empty())
        return true;
    if (!std::ifstream(InCache(cacheDir, kCacheIndexName)))
        return false;
    const std::vector<std::string> lines = ReadIndexLines(cacheDir);
    const std::string tempPath = InCache(cacheDir, kCacheIndexTempName);
    std::vector<std::string> removedFiles;
    {
        std::ofstream out(tempPath, std::ios::binary | std::ios::trunc);
        for (size_t i = 0; i < lines.size(); ++i) {
            if (std::find(positions.begin(), positions.end(), i) != positions.end())
                removedFiles.push_back(FileOfLine(lines[i]));
            else
                out << lines[i] << '\n';
        }
        out.flush();
        if (!out) {
            out.close();
            std::remove(tempPath.c_str());
            return false;
        }
    }
    if (!ulvport::ReplaceFileWith(tempPath, InCache(cacheDir, kCacheIndexName)))
        return false;
    for (const std::string& name : removedFiles)
        RemoveCacheFile(cacheDir, name);
    return true;
}

void CleanAll(const std::string& cacheDir)
{
    std::ifstream in(InCache(cacheDir, kCacheIndexName), std::ios::binary);
    if (!in)
        return;
    for (std::string line; std::getline(in, line);) {
        const std::string name = FileOfLine(line);
        RemoveCacheFile(cacheDir, name);
        if (name.size() >= 4 && name.compare(name.size() - 4, 4, ".bmp") == 0)
            RemoveCacheFile(cacheDir, name.substr(0, name.size() - 3) + "gif");
    }
    in.close();
    std::remove(InCache(cacheDir, kCacheIndexName).c_str());
}

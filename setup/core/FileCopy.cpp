/*
 * Takes one list entry to an installed file. InstallFile checks the path lengths and lets
 * DestinationPath build the target, then CopyFileContents streams the bytes through one buffer
 * from AllocateCopyBuffer and finally has CarryExecutableBits adjust the mode of the new file.
 * Failure travels back as a plain false, while trouble with the permissions does not change the
 * result.
 */
#include "setup/core/FileCopy.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <new>
#include <system_error>

#include "setup/core/InstallDir.h"

namespace ulv::setup {
namespace fs = std::filesystem;
namespace {

// The installed program has to run, so execute permission follows the source
// for every class of user that may read the destination.
void CarryExecutableBits(const std::string& sourcePath, const std::string& destinationPath)
{
    std::error_code ec;
    const fs::perms source = fs::status(sourcePath, ec).permissions();
    if (ec)
        return;
    const fs::perms destination = fs::status(destinationPath, ec).permissions();
    if (ec)
        return;
    const struct {
        fs::perms read, exec;
    } classes[] = {{fs::perms::owner_read, fs::perms::owner_exec},
                   {fs::perms::group_read, fs::perms::group_exec},
                   {fs::perms::others_read, fs::perms::others_exec}};
    fs::perms added = fs::perms::none;
    for (const auto& c : classes) {
        // With a source of mode 755 and a destination created as 640, owner and group gain execute
        // and others do not, giving 750.
        if ((source & c.exec) != fs::perms::none && (destination & c.read) != fs::perms::none)
            added |= c.exec;
    }
    if (added != fs::perms::none)
        fs::permissions(destinationPath, added, fs::perm_options::add, ec);
}

}  // namespace

std::vector<char> AllocateCopyBuffer(std::uintmax_t fileSize)
{
    // Even an empty file gets a byte, so the read loop below stays uniform.
    std::size_t size = static_cast<std::size_t>(std::clamp<std::uintmax_t>(fileSize, 1, kCopyBufferLimit));
    // Halves the request after each refusal: 65280, 32640, 16320 and so on down to 1, after which
    // the division gives 0 and the loop ends.
    while (size > 0) {
        try {
            return std::vector<char>(size);
        } catch (const std::bad_alloc&) {
            size /= 2;
        }
    }
    return {};
}

bool CopyFileContents(const std::string& sourcePath, const std::string& destinationPath)
{
    // Only regular files: a directory, a pipe or a device would give nothing
    // or never end.
    std::error_code ec;
    if (!fs::is_regular_file(sourcePath, ec))
        return false;
    // The source is opened before the destination, because opening the destination truncates it;
    // an unreadable source thus leaves an existing file as it was.
    std::ifstream source(sourcePath, std::ios::binary);
    if (!source)
        return false;
    const std::uintmax_t size = fs::file_size(sourcePath, ec);
    std::ofstream destination(destinationPath, std::ios::binary | std::ios::trunc);
    if (!destination)
        return false;
    // The size only chooses the buffer, so a failed size query falls back to the full limit; the
    // loop still reads to the end of the file.
    std::vector<char> buffer = AllocateCopyBuffer(ec ? kCopyBufferLimit : size);
    if (buffer.empty())
        return false;
    bool written = true;
    while (source) {
        // The last read usually comes up short and puts the stream in a failed state, yet gcount
        // still reports its bytes, so they are written before the loop tests the stream again.
        source.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        const std::streamsize got = source.gcount();
        if (got <= 0)
            break;
        if (!destination.write(buffer.data(), got)) {
            written = false;
            break;
        }
    }
    // Closing flushes what the stream still holds, so a full disk may show only here; fail() has
    // to be asked afterwards. On the source only bad() counts, since reaching the end sets its
    // fail bit too.
    destination.close();
    written = written && !destination.fail() && !source.bad();
    CarryExecutableBits(sourcePath, destinationPath);
    return written;
}

bool InstallFile(const CopyEntry& entry, const std::string& installDir)
{
    if (entry.sourcePath.size() > kMaxPathLength)
        return false;
    const std::optional<std::string> destination = DestinationPath(installDir, entry.targetName);
    if (!destination)
        return false;
    return CopyFileContents(entry.sourcePath, *destination);
}

}  // namespace ulv::setup

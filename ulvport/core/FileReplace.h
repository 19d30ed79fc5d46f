#pragma once
// Replacing a file by a new one written beside it. The new file is put on the
// disk before the rename, so that after a crash or a power cut the name holds
// either the old file or the whole new one, never an empty or half-written one
// (file systems may commit the rename before the data).

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

namespace ulvport {

// Flushes a file that has been written and closed to the disk.
inline bool SyncFileToDisk(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    int synced;
    while ((synced = ::fsync(fd)) != 0 && errno == EINTR) {
    }
    return ::close(fd) == 0 && synced == 0;
}

// Renames `written` over `target` once it is on the disk. On any failure
// `written` is removed and `target` is left as it was.
inline bool ReplaceFileWith(const std::string& written, const std::string& target)
{
    if (SyncFileToDisk(written) && std::rename(written.c_str(), target.c_str()) == 0)
        return true;
    std::remove(written.c_str());
    return false;
}

} // namespace ulvport

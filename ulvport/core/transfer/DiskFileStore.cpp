#include "ulvport/core/transfer/DiskFileStore.h"

#include <sys/stat.h>

#include "ulvport/core/FileReplace.h"

namespace ulvport {

DiskFileStore::~DiskFileStore()
{
    if (m_out)
        EndWrite(false);
    EndRead();
}

std::string DiskFileStore::TemporaryNameFor(const std::string& name)
{
    size_t slash = name.rfind('/');
    std::string directory = slash == std::string::npos ? "" : name.substr(0, slash + 1);
    std::string base = slash == std::string::npos ? name : name.substr(slash + 1);
    return directory + "." + base + ".part";
}

std::string DiskFileStore::InDirectory(const std::string& name) const
{
    if (m_directory.empty() || (!name.empty() && name.front() == '/'))
        return name;
    return m_directory + "/" + name;
}

void DiskFileStore::GiveBuffer(std::FILE* stream, std::unique_ptr<char[]>& buffer)
{
    if (!stream)
        return;
    if (!buffer)
        buffer = std::make_unique<char[]>(kStreamBuffer);
    std::setvbuf(stream, buffer.get(), _IOFBF, kStreamBuffer);
}

int64_t DiskFileStore::ExistingSize(const std::string& name)
{
    struct stat info {};
    if (stat(InDirectory(name).c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return -1;
    return info.st_size;
}

bool DiskFileStore::BeginWrite(const std::string& name, bool resume)
{
    if (m_out)
        EndWrite(false);
    m_finalName = InDirectory(name);
    m_resumed = resume;
    m_writeFailed = false;
    m_writingName = resume ? m_finalName : TemporaryNameFor(m_finalName);
    m_out = std::fopen(m_writingName.c_str(), resume ? "ab" : "wb");
    GiveBuffer(m_out, m_outBuffer);
    return m_out != nullptr;
}

bool DiskFileStore::Write(const uint8_t* data, size_t count)
{
    if (!m_out || std::fwrite(data, 1, count, m_out) != count)
        m_writeFailed = true;
    return !m_writeFailed;
}

bool DiskFileStore::EndWrite(bool keep)
{
    if (!m_out)
        return false;
    bool good = std::fclose(m_out) == 0 && !m_writeFailed;
    m_out = nullptr;
    if (m_resumed)
        return good && keep;
    if (keep && good)
        return ReplaceFileWith(m_writingName, m_finalName);
    std::remove(m_writingName.c_str());
    return false;
}

bool DiskFileStore::BeginRead(const std::string& path, SourceFileInfo& info)
{
    EndRead();
    std::string full = InDirectory(path);
    struct stat status {};
    if (stat(full.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
        return false;
    m_in = std::fopen(full.c_str(), "rb");
    if (!m_in)
        return false;
    GiveBuffer(m_in, m_inBuffer);
    m_readPosition = 0;
    info.size = status.st_size;
    info.modified = status.st_mtime;
    info.mode = status.st_mode & 07777;
    info.mode |= 0100000;
    return true;
}

long DiskFileStore::ReadAt(int64_t offset, uint8_t* buffer, size_t max)
{
    if (!m_in)
        return -1;
    // Blocks are read one after the other; a seek (which drops the stream's
    // buffer) is needed only when the receiver asks for another place.
    if (offset != m_readPosition) {
        if (std::fseek(m_in, static_cast<long>(offset), SEEK_SET) != 0)
            return -1;
        m_readPosition = offset;
    }
    size_t n = std::fread(buffer, 1, max, m_in);
    if (n == 0 && std::ferror(m_in)) {
        m_readPosition = -1;  // unknown: seek next time
        return -1;
    }
    m_readPosition += static_cast<int64_t>(n);
    return static_cast<long>(n);
}

void DiskFileStore::EndRead()
{
    if (m_in)
        std::fclose(m_in);
    m_in = nullptr;
}

} // namespace ulvport

#pragma once
// FileStore on the file system; relative names are taken in the directory given
// at construction (the current directory when the transfer started). A new
// file is written under a temporary name beside its final one and renamed over
// it when complete, so a failed transfer leaves the old file (if any) and no
// partial one.

#include <cstdio>
#include <memory>
#include <string>

#include "ulvport/core/transfer/FileStore.h"

namespace ulvport {

class DiskFileStore : public FileStore {
public:
    explicit DiskFileStore(std::string directory = {}) : m_directory(std::move(directory)) {}
    ~DiskFileStore() override;

    int64_t ExistingSize(const std::string& name) override;
    bool BeginWrite(const std::string& name, bool resume) override;
    bool Write(const uint8_t* data, size_t count) override;
    bool EndWrite(bool keep) override;

    bool BeginRead(const std::string& path, SourceFileInfo& info) override;
    long ReadAt(int64_t offset, uint8_t* buffer, size_t max) override;
    void EndRead() override;

    static std::string TemporaryNameFor(const std::string& name);

private:
    std::string InDirectory(const std::string& name) const;
    // Transfers move whole files block by block: a buffer of this size makes
    // one system call of many blocks (the standard one is a page).
    static constexpr size_t kStreamBuffer = 64 * 1024;
    static void GiveBuffer(std::FILE* stream, std::unique_ptr<char[]>& buffer);
    std::string m_directory;
    std::FILE* m_out = nullptr;
    std::unique_ptr<char[]> m_outBuffer;  // outlives m_out
    std::string m_finalName;
    std::string m_writingName;
    bool m_resumed = false;
    bool m_writeFailed = false;
    std::FILE* m_in = nullptr;
    std::unique_ptr<char[]> m_inBuffer;  // outlives m_in
    int64_t m_readPosition = 0;  // where the next fread of m_in starts
};

} // namespace ulvport

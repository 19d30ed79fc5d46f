#pragma once
// ZMODEM sender: offers each file with ZFILE, streams ZDATA subpackets while the
// receiver allows it, restarts from the receiver's ZRPOS with smaller
// subpackets, and ends with ZFIN and "OO" without repeating ZFIN once the
// receiver may have exited.

#include <vector>

#include "ulvport/core/transfer/FileStore.h"
#include "ulvport/core/transfer/ZmodemSession.h"

namespace ulvport::zmodem {

struct SenderOptions {
    std::vector<std::string> paths;
    bool resume = false;        // ask the receiver to continue a partial file
    size_t maxBlock = 1024;     // largest subpacket
    Timing timing;
};

class ZmodemSender : public ZmodemSession {
public:
    ZmodemSender(FileStore& files, const SenderOptions& options, uint64_t nowMs);
    ~ZmodemSender() override;

    size_t Receive(const uint8_t* data, size_t count, uint64_t nowMs) override;
    void Tick(uint64_t nowMs) override;
    void Cancel(int status, uint64_t nowMs) override;

    size_t BlockSize() const { return m_blockSize; }

private:
    enum class State { WaitInit, WaitFilePosition, Streaming, WaitAck, WaitEofAck, WaitFin };
    void OnHeader(const Header& header);
    void OnInit(const Header& header);
    void OnPosition(uint32_t position);
    void StartNextFile();
    void SendFileOffer();
    void SendDataHeader();
    void SendEndOfFile();
    void SendFileCrc(uint32_t length);
    void EndCurrentFile(bool delivered);
    void RefillOutput(size_t wanted) override;
    void OnFinish(int status) override;
    bool OnlyGoodbyeLeft() const override { return m_state == State::WaitFin; }
    int GoodbyeStatus() const override { return m_fileFailed ? kTransferFileError : kTransferSuccess; }

    FileStore& m_files;
    SenderOptions m_options;
    State m_state = State::WaitInit;
    size_t m_nextFile = 0;
    bool m_fileOpen = false;
    bool m_fileFailed = false;  // a file could not be read; the session goes on
    SourceFileInfo m_info;
    std::string m_currentName;
    int64_t m_position = 0;     // next byte to send
    int64_t m_windowStart = 0;  // position of the last acknowledgement
    int64_t m_lastRestart = 0;  // position of the last ZRPOS
    bool m_crc32 = false;
    size_t m_receiverBuffer = 0;
    size_t m_blockSize;
    int m_cleanBlocks = 0;
    uint64_t m_offerSentAt = 0;
    uint64_t m_requestSentAt = 0;  // last ZFILE or ZEOF
    int64_t m_bytesTotal = 0;
    std::vector<uint8_t> m_block;
};

} // namespace ulvport::zmodem

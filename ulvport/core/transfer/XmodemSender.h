#pragma once
// XMODEM and YMODEM sender (to lrzsz's rx and rb and their kin). It waits
// for the receiver's NAK, "C" or "G" and follows it: checksums or CRC,
// acknowledged blocks or a stream. YMODEM names each file in block 0 and
// ends the batch with an empty one. The end of a file and of the batch are
// never repeated into a shell: a receiver that has already left (its last
// ACK thrown away by its terminal flush) gets nothing more.

#include <vector>

#include "ulvport/core/transfer/FileStore.h"
#include "ulvport/core/transfer/XmodemSession.h"

namespace ulvport::xmodem {

struct SenderOptions {
    Variant variant = Variant::Crc;
    std::vector<std::string> paths;  // XMODEM sends the first only
    Timing timing;
};

class XmodemSender : public XmodemSession {
public:
    XmodemSender(FileStore& files, const SenderOptions& options, uint64_t nowMs);
    ~XmodemSender() override;

    size_t Receive(const uint8_t* data, size_t count, uint64_t nowMs) override;
    void Tick(uint64_t nowMs) override;

    size_t BlockSize() const { return m_blockSize; }

private:
    enum class State {
        AwaitStart,      // the receiver's first NAK, "C" or "G"
        AwaitHeaderAck,  // YMODEM: block 0 sent
        AwaitDataStart,  // YMODEM: block 0 taken, the receiver asks for the data
        AwaitBlockAck,
        Streaming,       // YMODEM-G: blocks go out as fast as the line takes them
        AwaitEotAck,
        AwaitFileStart,  // YMODEM: the receiver asks for the next block 0
        AwaitFinalAck,   // YMODEM: the empty block 0 sent
    };
    void WatchForStart(uint8_t byte);
    void OnAnswer(uint8_t byte);
    void OnStart(uint8_t byte);
    bool OpenNextFile();
    void SendHeader();
    void SendFinalHeader();
    void BeginData();
    void SendBlock();
    bool ReadBlock();
    void OnBlockAcknowledged();
    void SendEot();
    void Resend();
    void OnFileDelivered();
    void RefillOutput(size_t wanted) override;
    void OnFinish(int status) override;
    bool OnlyGoodbyeLeft() const override;
    int GoodbyeStatus() const override { return m_fileFailed ? kTransferFileError : kTransferSuccess; }
    bool MoreFiles() const;
    void ArmDeadline(uint64_t waitMs);
    bool DeadlinePassed() const { return m_now >= m_deadline && m_now >= OutputArrivesBy() + m_deadlineWaitMs; }

    FileStore& m_files;
    SenderOptions m_options;
    State m_state = State::AwaitStart;
    Check m_check = Check::Crc16;
    bool m_stream = false;
    size_t m_nextFile = 0;
    bool m_fileOpen = false;
    bool m_fileFailed = false;
    SourceFileInfo m_info;
    int64_t m_position = 0;     // file offset of the block on the line
    std::vector<uint8_t> m_block;
    size_t m_blockBytes = 0;    // data bytes of the block on the line
    size_t m_blockSize;         // size of the next new block
    uint8_t m_number = 1;
    std::string m_lastBlock;    // the block on the line, exactly as sent
    int m_retries = 0;
    bool m_nudged = false;      // the block was sent again early once
    int m_cleanBlocks = 0;
    bool m_delivered = false;   // every file's data has been confirmed
    uint64_t m_startBy;
    uint8_t m_pendingStart = 0;   // a request that counts once the line stays quiet
    uint8_t m_startPrevious = 0;
    uint64_t m_startPreviousAt = 0;
    uint64_t m_deadline = 0;
    uint64_t m_deadlineWaitMs = 0;
};

} // namespace ulvport::xmodem

#pragma once
// XMODEM and YMODEM receiver (lrzsz's sx and sb and their kin). It keeps
// quiet until the sender's banner is over, asks for CRC blocks (falling back
// to checksums when an XMODEM sender does not answer), acknowledges each good
// block and asks again after a bad one once the line is quiet. XMODEM keeps
// the sender's padding; YMODEM takes the name, size and date from block 0 and
// cuts the file to its size. YMODEM-G ends at the first error.

#include <vector>

#include "ulvport/core/transfer/FileStore.h"
#include "ulvport/core/transfer/ReceivePolicy.h"
#include "ulvport/core/transfer/XmodemSession.h"

namespace ulvport::xmodem {

struct ReceiverOptions {
    Variant variant = Variant::Crc;
    // XMODEM: the file's name (it carries none). YMODEM: the name for the
    // first file instead of the sender's; the policy's names do not apply to it.
    std::string firstFileName;
    ReceivePolicy policy;
    Timing timing;
};

class XmodemReceiver : public XmodemSession {
public:
    XmodemReceiver(FileStore& files, const ReceiverOptions& options, uint64_t nowMs);
    ~XmodemReceiver() override;

    size_t Receive(const uint8_t* data, size_t count, uint64_t nowMs) override;
    void Tick(uint64_t nowMs) override;
    std::vector<std::string> StoredNames() const override { return m_storedNames; }
    // YMODEM offers the policy turned away (received and dropped), in order.
    const std::vector<std::string>& SkippedNames() const { return m_skippedNames; }

private:
    enum class State {
        Settle,          // dropping the sender's banner until the line is quiet
        AwaitBlock,      // a block or EOT next
        InBlock,         // reading a block
        Purge,           // after a bad block: dropping input until the line is quiet
        AwaitSecondEot,  // the first EOT was answered with NAK, to be sure of it
    };
    void OnByte(uint8_t byte, bool& blockPending);
    void OnBlock();
    void OnFileHeader();
    void OnData();
    void OnEot();
    void AcceptEndOfFile();
    void OnBadBlock(const char* why);
    bool CountError(const char* why);
    bool OpenFile(const std::string& name);
    void SendRequest();
    void AskAgain();
    void OnFinish(int status) override;
    // YMODEM: a file has arrived and the next block 0 may never come.
    bool OnlyGoodbyeLeft() const override;
    int GoodbyeStatus() const override;

    FileStore& m_files;
    ReceiverOptions m_options;
    State m_state = State::Settle;
    Check m_check;
    BlockReader m_reader;
    bool m_started = false;       // the sender has answered
    int m_requests = 0;           // start requests sent without an answer
    uint64_t m_requestAt = 0;     // when we last asked for something
    bool m_expectHeader;          // YMODEM: block 0 of the next file comes next
    uint8_t m_expected = 1;       // number of the next new block
    bool m_fileOpen = false;
    bool m_skipping = false;      // the file's data is read and dropped
    int64_t m_fileSize = -1;      // from block 0; -1 when not known
    int64_t m_position = 0;       // bytes of the file taken so far
    int m_errorsInRow = 0;
    int m_garbage = 0;            // stray bytes since we last asked for something
    bool m_eotPending = false;    // an EOT came; taken if nothing follows it in the same read
    int m_cansInBlock = 0;        // CANs in a row inside the block being read
    std::vector<std::string> m_storedNames;
    std::vector<std::string> m_skippedNames;
};

} // namespace ulvport::xmodem

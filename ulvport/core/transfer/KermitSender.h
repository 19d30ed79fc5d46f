#pragma once
// Kermit sender: offers long packets and a window in its Send-Init, sends each
// file as its name (as it is, no case changed), its attributes (size, date,
// binary), its data in a window of packets and its end, and ends the session
// without repeating the goodbye once the receiver may have exited.

#include <deque>
#include <vector>

#include "ulvport/core/transfer/FileStore.h"
#include "ulvport/core/transfer/KermitSession.h"

namespace ulvport::kermit {

struct SenderOptions {
    std::vector<std::string> paths;
    SessionOptions session;
};

class KermitSender : public KermitSession {
public:
    KermitSender(FileStore& files, const SenderOptions& options, uint64_t nowMs);
    ~KermitSender() override;

    void Tick(uint64_t nowMs) override;

    // What was agreed with the receiver (valid once it answered).
    const Agreed& Agreement() const { return m_agreed; }

private:
    enum class State { Init, FileHeader, Attributes, Data, EndOfFile, Goodbye };
    struct Slot {
        int seq = 0;
        char type = 0;
        std::string text;      // the packet as sent
        bool acked = false;
        std::string answer;    // data of the ACK
        uint64_t arrivesBy = 0;
        int tries = 1;
    };
    void OnPacket(const Packet& packet) override;
    void OnBadPacket() override {}
    void OnFinish(int status) override;
    bool OnlyGoodbyeLeft() const override { return m_state == State::Goodbye; }
    int GoodbyeStatus() const override { return kTransferSuccess; }
    int ErrorSeq() const override { return m_window.empty() ? m_nextSeq : m_window.front().seq; }

    void Queue(char type, const std::string& data, int checkType = 0);
    // `asked`: the receiver refused the packet (a NAK), so it is still there.
    void Resend(Slot& slot, bool asked);
    void OnAck(int seq, const std::string& answer);
    void OnAnswered(const Slot& slot);
    void Pump();
    void StartNextFile();
    bool QueueData();
    unsigned Window() const { return m_agreed.window; }

    FileStore& m_files;
    SenderOptions m_senderOptions;
    State m_state = State::Init;
    std::deque<Slot> m_window;  // sent and not yet answered, oldest first
    int m_nextSeq = 0;
    size_t m_room = 0;       // data characters a new packet carries
    int m_cleanInRow = 0;    // packets answered at the first try
    uint64_t m_initSentAt = 0;
    size_t m_nextFile = 0;
    bool m_fileOpen = false;
    bool m_fileCancelled = false;   // the receiver refused or stopped the file
    bool m_batchCancelled = false;
    bool m_endOfData = false;
    SourceFileInfo m_info;
    int64_t m_position = 0;
    std::vector<uint8_t> m_buffer;
};

} // namespace ulvport::kermit

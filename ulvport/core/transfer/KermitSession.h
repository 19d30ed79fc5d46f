#pragma once
// What the Kermit sender and receiver share: the packet reader and writer,
// the agreed parameters, the pending output and when it can have crossed the
// line, the end of the session and the error packet, sent at most once.

#include <string>

#include "ulvport/core/transfer/KermitPacket.h"
#include "ulvport/core/transfer/LineClock.h"
#include "ulvport/core/transfer/KermitParams.h"
#include "ulvport/core/transfer/TransferEngine.h"

namespace ulvport::kermit {

struct Timing {
    // Silence, once our packet can have arrived, before it is sent again
    // (a NAK from the receiver); a repeated packet costs little.
    uint64_t replyTimeoutMs = 5000;
    // Silence inside a packet after which it is taken as cut short.
    uint64_t partialPacketMs = 1000;
    int maxRetries = 10;              // tries of one packet before giving up
    // What the line carries each way, in bytes a second (0: not known). What
    // we wrote reaches the peer no sooner than this rate allows.
    uint32_t lineBytesPerSecond = 0;
};

struct SessionOptions {
    Timing timing;
    // The line loses the 8th bit: ask for 8th-bit prefixing, and read only
    // the low seven bits.
    bool sevenBitLine = false;
    // XON and XOFF steer the line (software flow control): always prefixed.
    bool flowControlLine = false;
    unsigned maxPacketLength = 4000;  // the longest packet offered or sent
    unsigned window = 31;             // window slots offered
};

class KermitSession : public TransferEngine {
public:
    size_t Receive(const uint8_t* data, size_t count, uint64_t nowMs) override;
    std::string TakeOutput(size_t max, uint64_t nowMs) override;
    void NoteUnsent(size_t count, uint64_t nowMs) override;
    void Cancel(int status, uint64_t nowMs) override;
    void LineLost(uint64_t nowMs) override;
    bool Finished() const override { return m_finished; }
    int Status() const override { return m_status; }
    const TransferProgress& Progress() const override { return m_progress; }

protected:
    KermitSession(const SessionOptions& options, uint64_t nowMs);

    virtual void OnPacket(const Packet& packet) = 0;
    virtual void OnBadPacket() = 0;
    // Called once when the session ends, before the status is final.
    virtual void OnFinish(int status) {}
    // True once every file is safely across and only the goodbye is left.
    virtual bool OnlyGoodbyeLeft() const { return false; }
    virtual int GoodbyeStatus() const { return kTransferSuccess; }
    // The sequence number the peer takes an error packet under: the one it
    // waits on (gkermit passes over an error packet with another).
    virtual int ErrorSeq() const = 0;

    // A packet that stopped coming in the middle is lost: true once when
    // that is so (the reader then waits for the next packet).
    bool PacketCutShort();

    // This side's Send-Init offer.
    InitParams OurInit() const;
    // The peer's Send-Init (or its answer) is in: from now on the agreed
    // check, lengths and prefixing hold.
    void Adopt(const InitParams& ours, const InitParams& theirs);

    // Queues a packet with the check in force (the Send-Init exchange always
    // uses type 1); returns the characters queued.
    std::string SendPacket(int seq, char type, const std::string& data, int checkType = 0);
    void Requeue(const std::string& text) { m_output += text; }
    // An error packet ends the peer's side of the session; sent once.
    void SendErrorOnce(const std::string& message);
    void Finish(int status);
    void Fail(int status, const std::string& why);

    // When all we wrote can have reached the peer.
    uint64_t OutputArrivesBy() const;
    // How long to wait for an answer once our packet has reached the peer:
    // the reply timeout plus the time the peer's longest packet takes.
    uint64_t AnswerWaitMs() const;
    std::string Decode(const std::string& field, bool* ok = nullptr) const;

    SessionOptions m_options;
    uint64_t m_now;
    LineClock m_line;  // when what was taken from us can have reached the peer
    uint64_t m_lastByteAt;
    PacketReader m_reader;
    Agreed m_agreed;
    bool m_adopted = false;
    std::string m_output;
    TransferProgress m_progress;
    bool m_finished = false;
    int m_status = kTransferRunning;
    bool m_errorSent = false;
};

inline int NextSeq(int seq, int step = 1) { return (seq + step) & 63; }
// How far `seq` lies after `base`, 0 to 63.
inline int SeqDistance(int base, int seq) { return (seq - base) & 63; }

} // namespace ulvport::kermit

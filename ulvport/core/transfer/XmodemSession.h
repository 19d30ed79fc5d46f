#pragma once
// What the XMODEM and YMODEM sender and receiver share: the variant, the
// pending output and when it can have reached the peer, the end of the
// session, the cancel sequence (sent at most once), and the watch for a peer
// that has left and handed the line back to a shell.

#include <string>

#include "ulvport/core/transfer/LineClock.h"
#include "ulvport/core/transfer/TransferEngine.h"
#include "ulvport/core/transfer/XmodemBlock.h"

namespace ulvport::xmodem {

enum class Variant {
    Checksum,  // XMODEM, 128-byte blocks, arithmetic checksum
    Crc,       // XMODEM, 128-byte blocks, CRC-16
    OneK,      // XMODEM, 1024-byte blocks, CRC-16
    Ymodem,    // batch: block 0 names each file, 1024-byte blocks
    YmodemG,   // YMODEM streaming without acknowledgements
};

inline bool IsBatch(Variant variant) { return variant == Variant::Ymodem || variant == Variant::YmodemG; }

struct Timing {
    uint64_t replyTimeoutMs = 10000;  // silence before a block or request is repeated
    int maxRetries = 10;              // repeats of one block before giving up
    // What the line carries each way, in bytes a second (0: not known).
    uint32_t lineBytesPerSecond = 0;
};

class XmodemSession : public TransferEngine {
public:
    std::string TakeOutput(size_t max, uint64_t nowMs) override;
    void NoteUnsent(size_t count, uint64_t nowMs) override { m_now = nowMs; m_line.Unsent(count, nowMs); }
    void LineLost(uint64_t nowMs) override;
    void Cancel(int status, uint64_t nowMs) override;
    bool Finished() const override { return m_finished; }
    int Status() const override { return m_status; }
    const TransferProgress& Progress() const override { return m_progress; }

protected:
    XmodemSession(Variant variant, const Timing& timing, uint64_t nowMs);

    // Room for the sender to fill output lazily while it streams.
    virtual void RefillOutput(size_t wanted) {}
    // Called once when the session ends, before the status is final.
    virtual void OnFinish(int status) {}
    // True once every file is safely across and only the goodbye is left, so
    // that a peer leaving now (or a cancel) is no failure.
    virtual bool OnlyGoodbyeLeft() const = 0;
    virtual int GoodbyeStatus() const = 0;

    void Send(uint8_t byte) { m_output += static_cast<char>(byte); }
    void SendCancelOnce();
    void Finish(int status);
    void Fail(int status, const std::string& why);
    bool Streaming() const { return m_variant == Variant::YmodemG; }

    // Notes bytes from the peer: when they came, and whether a run of two
    // CANs (the peer's abort) is complete.
    bool NoteByte(uint8_t byte);
    // A byte that is none of the protocol's answers: counted until the next answer.
    void NoteText() { ++m_textSinceAnswer; }
    void NoteAnswer() { m_textSinceAnswer = 0; }
    // At least `minText` bytes of text and then a quiet line: the peer has
    // left and a shell has the line, which must get nothing more from us.
    bool PeerLooksGone(int minText) const;

    // When all we wrote can have reached the peer.
    uint64_t OutputArrivesBy() const { return m_line.ArrivesBy(m_output.size(), m_now); }
    uint64_t QuietSince() const { return std::max(m_lastByteAt, OutputArrivesBy()); }

    Variant m_variant;
    Timing m_timing;
    uint64_t m_now;
    uint64_t m_lastByteAt;
    LineClock m_line;
    std::string m_output;
    TransferProgress m_progress;
    bool m_finished = false;
    int m_status = kTransferRunning;
    bool m_cancelSent = false;
    int m_cansInRow = 0;
    int m_textSinceAnswer = 0;
};

} // namespace ulvport::xmodem

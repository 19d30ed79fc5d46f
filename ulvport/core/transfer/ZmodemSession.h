#pragma once
// What the ZMODEM sender and receiver share: the decoder and encoder, the
// pending output, the retry clock, the end of the session and the cancel
// sequence, which is sent at most once.

#include <algorithm>
#include <array>
#include <string>

#include "ulvport/core/transfer/LineClock.h"
#include "ulvport/core/transfer/TransferEngine.h"
#include "ulvport/core/transfer/ZmodemDecoder.h"
#include "ulvport/core/transfer/ZmodemWire.h"

namespace ulvport::zmodem {

struct Timing {
    uint64_t replyTimeoutMs = 10000;  // silence before a request is repeated
    int maxRetries = 5;               // repeats of one request before giving up
    int maxErrors = 40;               // bad frames in a row before giving up
    uint64_t finishWaitMs = 1000;     // how long the receiver waits for "OO"
    // What the line carries each way, in bytes a second (0: not known). What
    // we wrote reaches the peer no sooner than this rate allows, however
    // quickly the relays between take it in.
    uint32_t lineBytesPerSecond = 0;
};

class ZmodemSession : public TransferEngine {
public:
    std::string TakeOutput(size_t max, uint64_t nowMs) override;
    void NoteUnsent(size_t count, uint64_t nowMs) override;
    void LineLost(uint64_t nowMs) override;
    bool Finished() const override { return m_finished; }
    int Status() const override { return m_status; }
    const TransferProgress& Progress() const override { return m_progress; }

protected:
    explicit ZmodemSession(const Timing& timing, uint64_t nowMs);

    // Room for subclasses to fill output lazily (the sender's data stream).
    virtual void RefillOutput(size_t wanted) {}
    // Called once when the session ends, before the status is final.
    virtual void OnFinish(int status) {}
    // True once every file is safely across and only the goodbye is left, so
    // that a peer leaving now (or a cancel) is no failure.
    virtual bool OnlyGoodbyeLeft() const = 0;
    // The status of a session that ends there.
    virtual int GoodbyeStatus() const = 0;

    void SendHex(uint8_t type, uint32_t position);
    void SendCancelOnce();
    void Finish(int status);
    // A bad frame; false (and the session failed) when there were too many.
    bool CountError(const std::string& what);
    void ClearErrors() { m_errorsInRow = 0; }
    // We sent a request: the answer is due within waitMs (the reply timeout
    // unless said otherwise) of the request reaching the peer.
    void ArmDeadline(uint64_t waitMs);
    void ArmDeadline() { ArmDeadline(m_timing.replyTimeoutMs); }
    bool DeadlinePassed() const;
    // The peer was heard: the retry count starts again.
    void Activity() { ArmDeadline(); m_retries = 0; }
    // True when the reply deadline passed; fails the session after maxRetries.
    bool RetryDue();

    // When all we wrote can have reached the peer: the line carries it no
    // faster than its rate, however soon the buffers on the way took it.
    uint64_t OutputArrivesBy() const;
    // The peer answered the last thing we wrote, so it has read all of it.
    void PeerHasReadAll() { m_line.PeerHasReadAll(m_now); }
    // Since when neither side has had anything on the way.
    uint64_t QuietSince() const { return std::max(m_lastByteAt, OutputArrivesBy()); }

    // Notes what the peer sent since its last good frame: a program that left
    // hands the line back to a shell, whose text holds no ZDLE.
    void NoteReceived(size_t count);
    // Bytes that can be part of a (damaged) hex header do not count as text.
    void NoteByte(uint8_t byte)
    {
        if (byte == ZDLE)
            m_zdleSinceGoodFrame = true;
        else if (!m_headerAlphabet[byte])
            ++m_textSinceGoodFrame;
    }
    // A good frame came, or we asked something anew: watch from here.
    void GoodFrame() { m_textSinceGoodFrame = 0; m_zdleSinceGoodFrame = false; }
    // Plain text and then a quiet line: no ZMODEM program is there any more,
    // and whatever we sent would be typed into the shell.
    bool PeerLooksGone() const;

    Timing m_timing;
    uint64_t m_now;
    uint64_t m_lastByteAt;
    bool m_nudgedThisSilence = false;  // a lost request was repeated in this silence
    int m_textSinceGoodFrame = 0;
    bool m_zdleSinceGoodFrame = false;
    std::array<bool, 256> m_headerAlphabet{};
    uint64_t m_deadline;
    uint64_t m_deadlineWaitMs;
    LineClock m_line;  // when what was taken from us can have reached the peer
    int m_retries = 0;
    int m_errorsInRow = 0;
    FrameDecoder m_decoder;
    FrameEncoder m_encoder;
    std::string m_output;
    TransferProgress m_progress;
    bool m_finished = false;
    int m_status = kTransferRunning;
    bool m_cancelSent = false;
};

} // namespace ulvport::zmodem

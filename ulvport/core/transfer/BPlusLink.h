#pragma once
// The part of a B+ session both ends share: packets out with send-ahead and
// their acknowledgements, packets in with the acknowledgement or NAK they
// call for, the ENQ ENQ resynchronisation after a NAK or a silence, the
// answer to the peer's ENQ, and the error count. The terminal's and the
// host's engines sit on top and decide what the packets mean.

#include <deque>
#include <string>

#include "ulvport/core/transfer/BPlusFrame.h"
#include "ulvport/core/transfer/TransferEngine.h"

namespace ulvport::bplus {

struct Timing {
    uint64_t replyTimeoutMs = 10000;  // wait for an acknowledgement before asking with ENQ
    int maxErrors = 10;               // errors in a row before giving up
    uint64_t silenceLimitMs = 60000;  // a peer that sends nothing for this long is gone
    // What the line carries, in bytes a second (0: not known): what we wrote
    // reaches the peer no sooner than this allows.
    uint32_t lineBytesPerSecond = 0;
};

struct LinkEvent {
    // AllAcknowledged: the last packet we sent waiting for its acknowledgement got it.
    enum Kind { None, Packet, AllAcknowledged, PlusAnswer, PanicAbort };
    Kind kind = None;
    int seq = 0;
    int plusCount = 0;
    std::string packet;  // type letter first
};

class BPlusLink {
public:
    BPlusLink(const Timing& timing, uint64_t nowMs);

    // Reads bytes until something happens the owner must see; returns how
    // many were used (the rest goes in again after the event is handled,
    // so that what it changes applies to the next packet).
    size_t Feed(const uint8_t* data, size_t count, uint64_t nowMs, LinkEvent& event);
    void Tick(uint64_t nowMs);
    void NoteUnsent(size_t count, uint64_t nowMs);
    std::string TakeOutput(size_t max, uint64_t nowMs);
    bool HasOutput() const { return !m_output.empty(); }

    // Back to the start of a session (after ENQ): sequence 0, one packet at
    // a time, the checksum, every control byte quoted.
    void Restart();
    void Apply(const SessionParameters& parameters);
    const SessionParameters& Parameters() const { return m_parameters; }
    // What an ENQ is answered with until the first packet arrives (empty:
    // the usual acknowledgement).
    void SetEnquiryAnswer(std::string answer) { m_enquiryAnswer = std::move(answer); }

    bool CanSend() const { return m_unacked.size() < m_window && !m_resyncing; }
    void Send(const std::string& packet);
    // A '+' packet: the checksum and everything quoted, whatever is agreed.
    void SendParameters(const std::string& packet);
    // A failure packet goes out at once; nothing sent before it is repeated.
    void SendFailure(const std::string& packet);
    // Acknowledges the packet last accepted.
    void Acknowledge();
    void SendRaw(const std::string& bytes) { m_output += bytes; }
    bool AllAcknowledged() const { return m_unacked.empty(); }
    // How long the peer has been silent.
    uint64_t SilentFor() const { return m_now - m_lastHeardAt; }
    // When the peer last sent something of the protocol (not plain text).
    uint64_t LastFrameAt() const { return m_lastFrameAt; }

    // Nonzero once the link gave up: too many errors or a silent peer.
    int Failure() const { return m_failure; }
    int Errors() const { return m_totalErrors; }
    const std::string& LastError() const { return m_lastError; }

private:
    struct Outgoing {
        int seq;
        std::string wire;
    };
    void OnFrame(FrameEvent& frame, LinkEvent& event);
    void OnAck(int seq, LinkEvent& event);
    void OnPacket(FrameEvent& frame, LinkEvent& event);
    void Release(int seq, LinkEvent& event);
    void ReleaseAll();
    void StartResync(const char* why);
    void Resend();
    void CountError(const char* what);
    void Progress();
    void Arm() { m_armedAt = m_now; }
    uint64_t ArrivesBy() const;

    Timing m_timing;
    uint64_t m_now;
    uint64_t m_armedAt;
    uint64_t m_lastHeardAt;
    uint64_t m_lastFrameAt;
    uint64_t m_lineFreeAt;
    FrameReader m_reader;
    SessionParameters m_parameters;
    size_t m_window = 1;
    int m_backoff = 0;  // grows with each resend, shrinks with each acknowledgement
    int m_seq = 0;      // last sequence number sent or accepted; both directions share it
    bool m_anyAccepted = false;
    std::string m_enquiryAnswer;
    std::deque<Outgoing> m_unacked;
    bool m_resyncing = false;
    int m_resyncDigit = -1;
    bool m_nakSent = false;
    int m_errorsInRow = 0;
    int m_totalErrors = 0;
    int m_failure = 0;
    std::string m_lastError;
    std::string m_output;
};

} // namespace ulvport::bplus

#pragma once
// Kermit receiver: answers the sender's Send-Init with ours (long packets, a
// window, attributes, 8th-bit prefixing on a 7-bit line), takes packets out of
// order within the window and writes them in order, stores each file under a
// bare version of the sender's name (as the receive policy allows), keeps a
// file only when it arrived whole, and turns text back into local lines.

#include <array>
#include <optional>
#include <vector>

#include "ulvport/core/transfer/FileStore.h"
#include "ulvport/core/transfer/KermitAttributes.h"
#include "ulvport/core/transfer/KermitSession.h"
#include "ulvport/core/transfer/ReceivePolicy.h"

namespace ulvport::kermit {

struct ReceiverOptions {
    // Name for the first file instead of the sender's (empty: the sender's).
    std::string firstFileName;
    ReceivePolicy policy;
    SessionOptions session;
};

class KermitReceiver : public KermitSession {
public:
    KermitReceiver(FileStore& files, const ReceiverOptions& options, uint64_t nowMs);
    ~KermitReceiver() override;

    void Tick(uint64_t nowMs) override;

    std::vector<std::string> StoredNames() const override { return m_storedNames; }
    const std::vector<std::string>& SkippedNames() const { return m_skippedNames; }

private:
    enum class State { WaitInit, WaitFile, InFile };
    void OnPacket(const Packet& packet) override;
    void OnBadPacket() override;
    void OnFinish(int status) override;
    bool OnlyGoodbyeLeft() const override { return m_state == State::WaitFile && !m_storedNames.empty(); }
    int GoodbyeStatus() const override;
    // A sender without a window waits on the answer to the packet we took
    // last while that answer is still queued (the error packet replaces it:
    // gkermit drops what comes right behind an answer); otherwise the error
    // goes under the next packet's number, inside a sender's window.
    int ErrorSeq() const override
    {
        return Window() == 1 && !m_output.empty() ? NextSeq(m_expected, 63) : m_expected;
    }

    void TakeInOrder(const Packet& packet);
    void Process(const Packet& packet);
    void OnInit(const Packet& packet);
    void OnFileHeader(const Packet& packet);
    void OnData(const Packet& packet);
    void OnEndOfFile(const Packet& packet);
    void WriteFileBytes(const std::string& bytes);
    void Ack(int seq, const std::string& data = {});
    void Nak(int seq);
    bool NakDue(int seq) const;
    void HeardGoodPacket();
    unsigned Window() const { return m_adopted ? m_agreed.window : 1; }

    FileStore& m_files;
    ReceiverOptions m_receiverOptions;
    State m_state = State::WaitInit;
    int m_expected = 0;  // the next packet to take, in order
    std::array<std::optional<Packet>, 64> m_held;  // arrived ahead of m_expected
    std::array<bool, 64> m_ackedAhead{};
    std::array<std::optional<uint64_t>, 64> m_nakAt;  // when a packet was last asked for
    std::array<std::string, 64> m_lastAck;  // answered again when the packet repeats
    uint64_t m_deadline;
    int m_retries = 0;
    bool m_fileOpen = false;
    bool m_skipping = false;
    bool m_pendingCr = false;
    FileAttributes m_attributes;
    std::vector<std::string> m_storedNames;
    std::vector<std::string> m_skippedNames;
};

} // namespace ulvport::kermit

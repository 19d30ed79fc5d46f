#pragma once
// ZMODEM receiver: answers the sender (lrzsz's sz and its kin), writes each file
// through a FileStore under a bare version of the sender's name, recovers from
// damaged frames with ZRPOS at the last good byte, resumes a partial file when
// the sender asks, and ends without repeating anything once the sender may
// have exited.

#include "ulvport/core/transfer/FileStore.h"
#include "ulvport/core/transfer/ReceivePolicy.h"
#include "ulvport/core/transfer/ZmodemSession.h"

namespace ulvport::zmodem {

struct ReceiverOptions {
    // Name for the first file instead of the sender's (empty: the sender's).
    // The caller's own choice: the policy's names do not apply to it.
    std::string firstFileName;
    // The names taken and the one file that may be continued (its directory
    // is the file store's business).
    ReceivePolicy policy;
    // The caller has already read "*" and ZDLE of the sender's first header.
    bool zdleAlreadySeen = false;
    // Receive buffer announced in ZRINIT; 0 lets the sender stream freely.
    uint16_t bufferSize = 0;
    Timing timing;
};

class ZmodemReceiver : public ZmodemSession {
public:
    ZmodemReceiver(FileStore& files, const ReceiverOptions& options, uint64_t nowMs);
    ~ZmodemReceiver() override;

    size_t Receive(const uint8_t* data, size_t count, uint64_t nowMs) override;
    void Tick(uint64_t nowMs) override;
    uint64_t TickDueAtMs() const override;
    void Cancel(int status, uint64_t nowMs) override;

    // The names the files were stored under, in order.
    std::vector<std::string> StoredNames() const override { return m_storedNames; }
    // The names offered that the policy turned away, in order.
    const std::vector<std::string>& SkippedNames() const { return m_skippedNames; }
    // Whether an offer was turned away for its size.
    bool SkippedForSize() const { return m_skippedForSize; }
    int GoodbyeLettersDue() const override { return m_goodbyeLettersDue; }

private:
    enum class State {
        WaitSender,    // before ZFILE: ZRINIT sent (or about to be)
        FileInfo,      // ZFILE header seen, its subpacket next
        SinitData,     // ZSINIT header seen, its subpacket next
        WaitData,      // file open, a ZDATA or ZEOF header next
        InData,        // reading subpackets of a ZDATA frame
        AwaitOO,       // ZFIN answered: "OO" is taken if it is at hand
    };
    void OnEvent(const DecoderEvent& event);
    void NoteHuntedByte(uint8_t byte);
    void OnHeader(const Header& header);
    void OnSubpacket(const DecoderEvent& event);
    void OnBadFrame(const char* what);
    void AskAgain(bool initEvenIfPending);
    void OnFileInfo(const std::vector<uint8_t>& data);
    void OnData(const std::vector<uint8_t>& data, SubpacketEnd end);
    void OnEndOfFile(uint32_t position);
    void SendInit();
    void RequestPosition();
    void SkipFile(const std::string& offered);
    void FailFile();
    void EndAfterAnsweredZfin();
    void OnFinish(int status) override;
    bool OnlyGoodbyeLeft() const override { return m_state == State::AwaitOO; }
    // A session is received when a file arrived; skipped offers are no file.
    int GoodbyeStatus() const override;

    FileStore& m_files;
    ReceiverOptions m_options;
    State m_state = State::WaitSender;
    bool m_initPending;         // ZRINIT owed once the sender's first header arrives
    bool m_answerOwed = false;  // a ZRQINIT waits for the line to go quiet
    bool m_textAfterRequest = false;  // plain text followed it: the sender is not waiting
    bool m_fileOpen = false;
    bool m_resuming = false;
    uint8_t m_fileOption = 0;   // ZF0 of the current ZFILE
    int64_t m_position = 0;     // bytes of the current file safely written
    int m_oCount = 0;
    int m_goodbyeLettersDue = 0;
    std::vector<std::string> m_storedNames;
    std::vector<std::string> m_skippedNames;
    bool m_skippedForSize = false;
};

} // namespace ulvport::zmodem

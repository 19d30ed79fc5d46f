#pragma once
// What the terminal's and the host's B+ engines share: the link, feeding it
// one event at a time, the end of the session, and the abort: a failure
// packet the peer acknowledges, or the panic abort when a peer that is still
// talking does not.

#include "ulvport/core/transfer/BPlusLink.h"
#include "ulvport/core/transfer/FileStore.h"
#include "ulvport/core/transfer/TransferEngine.h"

namespace ulvport::bplus {

class BPlusSession : public TransferEngine {
public:
    size_t Receive(const uint8_t* data, size_t count, uint64_t nowMs) override;
    std::string TakeOutput(size_t max, uint64_t nowMs) override { return m_link.TakeOutput(max, nowMs); }
    void Tick(uint64_t nowMs) override;
    void NoteUnsent(size_t count, uint64_t nowMs) override { m_link.NoteUnsent(count, nowMs); }
    void Cancel(int status, uint64_t nowMs) override;
    void LineLost(uint64_t nowMs) override;
    bool Finished() const override { return m_finished; }
    int Status() const override { return m_status; }
    const TransferProgress& Progress() const override { return m_progress; }

protected:
    BPlusSession(FileStore& files, const Timing& timing, uint64_t nowMs);
    ~BPlusSession() override;

    // Bytes before the session proper (the terminal's wait for ENQ); returns
    // how many were used. By default everything goes to the link.
    virtual size_t BeforeLink(const uint8_t* /*data*/, size_t /*count*/) { return 0; }
    virtual bool LinkStarted() const { return true; }
    virtual void OnPacket(const std::string& packet) = 0;
    virtual void OnAllAcknowledged() = 0;
    virtual void OnPlusAnswer(int /*seq*/, int /*plusCount*/) {}
    // Time passes or the window opened: more to send, deadlines of our own.
    virtual void Continue() {}
    // Whether the session is over once every packet sent is acknowledged.
    bool Aborting() const { return m_aborting; }

    // Sends a failure packet ("F", a code letter, a reason) and ends with
    // `status` once it is acknowledged.
    void Abort(const std::string& codeAndReason, int status);
    void Finish(int status);
    // Files in use end with the session; a file being written is dropped
    // unless it was kept before.
    void CloseFiles();
    // Sends the file being read a block at a time while the window has
    // room, and "TC" after its last byte; true once "TC" went out.
    bool SendFileBlocks();
    void CountBytes(size_t count)
    {
        m_progress.bytesDone += static_cast<int64_t>(count);
        m_progress.sessionBytes += static_cast<int64_t>(count);
    }

    FileStore& m_files;
    Timing m_timing;
    BPlusLink m_link;
    uint64_t m_now;
    bool m_writing = false;
    bool m_reading = false;
    int64_t m_sendPosition = 0;  // next byte of the file being sent
    TransferProgress m_progress;

private:
    void HandleAbortProgress();

    bool m_finished = false;
    int m_status = kTransferRunning;
    bool m_aborting = false;
    bool m_endOfFile = false;
    int m_abortStatus = 0;
    uint64_t m_abortStartedAt = 0;
};

} // namespace ulvport::bplus

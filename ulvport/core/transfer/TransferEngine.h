#pragma once
// What the comm object sees of a file-transfer protocol: a state machine fed
// with received bytes and the time, giving bytes to send, progress and an end
// status. It never touches the line or a clock.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace ulvport {

// End states as GetTransferStatus reports them. Running is positive, so the
// transfer commands (enabled at 0 or below) stay off while a transfer runs.
enum TransferStatus : int {
    kTransferSuccess = 0,
    kTransferRunning = 1,
    kTransferCancelledByUser = 5,     // Cancel in the transfer window
    kTransferCancelledByProgram = 6,  // the program stopped it (Stop Transfer)
    kTransferTimeout = -1,
    kTransferTooManyErrors = -2,
    kTransferRemoteCancelled = -3,
    kTransferFileError = -4,
    kTransferNotAvailable = -5,       // protocol not built in
    kTransferLineLost = -6,
    kTransferProtocolError = -7,      // the peer asked for something we refuse
    kTransferNothingReceived = -8,    // the session ended without a file received
    kTransferSkippedTooLarge = -9,    // nothing received: the file offered was larger than allowed
};

const char* TransferStatusText(int status);
// A byte count with its thousands apart: "12 345" with ' ', "12,345" with ','.
std::string GroupedDigits(uintmax_t value, char separator);

struct TransferProgress {
    std::string fileName;
    int64_t fileSize = -1;       // -1 unknown
    int64_t bytesDone = 0;       // position in the current file
    int64_t sessionBytes = 0;    // payload moved in this session (all files)
    int filesDone = 0;
    int errors = 0;
    std::string lastError;
};

class TransferEngine {
public:
    virtual ~TransferEngine() = default;

    // Feeds bytes from the line. Returns how many were used; fewer than
    // count only once the engine has finished (the rest belongs to the terminal).
    virtual size_t Receive(const uint8_t* data, size_t count, uint64_t nowMs) = 0;
    // Up to max bytes to write to the line now (may be empty).
    virtual std::string TakeOutput(size_t max, uint64_t nowMs) = 0;
    // Time passes: timeouts and retries.
    virtual void Tick(uint64_t nowMs) = 0;
    // A moment at which Tick has something to do that should not wait for
    // the driver's regular tick (a short quiet spell before an answer); 0
    // when there is none.
    virtual uint64_t TickDueAtMs() const { return 0; }
    // How many of the bytes taken with TakeOutput have not left this machine
    // yet (the comm object's queue and the device's). The peer cannot answer
    // what has not reached it: waits for an answer count from then.
    virtual void NoteUnsent(size_t count, uint64_t nowMs) {}
    // The user or the program cancels; status 5 or 6.
    virtual void Cancel(int status, uint64_t nowMs) = 0;
    // The line went away.
    virtual void LineLost(uint64_t nowMs) = 0;

    // The names a receiver stored its files under, in order.
    virtual std::vector<std::string> StoredNames() const { return {}; }

    virtual bool Finished() const = 0;
    // After Finished: how many bytes of the sender's goodbye may still come
    // (a ZMODEM receiver ends without waiting for all of "OO"); whoever reads
    // the line next drops them.
    virtual int GoodbyeLettersDue() const { return 0; }
    virtual int Status() const = 0;
    virtual const TransferProgress& Progress() const = 0;
};

} // namespace ulvport

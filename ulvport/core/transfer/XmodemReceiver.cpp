#include "ulvport/core/transfer/XmodemReceiver.h"

#include "ulvport/core/transfer/FileNameSafety.h"
#include "ulvport/core/transfer/ZmodemFileInfo.h"

namespace ulvport::xmodem {
namespace {

// sx and sb print a banner first; a receiver that reads it as blocks, or
// asks across it, starts out of step.
constexpr uint64_t kSettleQuietMs = 500;
constexpr uint64_t kStartRequestEveryMs = 3000;
constexpr int kCrcRequests = 3;    // 'C' unanswered this often: the sender knows only checksums
constexpr int kStartRequests = 20; // then the sender is not there
// A sender never pauses inside a block; the rest of a garbled one must be
// over before we ask for it again.
constexpr uint64_t kInBlockTimeoutMs = 2000;
constexpr uint64_t kPurgeQuietMs = 500;

} // namespace

XmodemReceiver::XmodemReceiver(FileStore& files, const ReceiverOptions& options, uint64_t nowMs)
    : XmodemSession(options.variant, options.timing, nowMs), m_files(files), m_options(options),
      m_check(options.variant == Variant::Checksum ? Check::Sum : Check::Crc16), m_expectHeader(IsBatch(options.variant))
{
}

XmodemReceiver::~XmodemReceiver()
{
    if (m_fileOpen)
        m_files.EndWrite(false);
}

void XmodemReceiver::SendRequest()
{
    NoteAnswer();
    m_garbage = 0;
    m_requestAt = m_now;
    if (m_variant == Variant::YmodemG)
        Send(kWantStream);
    else
        Send(m_check == Check::Crc16 ? kWantCrc : NAK);
}

// After a bad block or a silence: before the sender has answered at all the
// start request is repeated, later a NAK asks for the block again.
void XmodemReceiver::AskAgain()
{
    m_state = State::AwaitBlock;
    if (!m_started) {
        SendRequest();
        return;
    }
    NoteAnswer();
    m_garbage = 0;
    m_requestAt = m_now;
    Send(NAK);
}

size_t XmodemReceiver::Receive(const uint8_t* data, size_t count, uint64_t nowMs)
{
    m_now = nowMs;
    size_t used = 0;
    // A block is taken only once nothing follows it in the same read: a
    // sender waits for our answer, so bytes after the block mean it was not
    // what it seemed (a doubled byte pushed its real check out).
    // So is an end of file: a lone EOT is one, an EOT amid other bytes is noise.
    bool blockPending = false;
    m_eotPending = false;
    while (used < count && !m_finished)
        OnByte(data[used++], blockPending);
    if (blockPending && !m_finished)
        OnBlock();
    if (m_eotPending && !m_finished)
        OnEot();
    return used;
}

void XmodemReceiver::OnByte(uint8_t byte, bool& blockPending)
{
    bool canPair = NoteByte(byte);
    if (blockPending) {
        blockPending = false;
        OnBadBlock("Bytes after a block");
        return;
    }
    if (m_eotPending) {
        m_eotPending = false;
        ++m_garbage;
    }
    switch (m_state) {
    case State::Settle:
    case State::Purge:
        return;
    case State::InBlock:
        m_cansInBlock = byte == CAN ? m_cansInBlock + 1 : m_cansInBlock >= 2 ? m_cansInBlock : 0;
        switch (m_reader.Feed(byte)) {
        case BlockReader::Result::NeedMore:
            break;
        case BlockReader::Result::Good:
            if (Streaming())
                OnBlock();
            else
                blockPending = true;
            break;
        case BlockReader::Result::Bad:
            OnBadBlock("Bad block");
            break;
        }
        return;
    case State::AwaitBlock:
    case State::AwaitSecondEot:
        if (byte == SOH || byte == STX) {
            m_reader.Start(byte, m_check);
            m_cansInBlock = 0;
            m_state = State::InBlock;
        } else if (byte == EOT && m_garbage == 0) {
            m_eotPending = true;
        } else if (canPair) {
            Fail(kTransferRemoteCancelled, "Cancelled by the sender");
        } else if (byte != CAN) {
            ++m_garbage;
        }
        return;
    }
}

void XmodemReceiver::OnBlock()
{
    m_state = State::AwaitBlock;
    m_started = true;
    m_errorsInRow = 0;
    m_garbage = 0;
    uint8_t number = m_reader.Number();
    if (m_expectHeader) {
        if (number == 0)
            OnFileHeader();
        else
            OnBadBlock("Expected the file information block");
        return;
    }
    if (IsBatch(m_variant) && number == 0 && m_expected == 1) {
        // Our answer to block 0 went astray and it came again.
        if (Streaming()) {
            Fail(kTransferTooManyErrors, "File information repeated");
            return;
        }
        Send(ACK);
        SendRequest();
        return;
    }
    if (number == m_expected) {
        OnData();
        return;
    }
    if (number == static_cast<uint8_t>(m_expected - 1) && !Streaming()) {
        Send(ACK);  // our ACK was lost; the data is already here
        return;
    }
    Fail(kTransferProtocolError, "Blocks out of sequence");
}

bool XmodemReceiver::OpenFile(const std::string& name)
{
    m_progress.fileName = name;
    m_progress.bytesDone = 0;
    m_position = 0;
    if (!m_files.BeginWrite(name, false)) {
        Fail(kTransferFileError, "Cannot create " + name);
        return false;
    }
    m_fileOpen = true;
    return true;
}

void XmodemReceiver::OnFileHeader()
{
    const uint8_t* data = m_reader.Data();
    if (data[0] == 0) {  // the empty block 0 ends the batch; the rest may hold anything
        Send(ACK);
        Finish(GoodbyeStatus());
        return;
    }
    zmodem::FileInfo info = zmodem::ParseFileInfo(std::vector<uint8_t>(data, data + m_reader.Size()));
    std::string name;
    if (m_storedNames.empty() && m_skippedNames.empty() && !m_options.firstFileName.empty()) {
        name = m_options.firstFileName;
    } else {
        std::string offered = BareFileName(info.name);
        std::optional<std::string> stored = m_options.policy.StoredNameFor(offered);
        m_skipping = !stored;
        if (m_skipping)
            m_skippedNames.push_back(offered);
        name = stored.value_or(offered);
    }
    m_fileSize = info.size;
    m_progress.fileSize = info.size;
    if (m_skipping) {
        m_progress.lastError = "Skipped " + name;
        m_progress.fileName = name;
        m_position = 0;
    } else if (!OpenFile(name)) {
        return;
    }
    m_expectHeader = false;
    m_expected = 1;
    if (!Streaming())
        Send(ACK);
    SendRequest();
}

void XmodemReceiver::OnData()
{
    if (!m_fileOpen && !m_skipping && !OpenFile(m_options.firstFileName.empty() ? BareFileName("") : m_options.firstFileName))
        return;
    size_t count = m_reader.Size();
    if (m_fileSize >= 0)  // YMODEM: the padding past the end goes
        count = static_cast<size_t>(std::clamp<int64_t>(m_fileSize - m_position, 0, static_cast<int64_t>(count)));
    if (!m_skipping && count > 0 && !m_files.Write(m_reader.Data(), count)) {
        Fail(kTransferFileError, "Cannot write " + m_progress.fileName);
        return;
    }
    m_position += static_cast<int64_t>(count);
    m_progress.bytesDone = m_position;
    m_progress.sessionBytes += static_cast<int64_t>(count);
    ++m_expected;
    if (!Streaming())
        Send(ACK);
}

void XmodemReceiver::OnEot()
{
    m_started = true;
    if (m_expectHeader) {
        if (m_storedNames.empty() && m_skippedNames.empty()) {
            OnBadBlock("End of file before any file");
        } else {  // our ACK of the end of file was lost
            Send(ACK);
            SendRequest();
        }
        return;
    }
    // A lone EOT may be a damaged byte; only a second one right after our NAK
    // ends the file, unless the file is known to be complete.
    bool complete = m_fileSize >= 0 && m_position >= m_fileSize;
    if (complete || m_state == State::AwaitSecondEot) {
        AcceptEndOfFile();
        return;
    }
    Send(NAK);
    m_requestAt = m_now;
    m_state = State::AwaitSecondEot;
}

void XmodemReceiver::AcceptEndOfFile()
{
    m_state = State::AwaitBlock;
    if (m_fileSize >= 0 && m_position < m_fileSize) {
        Fail(kTransferProtocolError, "The file ended before its announced size");
        return;
    }
    if (!m_fileOpen && !m_skipping && !OpenFile(m_options.firstFileName.empty() ? BareFileName("") : m_options.firstFileName))
        return;
    if (m_fileOpen) {
        m_fileOpen = false;
        if (!m_files.EndWrite(true)) {
            Fail(kTransferFileError, "Cannot write " + m_progress.fileName);
            return;
        }
        m_storedNames.push_back(m_progress.fileName);
        ++m_progress.filesDone;
    }
    m_skipping = false;
    Send(ACK);
    if (!IsBatch(m_variant)) {
        Finish(kTransferSuccess);
        return;
    }
    m_expectHeader = true;
    m_fileSize = -1;
    SendRequest();
}

bool XmodemReceiver::CountError(const char* why)
{
    ++m_progress.errors;
    m_progress.lastError = why;
    if (++m_errorsInRow <= m_timing.maxRetries)
        return true;
    Fail(kTransferTooManyErrors, why);
    return false;
}

void XmodemReceiver::OnBadBlock(const char* why)
{
    if (Streaming() && m_started) {
        // A streaming sender's cancel lands inside the block being read.
        if (m_state == State::InBlock && m_cansInBlock >= 2)
            Fail(kTransferRemoteCancelled, "Cancelled by the sender");
        else
            Fail(kTransferTooManyErrors, std::string(why) + ": YMODEM-G cannot repeat a block");
        return;
    }
    if (CountError(why))
        m_state = State::Purge;  // the NAK goes once the line is quiet
}

void XmodemReceiver::Tick(uint64_t nowMs)
{
    m_now = nowMs;
    if (m_finished)
        return;
    bool quiet = m_now >= m_lastByteAt + kPurgeQuietMs;
    switch (m_state) {
    case State::Settle:
        if (m_now >= m_lastByteAt + kSettleQuietMs) {
            m_state = State::AwaitBlock;
            SendRequest();
        }
        return;
    case State::Purge:
        if (quiet)
            AskAgain();
        return;
    case State::InBlock:
        if (m_now >= m_lastByteAt + kInBlockTimeoutMs)
            OnBadBlock("Block cut short");
        return;
    case State::AwaitBlock:
    case State::AwaitSecondEot:
        break;
    }
    if (!m_started) {
        if (m_now < m_requestAt + kStartRequestEveryMs)
            return;
        if (++m_requests >= kStartRequests) {
            Fail(kTransferTimeout, "No sender");
            return;
        }
        if (m_requests >= kCrcRequests && m_variant != Variant::Checksum && !IsBatch(m_variant))
            m_check = Check::Sum;
        SendRequest();
        return;
    }
    if (OnlyGoodbyeLeft()) {
        // sb may leave without the empty block 0 reaching us (its terminal
        // flush throws it away): a shell's text, a silence or the line going
        // end the batch, and nothing is asked into the shell.
        constexpr uint64_t kGoneQuietMs = 1500;
        if ((m_garbage > 0 && m_now >= m_lastByteAt + kGoneQuietMs) ||
            m_now >= std::max(m_requestAt, m_lastByteAt) + m_timing.replyTimeoutMs)
            Finish(GoodbyeStatus());
        return;
    }
    if (m_garbage > 0 && quiet) {
        if (CountError("Stray bytes between blocks"))
            AskAgain();
        return;
    }
    if (m_now >= std::max(m_requestAt, m_lastByteAt) + m_timing.replyTimeoutMs) {
        if (Streaming()) {
            Fail(kTransferTimeout, "The sender stopped");
            return;
        }
        if (CountError("Timeout"))
            AskAgain();
    }
}

bool XmodemReceiver::OnlyGoodbyeLeft() const
{
    return IsBatch(m_variant) && m_expectHeader && m_state == State::AwaitBlock &&
           (!m_storedNames.empty() || !m_skippedNames.empty());
}

int XmodemReceiver::GoodbyeStatus() const
{
    return m_storedNames.empty() ? kTransferNothingReceived : kTransferSuccess;
}

void XmodemReceiver::OnFinish(int)
{
    if (m_fileOpen) {
        m_files.EndWrite(false);
        m_fileOpen = false;
    }
}

} // namespace ulvport::xmodem

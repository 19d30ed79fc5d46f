#include "ulvport/core/transfer/XmodemSender.h"

#include "ulvport/core/transfer/FileNameSafety.h"
#include "ulvport/core/transfer/ZmodemFileInfo.h"

namespace ulvport::xmodem {
namespace {

constexpr uint64_t kStartWaitMs = 60000;   // for the receiver's first request
// After the closing block 0: longer than lrzsz's receivers wait before they
// ask again (10 s), since they can throw the block away with their input. A
// receiver that has left ends this sooner: its shell's prompt or the line's end.
constexpr uint64_t kFinalAckWaitMs = 12000;
constexpr uint64_t kStartPauseMs = 150;  // around the receiver's first request
constexpr uint64_t kQuietNudgeMs = 3000; // the goodbye is never repeated on silence
// Below this much left a file ends in short blocks: less padding on the line.
constexpr size_t kLongBlockAtLeast = 896;
constexpr int kFailuresToShorten = 2;
constexpr int kCleanBlocksToLengthen = 16;
// Text from the line: a few bytes mid-file, any at the end.
constexpr int kGoneTextMidFile = 3;
constexpr int kGoneTextAtEnd = 1;

bool IsAnswer(uint8_t byte)
{
    return byte == ACK || byte == NAK || byte == kWantCrc || byte == kWantStream || byte == CAN;
}

} // namespace

XmodemSender::XmodemSender(FileStore& files, const SenderOptions& options, uint64_t nowMs)
    : XmodemSession(options.variant, options.timing, nowMs), m_files(files), m_options(options),
      m_blockSize(kShortBlock), m_startBy(nowMs + kStartWaitMs)
{
    if (!IsBatch(m_variant) && m_options.paths.size() > 1)
        m_options.paths.resize(1);
    m_block.resize(kLongBlock);
}

XmodemSender::~XmodemSender()
{
    if (m_fileOpen)
        m_files.EndRead();
}

void XmodemSender::ArmDeadline(uint64_t waitMs)
{
    m_deadline = m_now + waitMs;
    m_deadlineWaitMs = waitMs;
}

bool XmodemSender::MoreFiles() const
{
    return m_nextFile < m_options.paths.size();
}

bool XmodemSender::OnlyGoodbyeLeft() const
{
    return m_delivered;
}

size_t XmodemSender::Receive(const uint8_t* data, size_t count, uint64_t nowMs)
{
    m_now = nowMs;
    size_t used = 0;
    while (used < count && !m_finished) {
        uint8_t byte = data[used++];
        if (NoteByte(byte)) {
            if (m_delivered)
                Finish(GoodbyeStatus());
            else
                Fail(kTransferRemoteCancelled, "Cancelled by the receiver");
            break;
        }
        if (m_state == State::AwaitStart) {
            WatchForStart(byte);
            continue;
        }
        if (!IsAnswer(byte)) {
            NoteText();
            continue;
        }
        NoteAnswer();
        if (byte != CAN)
            OnAnswer(byte);
    }
    return used;
}

// The receiver's first request is a byte on its own: after its banner's line
// end or a pause, and followed by a pause. A "C" or "G" inside the echo of the
// command the user typed must not start a block into the shell.
void XmodemSender::WatchForStart(uint8_t byte)
{
    bool request = byte == kWantCrc || byte == kWantStream || byte == NAK;
    bool standsAlone = m_startPrevious == '\r' || m_startPrevious == '\n' || m_startPrevious == NAK ||
                       m_startPrevious == kWantCrc || m_startPrevious == kWantStream ||
                       m_now >= m_startPreviousAt + kStartPauseMs;
    m_pendingStart = request && standsAlone ? byte : 0;
    m_startPrevious = byte;
    m_startPreviousAt = m_now;
}

void XmodemSender::OnAnswer(uint8_t byte)
{
    bool request = byte == kWantCrc || byte == kWantStream;
    switch (m_state) {
    case State::AwaitStart:
        if (request || byte == NAK)
            OnStart(byte);
        break;
    case State::AwaitHeaderAck:
        if (byte == ACK)
            m_state = State::AwaitDataStart;
        else if (byte == kWantStream && m_stream)
            BeginData();  // a streaming receiver does not acknowledge block 0
        else if (m_output.empty())
            Resend();
        break;
    case State::AwaitDataStart:
        if (request || byte == NAK)
            BeginData();
        break;
    case State::AwaitBlockAck:
        // An answer that comes while the block is still leaving us answered
        // the one before.
        if (!m_output.empty())
            break;
        if (byte == ACK)
            OnBlockAcknowledged();
        else if (byte == NAK || (request && m_number == 1))
            Resend();
        break;
    case State::Streaming:
        break;
    case State::AwaitEotAck:
        if (byte == ACK)
            OnFileDelivered();
        else if (byte == NAK)
            Resend();
        else if (request && IsBatch(m_variant)) {  // the ACK was lost, the next request came
            OnFileDelivered();
            OnAnswer(byte);
        }
        break;
    case State::AwaitFileStart:
        if (request || byte == NAK) {
            if (MoreFiles() && OpenNextFile())
                SendHeader();
            else
                SendFinalHeader();
        }
        break;
    case State::AwaitFinalAck:
        if (byte == ACK)
            Finish(GoodbyeStatus());
        else if (m_output.empty())
            Resend();
        break;
    }
}

void XmodemSender::OnStart(uint8_t byte)
{
    m_check = byte == NAK ? Check::Sum : Check::Crc16;
    m_stream = byte == kWantStream && IsBatch(m_variant);
    bool longBlocks = m_variant == Variant::OneK || IsBatch(m_variant);
    m_blockSize = longBlocks && m_check == Check::Crc16 ? kLongBlock : kShortBlock;
    m_line.PeerHasReadAll(m_now);
    if (!OpenNextFile()) {
        if (IsBatch(m_variant)) {
            SendFinalHeader();
            return;
        }
        Fail(kTransferFileError, m_progress.lastError);
        return;
    }
    if (IsBatch(m_variant))
        SendHeader();
    else
        BeginData();
}

bool XmodemSender::OpenNextFile()
{
    while (MoreFiles()) {
        const std::string& path = m_options.paths[m_nextFile++];
        if (m_files.BeginRead(path, m_info)) {
            m_fileOpen = true;
            m_progress.fileName = PathBaseName(path);
            m_progress.fileSize = m_info.size;
            m_progress.bytesDone = 0;
            m_position = 0;
            m_blockBytes = 0;
            m_number = 1;
            return true;
        }
        m_fileFailed = true;
        m_progress.lastError = "Cannot read " + path;
    }
    return false;
}

void XmodemSender::SendHeader()
{
    zmodem::FileInfo info;
    info.name = m_progress.fileName;
    info.size = m_info.size;
    info.modified = m_info.modified;
    info.mode = m_info.mode;
    info.filesLeft = static_cast<int>(m_options.paths.size() - m_nextFile + 1);
    std::vector<uint8_t> data = zmodem::FormatFileInfo(info);
    size_t size = data.size() <= kShortBlock ? kShortBlock : kLongBlock;
    data.resize(std::min(data.size(), kLongBlock));
    m_lastBlock.clear();
    AppendBlock(m_lastBlock, 0, data.data(), data.size(), size, m_check, 0);
    m_output += m_lastBlock;
    m_retries = 0;
    m_nudged = false;
    m_state = State::AwaitHeaderAck;
    ArmDeadline(m_timing.replyTimeoutMs);
}

void XmodemSender::SendFinalHeader()
{
    uint8_t nothing = 0;
    m_lastBlock.clear();
    AppendBlock(m_lastBlock, 0, &nothing, 0, kShortBlock, m_check, 0);
    m_output += m_lastBlock;
    m_delivered = true;
    m_retries = 0;
    m_state = State::AwaitFinalAck;
    ArmDeadline(kFinalAckWaitMs);
}

void XmodemSender::BeginData()
{
    m_line.PeerHasReadAll(m_now);
    if (m_stream) {
        m_state = State::Streaming;
        return;
    }
    if (ReadBlock())
        SendBlock();
}

// Reads the next block of the file into m_lastBlock; false when the file is
// over (the end of file has then been sent) or failed.
bool XmodemSender::ReadBlock()
{
    m_position += static_cast<int64_t>(m_blockBytes);
    m_progress.bytesDone = m_position;
    int64_t left = m_info.size - m_position;
    size_t size = m_blockSize == kLongBlock && left > static_cast<int64_t>(kLongBlockAtLeast) ? kLongBlock : kShortBlock;
    long got = left > 0 ? m_files.ReadAt(m_position, m_block.data(), size) : 0;
    if (got < 0) {
        Fail(kTransferFileError, "Cannot read " + m_progress.fileName);
        return false;
    }
    m_blockBytes = static_cast<size_t>(got);
    if (got == 0) {
        m_info.size = m_position;  // a file that shrank ends where it ends
        // XMODEM's receiver made the file before it asked: with every block
        // acknowledged (none, for an empty file) the EOT is only the goodbye.
        if (!IsBatch(m_variant) && !MoreFiles())
            m_delivered = true;
        SendEot();
        return false;
    }
    m_lastBlock.clear();
    AppendBlock(m_lastBlock, m_number, m_block.data(), m_blockBytes, size, m_check);
    m_progress.sessionBytes += got;
    return true;
}

void XmodemSender::SendBlock()
{
    m_output += m_lastBlock;
    m_retries = 0;
    m_nudged = false;
    m_state = State::AwaitBlockAck;
    ArmDeadline(m_timing.replyTimeoutMs);
}

void XmodemSender::OnBlockAcknowledged()
{
    m_line.PeerHasReadAll(m_now);
    ++m_number;
    if (m_retries == 0 && ++m_cleanBlocks >= kCleanBlocksToLengthen && m_variant != Variant::Crc &&
        m_variant != Variant::Checksum && m_check == Check::Crc16)
        m_blockSize = kLongBlock;
    bool lastOfAll = m_position + static_cast<int64_t>(m_blockBytes) >= m_info.size && !MoreFiles();
    if (lastOfAll)
        m_delivered = true;  // the end of file is only the goodbye now
    if (ReadBlock())
        SendBlock();
}

void XmodemSender::SendEot()
{
    m_lastBlock = std::string(1, static_cast<char>(EOT));
    m_output += m_lastBlock;
    m_retries = 0;
    m_state = State::AwaitEotAck;
    ArmDeadline(m_timing.replyTimeoutMs);
}

// The receiver asked for the last thing again, or did not answer it.
void XmodemSender::Resend()
{
    if (++m_retries > m_timing.maxRetries) {
        if (m_delivered)
            Finish(GoodbyeStatus());
        else
            Fail(kTransferTooManyErrors, "The receiver keeps refusing");
        return;
    }
    ++m_progress.errors;
    m_progress.lastError = "Receiver asked to resend";
    if (m_state == State::AwaitBlockAck && m_retries >= kFailuresToShorten) {
        m_blockSize = kShortBlock;  // from the next block on; this one stays as it was
        m_cleanBlocks = 0;
    }
    m_output += m_lastBlock;
    ArmDeadline(m_state == State::AwaitFinalAck ? kFinalAckWaitMs : m_timing.replyTimeoutMs);
}

void XmodemSender::OnFileDelivered()
{
    m_line.PeerHasReadAll(m_now);
    if (m_fileOpen) {
        m_files.EndRead();
        m_fileOpen = false;
        ++m_progress.filesDone;
    }
    m_progress.bytesDone = m_info.size;
    if (!MoreFiles())
        m_delivered = true;
    if (!IsBatch(m_variant)) {
        Finish(GoodbyeStatus());
        return;
    }
    m_state = State::AwaitFileStart;
    ArmDeadline(m_timing.replyTimeoutMs);
}

void XmodemSender::RefillOutput(size_t wanted)
{
    while (m_state == State::Streaming && m_output.size() < wanted) {
        if (m_blockBytes > 0)
            ++m_number;
        if (!ReadBlock())
            return;  // the end of file went out
        m_output += m_lastBlock;
        ArmDeadline(m_timing.replyTimeoutMs);
    }
}

void XmodemSender::Tick(uint64_t nowMs)
{
    m_now = nowMs;
    if (m_finished)
        return;
    if (m_state == State::AwaitStart) {
        if (m_pendingStart != 0 && m_now >= m_lastByteAt + kStartPauseMs) {
            NoteAnswer();
            OnStart(m_pendingStart);
        } else if (m_now >= m_startBy) {
            Fail(kTransferTimeout, "No receiver");
        }
        return;
    }
    if (PeerLooksGone(m_delivered ? kGoneTextAtEnd : kGoneTextMidFile)) {
        if (m_delivered)
            Finish(GoodbyeStatus());
        else
            Fail(kTransferRemoteCancelled, "The receiver is gone");
        return;
    }
    // lrzsz's receivers empty their input right after each answer: on a fast
    // link the next block can be thrown away with it, and they then wait out
    // their timeout. A quiet line well after our block arrived means just
    // that (or a lost answer): send it again once, early.
    bool awaitingAck = m_state == State::AwaitBlockAck || m_state == State::AwaitHeaderAck;
    if (awaitingAck && !m_nudged && m_output.empty() && m_now >= QuietSince() + kQuietNudgeMs) {
        m_nudged = true;
        Resend();
        return;
    }
    if (m_state == State::Streaming || !DeadlinePassed())
        return;
    switch (m_state) {
    case State::AwaitFinalAck:
        Finish(GoodbyeStatus());  // the receiver may have left without its ACK reaching us
        return;
    case State::AwaitDataStart:
    case State::AwaitFileStart:
        if (++m_retries > m_timing.maxRetries) {
            if (m_delivered)
                Finish(GoodbyeStatus());
            else
                Fail(kTransferTimeout, "The receiver stopped asking");
            return;
        }
        ArmDeadline(m_timing.replyTimeoutMs);
        return;
    default:
        Resend();
        return;
    }
}

void XmodemSender::OnFinish(int)
{
    if (m_fileOpen) {
        m_files.EndRead();
        m_fileOpen = false;
    }
}

} // namespace ulvport::xmodem

#include "ulvport/core/transfer/ZmodemSender.h"

#include "ulvport/core/transfer/ZmodemCrc.h"
#include "ulvport/core/transfer/FileNameSafety.h"
#include "ulvport/core/transfer/ZmodemFileInfo.h"

namespace ulvport::zmodem {
namespace {

constexpr uint64_t kFirstInitWaitMs = 3000;  // the receiver normally speaks first
constexpr uint64_t kOfferRepeatGuardMs = 500;
constexpr size_t kMinBlock = 64;
constexpr int kCleanBlocksToGrow = 8;
constexpr uint64_t kQuietNudgeMs = 2000;

} // namespace

ZmodemSender::ZmodemSender(FileStore& files, const SenderOptions& options, uint64_t nowMs)
    : ZmodemSession(options.timing, nowMs), m_files(files), m_options(options),
      m_blockSize(options.maxBlock)
{
    ArmDeadline(kFirstInitWaitMs);
    m_block.resize(options.maxBlock);
}

ZmodemSender::~ZmodemSender()
{
    if (m_fileOpen)
        m_files.EndRead();
}

size_t ZmodemSender::Receive(const uint8_t* data, size_t count, uint64_t nowMs)
{
    m_now = nowMs;
    NoteReceived(count);
    size_t used = 0;
    while (used < count && !m_finished) {
        NoteByte(data[used]);
        DecoderEvent event = m_decoder.Feed(data[used++]);
        switch (event.kind) {
        case DecoderEvent::Kind::Header:
            GoodFrame();
            OnHeader(event.header);
            break;
        case DecoderEvent::Kind::Cancel:
            m_progress.lastError = "Cancelled by the receiver";
            Finish(kTransferRemoteCancelled);
            break;
        case DecoderEvent::Kind::BadHeader:
            if (CountError("Bad header") && m_state == State::WaitFilePosition)
                SendFileOffer();
            break;
        default:
            m_decoder.ExpectSubpackets(false);  // a receiver sends no data
            break;
        }
    }
    return used;
}

void ZmodemSender::OnHeader(const Header& header)
{
    Activity();
    switch (header.type) {
    case ZRINIT:
        if (m_state == State::WaitInit) {
            PeerHasReadAll();
            OnInit(header);
        } else if (m_state == State::WaitEofAck) {
            PeerHasReadAll();
            EndCurrentFile(true);
            StartNextFile();
        } else if (m_state == State::WaitFilePosition && m_now >= m_offerSentAt + kOfferRepeatGuardMs) {
            SendFileOffer();
        } else if (m_state == State::WaitFin) {
            SendHex(ZFIN, 0);  // the receiver is alive and missed our ZFIN
        }
        break;
    case ZRPOS:
        // Data of ours may still be on the way behind the point it asks for,
        // except when it answers our file offer.
        if (m_state == State::WaitFilePosition)
            PeerHasReadAll();
        if (m_state != State::WaitInit && m_state != State::WaitFin && m_fileOpen)
            OnPosition(header.Position());
        break;
    case ZACK:
        if (m_state == State::WaitAck && header.Position() == static_cast<uint32_t>(m_position)) {
            PeerHasReadAll();
            m_windowStart = m_position;
            SendDataHeader();
        }
        break;
    case ZSKIP:
        if (m_fileOpen) {
            EndCurrentFile(false);
            StartNextFile();
        }
        break;
    case ZNAK:
        if (m_state == State::WaitFilePosition)
            SendFileOffer();
        else if (m_state == State::WaitEofAck)
            SendEndOfFile();
        else if (m_state == State::WaitFin)
            SendHex(ZFIN, 0);
        else if (m_state == State::WaitInit)
            SendHex(ZRQINIT, 0);
        break;
    case ZCRC:
        if (m_state == State::WaitFilePosition)
            SendFileCrc(header.Position());
        break;
    case ZFIN:
        if (m_state == State::WaitFin) {
            m_output.append("OO");
            Finish(GoodbyeStatus());
        }
        break;
    case ZABORT:
    case ZFERR:
    case ZCAN:
        m_progress.lastError = "Aborted by the receiver";
        Finish(kTransferRemoteCancelled);
        break;
    default:
        break;
    }
}

void ZmodemSender::OnInit(const Header& header)
{
    uint8_t flags = header.Flag(0);
    m_crc32 = (flags & CANFC32) != 0;
    m_encoder.SetEscapeAllControls((flags & ESCCTL) != 0);
    m_receiverBuffer = header.bytes[0] | (header.bytes[1] << 8);
    if (!(flags & CANOVIO) && m_receiverBuffer == 0)
        m_receiverBuffer = 1024;  // no overlapped I/O: wait after every buffer
    for (size_t i = 0; i < m_options.paths.size(); ++i) {
        SourceFileInfo info;
        if (m_files.BeginRead(m_options.paths[i], info))
            m_bytesTotal += info.size;
        m_files.EndRead();
    }
    StartNextFile();
}

void ZmodemSender::StartNextFile()
{
    while (m_nextFile < m_options.paths.size()) {
        const std::string& path = m_options.paths[m_nextFile++];
        if (m_files.BeginRead(path, m_info)) {
            m_fileOpen = true;
            m_currentName = PathBaseName(path);
            m_progress.fileName = m_currentName;
            m_progress.fileSize = m_info.size;
            m_progress.bytesDone = 0;
            m_position = 0;
            m_lastRestart = 0;
            SendFileOffer();
            return;
        }
        m_fileFailed = true;
        m_progress.lastError = "Cannot read " + path;
    }
    m_state = State::WaitFin;
    ArmDeadline();
    SendHex(ZFIN, 0);
}

void ZmodemSender::SendFileOffer()
{
    GoodFrame();
    m_state = State::WaitFilePosition;
    m_offerSentAt = m_now;
    m_requestSentAt = m_now;
    ArmDeadline();
    FileInfo info;
    info.name = m_currentName;
    info.size = m_info.size;
    info.modified = m_info.modified;
    info.mode = m_info.mode;
    info.filesLeft = static_cast<int>(m_options.paths.size() - m_nextFile + 1);
    info.bytesLeft = m_bytesTotal;
    uint8_t option = m_options.resume ? ZCRESUM : ZCBIN;
    m_encoder.AppendBinaryHeader(m_output, Header::WithFlags(ZFILE, option), m_crc32);
    std::vector<uint8_t> data = FormatFileInfo(info);
    m_encoder.AppendSubpacket(m_output, data.data(), data.size(), ZCRCW, m_crc32);
}

void ZmodemSender::OnPosition(uint32_t position)
{
    bool restart = m_state == State::Streaming || m_state == State::WaitAck || m_state == State::WaitEofAck;
    if (restart) {
        // Errors count against us only while the receiver makes no progress.
        if (position > m_lastRestart)
            ClearErrors();
        m_lastRestart = position;
        if (!CountError("Receiver asked to resend"))
            return;
        m_blockSize = std::max(kMinBlock, m_blockSize / 2);
        m_cleanBlocks = 0;
    }
    m_output.clear();  // whatever is not on the line yet is superseded
    m_position = std::min<int64_t>(position, m_info.size);
    m_windowStart = m_position;
    m_progress.bytesDone = m_position;
    SendDataHeader();
}

void ZmodemSender::SendDataHeader()
{
    if (m_position >= m_info.size) {
        SendEndOfFile();
        return;
    }
    m_encoder.AppendBinaryHeader(m_output, Header::WithPosition(ZDATA, static_cast<uint32_t>(m_position)), m_crc32);
    m_state = State::Streaming;
}

void ZmodemSender::SendEndOfFile()
{
    GoodFrame();
    m_encoder.AppendBinaryHeader(m_output, Header::WithPosition(ZEOF, static_cast<uint32_t>(m_position)), m_crc32);
    m_state = State::WaitEofAck;
    m_requestSentAt = m_now;
    ArmDeadline();
}

void ZmodemSender::RefillOutput(size_t wanted)
{
    while (m_state == State::Streaming && m_output.size() < wanted) {
        long got = m_files.ReadAt(m_position, m_block.data(), m_blockSize);
        if (got < 0) {
            m_progress.lastError = "Cannot read " + m_currentName;
            SendCancelOnce();
            Finish(kTransferFileError);
            return;
        }
        size_t count = static_cast<size_t>(got);
        m_position += static_cast<int64_t>(count);
        bool atEnd = count == 0 || m_position >= m_info.size;
        if (atEnd)
            m_info.size = m_position;  // a file that shrank ends where it ends
        bool windowFull = m_receiverBuffer > 0 &&
                          m_position - m_windowStart + static_cast<int64_t>(m_blockSize) > static_cast<int64_t>(m_receiverBuffer);
        SubpacketEnd end = atEnd ? ZCRCE : windowFull ? ZCRCW : ZCRCG;
        m_encoder.AppendSubpacket(m_output, m_block.data(), count, end, m_crc32);
        m_progress.bytesDone = m_position;
        m_progress.sessionBytes += static_cast<int64_t>(count);
        ArmDeadline();
        if (++m_cleanBlocks >= kCleanBlocksToGrow && m_blockSize < m_options.maxBlock) {
            m_blockSize = std::min(m_options.maxBlock, m_blockSize * 2);
            m_cleanBlocks = 0;
        }
        if (atEnd)
            SendEndOfFile();
        else if (windowFull)
            m_state = State::WaitAck;
    }
}

void ZmodemSender::SendFileCrc(uint32_t length)
{
    uint32_t crc = 0xFFFFFFFFu;
    int64_t limit = length ? std::min<int64_t>(length, m_info.size) : m_info.size;
    for (int64_t offset = 0; offset < limit;) {
        long got = m_files.ReadAt(offset, m_block.data(),
                                  static_cast<size_t>(std::min<int64_t>(static_cast<int64_t>(m_block.size()), limit - offset)));
        if (got <= 0)
            break;
        crc = Crc32Raw(m_block.data(), static_cast<size_t>(got), crc);
        offset += got;
    }
    SendHex(ZCRC, ~crc);
}

void ZmodemSender::EndCurrentFile(bool delivered)
{
    if (!m_fileOpen)
        return;
    m_files.EndRead();
    m_fileOpen = false;
    if (delivered)
        ++m_progress.filesDone;
}

void ZmodemSender::Tick(uint64_t nowMs)
{
    m_now = nowMs;
    if (m_finished)
        return;
    if (PeerLooksGone() && !OnlyGoodbyeLeft()) {
        m_progress.lastError = "The receiver is gone";
        Finish(kTransferRemoteCancelled);
        return;
    }
    if (m_state == State::WaitFin && DeadlinePassed()) {
        // Every file was confirmed; the receiver may have gone without our "OO".
        Finish(GoodbyeStatus());
        return;
    }
    // The receiver answers ZFILE and ZEOF as soon as they reach it; after a
    // short silence from then the answer (or our frame) was lost. Repeat once
    // per silence.
    bool awaitingAnswer = m_state == State::WaitFilePosition || m_state == State::WaitEofAck;
    if (awaitingAnswer && !m_nudgedThisSilence && m_now >= QuietSince() + kQuietNudgeMs &&
        m_now >= m_requestSentAt + kQuietNudgeMs) {
        m_nudgedThisSilence = true;
        if (m_state == State::WaitFilePosition)
            SendFileOffer();
        else
            SendEndOfFile();
        return;
    }
    if (!RetryDue())
        return;
    switch (m_state) {
    case State::WaitInit:
        SendHex(ZRQINIT, 0);
        break;
    case State::WaitFilePosition:
        SendFileOffer();
        break;
    case State::WaitAck:
        m_position = m_windowStart;
        SendDataHeader();
        break;
    case State::WaitEofAck:
        SendEndOfFile();
        break;
    case State::Streaming:
    case State::WaitFin:
        break;
    }
}

void ZmodemSender::Cancel(int status, uint64_t nowMs)
{
    m_now = nowMs;
    if (m_finished)
        return;
    if (OnlyGoodbyeLeft()) {  // everything was delivered; the receiver may be gone
        Finish(GoodbyeStatus());
        return;
    }
    m_progress.lastError = "Cancelled";
    SendCancelOnce();
    Finish(status);
}

void ZmodemSender::OnFinish(int status)
{
    m_decoder.Hunt();
    EndCurrentFile(false);
}

} // namespace ulvport::zmodem

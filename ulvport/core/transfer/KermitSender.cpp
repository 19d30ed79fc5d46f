#include "ulvport/core/transfer/KermitSender.h"

#include <algorithm>

#include "ulvport/core/transfer/KermitAttributes.h"

namespace ulvport::kermit {
namespace {

std::string BaseName(const std::string& path)
{
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

constexpr uint64_t kInitCrossingMs = 1000;
constexpr size_t kSmallestRoom = 60;
constexpr size_t kFirstRoom = 500;
constexpr int kCleanBeforeGrowing = 16;

} // namespace

KermitSender::KermitSender(FileStore& files, const SenderOptions& options, uint64_t nowMs)
    : KermitSession(options.session, nowMs), m_files(files), m_senderOptions(options)
{
    Queue('S', WriteInit(OurInit()), 1);
    m_initSentAt = OutputArrivesBy();
}

KermitSender::~KermitSender()
{
    if (m_fileOpen)
        m_files.EndRead();
}

void KermitSender::OnFinish(int status)
{
    if (m_fileOpen) {
        m_files.EndRead();
        m_fileOpen = false;
    }
}

void KermitSender::Queue(char type, const std::string& data, int checkType)
{
    Slot slot;
    slot.seq = m_nextSeq;
    slot.type = type;
    slot.text = SendPacket(m_nextSeq, type, data, checkType);
    slot.arrivesBy = OutputArrivesBy();
    m_window.push_back(std::move(slot));
    m_nextSeq = NextSeq(m_nextSeq);
}

void KermitSender::Resend(Slot& slot, bool asked)
{
    // The goodbye goes again only when the receiver asks for it: one that
    // has left would have it typed into its shell. Every file is across.
    if (slot.type == 'B' && !asked) {
        Finish(GoodbyeStatus());
        return;
    }
    if (++slot.tries > m_options.timing.maxRetries + 1) {
        if (slot.type == 'B')
            Finish(GoodbyeStatus());
        else
            Fail(kTransferTooManyErrors, "Too many retries");
        return;
    }
    ++m_progress.errors;
    // Shorter packets get through a noisy line more often.
    m_room = std::max<size_t>(m_room / 2, kSmallestRoom);
    m_cleanInRow = 0;
    Requeue(slot.text);
    slot.arrivesBy = OutputArrivesBy();
}

void KermitSender::Tick(uint64_t nowMs)
{
    m_now = nowMs;
    if (m_finished)
        return;
    PacketCutShort();  // the answer repeats when our packet does
    for (Slot& slot : m_window) {
        if (slot.acked)
            continue;
        if (m_now >= slot.arrivesBy + AnswerWaitMs()) {
            m_progress.lastError = "Timeout";
            Resend(slot, false);
        }
        break;  // the oldest unanswered packet only
    }
}

void KermitSender::OnPacket(const Packet& packet)
{
    switch (packet.type) {
    case 'Y':
        OnAck(packet.seq, packet.data);
        break;
    case 'N':
        // The receiver's first NAK crosses our Send-Init on the line.
        if (m_state == State::Init && m_now < m_initSentAt + kInitCrossingMs)
            return;
        for (Slot& slot : m_window)
            if (slot.seq == packet.seq && !slot.acked) {
                m_progress.lastError = "Packet refused";
                Resend(slot, true);
                return;
            }
        // A NAK for the packet after the only one outstanding answers that one.
        if (m_window.size() == 1 && packet.seq == m_nextSeq)
            OnAck(m_window.front().seq, {});
        break;
    case 'E':
        m_errorSent = true;
        m_progress.lastError = "Cancelled by the receiver: " + Decode(packet.data);
        Finish(kTransferRemoteCancelled);
        break;
    default:
        break;
    }
}

void KermitSender::OnAck(int seq, const std::string& answer)
{
    for (Slot& slot : m_window)
        if (slot.seq == seq)
            slot.acked = true, slot.answer = answer;
    while (!m_finished && !m_window.empty() && m_window.front().acked) {
        Slot done = std::move(m_window.front());
        m_window.pop_front();
        OnAnswered(done);
    }
    Pump();
}

void KermitSender::OnAnswered(const Slot& slot)
{
    switch (slot.type) {
    case 'S':
        Adopt(OurInit(), ReadInit(slot.answer));
        // Packets start short and grow while the line is clean: a long
        // packet that the line keeps damaging cannot be split any more.
        m_room = std::min(DataRoom(m_agreed.sendLength, m_agreed.checkType), kFirstRoom);
        m_state = State::FileHeader;
        break;
    case 'F':
        m_state = m_agreed.attributes ? State::Attributes : State::Data;
        if (m_state == State::Attributes) {
            FileAttributes attributes;
            attributes.size = m_info.size;
            attributes.modified = m_info.modified;
            Queue('A', WriteAttributes(attributes));
        }
        break;
    case 'A':
        // "N" refuses the file.
        if (!slot.answer.empty() && slot.answer[0] == 'N')
            m_fileCancelled = true;
        m_state = m_fileCancelled ? State::EndOfFile : State::Data;
        break;
    case 'D':
        if (slot.tries == 1 && ++m_cleanInRow >= kCleanBeforeGrowing) {
            m_room = std::min(m_room * 2, DataRoom(m_agreed.sendLength, m_agreed.checkType));
            m_cleanInRow = 0;
        }
        if (!slot.answer.empty() && (slot.answer[0] == 'X' || slot.answer[0] == 'Z')) {
            m_fileCancelled = true;
            m_batchCancelled = slot.answer[0] == 'Z';
        }
        break;
    case 'Z':
        if (m_fileOpen) {
            m_files.EndRead();
            m_fileOpen = false;
        }
        if (!m_fileCancelled)
            ++m_progress.filesDone;
        if (m_batchCancelled)
            m_nextFile = m_senderOptions.paths.size();
        m_state = State::FileHeader;
        break;
    case 'B':
        Finish(GoodbyeStatus());
        break;
    default:
        break;
    }
}

void KermitSender::StartNextFile()
{
    while (m_nextFile < m_senderOptions.paths.size()) {
        const std::string& path = m_senderOptions.paths[m_nextFile++];
        m_info = SourceFileInfo{};
        if (!m_files.BeginRead(path, m_info)) {
            Fail(kTransferFileError, "Cannot read " + path);
            return;
        }
        m_fileOpen = true;
        m_position = 0;
        m_endOfData = false;
        m_fileCancelled = false;
        m_progress.fileName = BaseName(path);
        m_progress.fileSize = m_info.size;
        m_progress.bytesDone = 0;
        m_state = State::FileHeader;
        Queue('F', EncodeText(m_agreed.sending, m_progress.fileName));
        return;
    }
    m_state = State::Goodbye;
    Queue('B', {});
}

// One more data packet; false at the end of the file.
bool KermitSender::QueueData()
{
    size_t room = m_room;
    m_buffer.resize(room * 3);
    long got = m_files.ReadAt(m_position, m_buffer.data(), m_buffer.size());
    if (got < 0) {
        Fail(kTransferFileError, "Cannot read " + m_progress.fileName);
        return false;
    }
    if (got == 0)
        return false;
    std::string field;
    size_t used = EncodeData(m_agreed.sending, m_buffer.data(), static_cast<size_t>(got), room, field);
    if (m_options.sevenBitLine && !m_agreed.sending.qbin)
        for (size_t i = 0; i < used; ++i)
            if (m_buffer[i] & 0x80) {
                Fail(kTransferProtocolError, "The receiver takes no 8th-bit prefix on this 7-bit line");
                return false;
            }
    Queue('D', field);
    m_position += static_cast<int64_t>(used);
    m_progress.bytesDone = m_position;
    m_progress.sessionBytes += static_cast<int64_t>(used);
    return true;
}

void KermitSender::Pump()
{
    while (!m_finished) {
        switch (m_state) {
        case State::Init:
        case State::Goodbye:
            return;
        case State::FileHeader:
        case State::Attributes:
            if (!m_window.empty())
                return;
            if (m_state == State::Attributes)
                return;
            StartNextFile();
            return;
        case State::Data:
            if (m_fileCancelled || m_endOfData) {
                if (!m_window.empty())
                    return;
                m_state = State::EndOfFile;
                break;
            }
            if (m_window.size() >= Window())
                return;
            if (!QueueData())
                m_endOfData = true;
            break;
        case State::EndOfFile:
            if (!m_window.empty())
                return;
            Queue('Z', m_fileCancelled ? EncodeText(m_agreed.sending, "D") : std::string());
            return;
        }
    }
}

} // namespace ulvport::kermit

#include "ulvport/core/transfer/KermitReceiver.h"

#include <algorithm>
#include <cctype>

#include "ulvport/core/transfer/FileNameSafety.h"

namespace ulvport::kermit {
namespace {

// Kermit's common form of a name is upper case (gkermit sends it so unless
// told otherwise); here names are mostly lower case, so a name without any
// lower-case letter is taken in lower case.
std::string LocalForm(std::string name)
{
    bool anyLower = std::any_of(name.begin(), name.end(), [](char c) { return std::islower(static_cast<unsigned char>(c)); });
    if (!anyLower)
        for (char& c : name)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

} // namespace

KermitReceiver::KermitReceiver(FileStore& files, const ReceiverOptions& options, uint64_t nowMs)
    : KermitSession(options.session, nowMs), m_files(files), m_receiverOptions(options),
      m_deadline(nowMs + AnswerWaitMs())
{
    // A sender that is already waiting repeats its Send-Init at once.
    Nak(0);
}

KermitReceiver::~KermitReceiver()
{
    if (m_fileOpen)
        m_files.EndWrite(false);
}

int KermitReceiver::GoodbyeStatus() const
{
    return m_storedNames.empty() ? kTransferNothingReceived : kTransferSuccess;
}

void KermitReceiver::OnFinish(int status)
{
    if (m_fileOpen) {
        m_files.EndWrite(false);
        m_fileOpen = false;
    }
}

void KermitReceiver::Ack(int seq, const std::string& data)
{
    // The answer to the Send-Init goes out before the agreed check holds.
    m_lastAck[seq] = SendPacket(seq, 'Y', data);
}

void KermitReceiver::Nak(int seq)
{
    m_nakAt[seq] = m_now;
    SendPacket(seq, 'N', {});
}

bool KermitReceiver::NakDue(int seq) const
{
    return !m_nakAt[seq] || m_now >= *m_nakAt[seq] + AnswerWaitMs() - m_options.timing.replyTimeoutMs + 500;
}

void KermitReceiver::HeardGoodPacket()
{
    m_retries = 0;
    m_deadline = m_now + AnswerWaitMs();
}

void KermitReceiver::Tick(uint64_t nowMs)
{
    m_now = nowMs;
    if (!m_finished && PacketCutShort()) {
        OnBadPacket();
        return;
    }
    if (m_finished || m_now < m_deadline || m_now < OutputArrivesBy() + AnswerWaitMs())
        return;
    m_deadline = m_now + AnswerWaitMs();
    ++m_progress.errors;
    m_progress.lastError = "Timeout";
    if (++m_retries > m_options.timing.maxRetries) {
        Fail(kTransferTimeout, "Timed out");
        return;
    }
    Nak(m_expected);
}

void KermitReceiver::OnBadPacket()
{
    // The damaged packet is most likely the one awaited. A window of packets
    // may follow it, each perhaps damaged too: ask again only once the packet
    // asked for can have come.
    if (m_state == State::WaitInit || NakDue(m_expected))
        Nak(m_expected);
}

void KermitReceiver::OnPacket(const Packet& packet)
{
    if (packet.type == 'E') {
        m_errorSent = true;  // the sender has given up: no error goes back
        m_progress.lastError = "Cancelled by the sender: " + Decode(packet.data);
        Finish(kTransferRemoteCancelled);
        return;
    }
    if (m_state == State::WaitInit) {
        if (packet.type != 'S')
            return;
        m_expected = packet.seq;
        HeardGoodPacket();
        TakeInOrder(packet);
        return;
    }
    int distance = SeqDistance(m_expected, packet.seq);
    if (distance >= 64 - static_cast<int>(Window())) {
        // Our answer was lost: the same answer again.
        HeardGoodPacket();
        if (!m_lastAck[packet.seq].empty())
            Requeue(m_lastAck[packet.seq]);
        return;
    }
    if (distance >= static_cast<int>(Window()))
        return;  // outside the window: not ours to take
    HeardGoodPacket();
    if (distance == 0) {
        TakeInOrder(packet);
        return;
    }
    if (m_held[packet.seq])
        return;
    // Ahead of a packet that has not come: keep it, and ask for the gap.
    for (int seq = m_expected; seq != packet.seq; seq = NextSeq(seq))
        if (!m_held[seq] && NakDue(seq))
            Nak(seq);
    m_held[packet.seq] = packet;
    if (packet.type == 'D') {
        Ack(packet.seq);
        m_ackedAhead[packet.seq] = true;
    }
}

void KermitReceiver::TakeInOrder(const Packet& packet)
{
    Process(packet);
    while (!m_finished && m_held[m_expected]) {
        Packet next = *m_held[m_expected];
        m_held[m_expected].reset();
        Process(next);
    }
}

void KermitReceiver::Process(const Packet& packet)
{
    int seq = packet.seq;
    bool acked = m_ackedAhead[seq];
    m_ackedAhead[seq] = false;
    m_nakAt[seq].reset();
    m_expected = NextSeq(seq);
    switch (packet.type) {
    case 'S': OnInit(packet); break;
    case 'F': OnFileHeader(packet); break;
    case 'A':
        // Attributes travel as they are: their lengths are printable already.
        m_attributes = ReadAttributes(packet.data);
        m_progress.fileSize = m_attributes.size;
        // A file the policy turns away is refused here, before its data.
        Ack(seq, m_skipping ? "N" : "Y");
        break;
    case 'D':
        OnData(packet);
        if (!acked && !m_finished)
            Ack(seq, m_skipping ? "X" : "");
        break;
    case 'Z': OnEndOfFile(packet); break;
    case 'B':
        Ack(seq);
        Finish(GoodbyeStatus());
        break;
    default:
        Fail(kTransferProtocolError, std::string("Unexpected packet type ") + packet.type);
        break;
    }
}

void KermitReceiver::OnInit(const Packet& packet)
{
    InitParams ours = OurInit();
    InitParams theirs = ReadInit(packet.data);
    m_lastAck[packet.seq] = SendPacket(packet.seq, 'Y', WriteInit(ours), 1);
    Adopt(ours, theirs);
    m_state = State::WaitFile;
}

void KermitReceiver::OnFileHeader(const Packet& packet)
{
    if (m_state != State::WaitFile) {
        Fail(kTransferProtocolError, "File header inside a file");
        return;
    }
    std::string offered = Decode(packet.data);
    std::optional<std::string> stored;
    if (!m_receiverOptions.firstFileName.empty() && m_storedNames.empty() && m_skippedNames.empty())
        stored = m_receiverOptions.firstFileName;
    else
        stored = m_receiverOptions.policy.StoredNameFor(LocalForm(BareFileName(offered)));
    m_state = State::InFile;
    m_attributes = FileAttributes{};
    m_pendingCr = false;
    m_progress.bytesDone = 0;
    m_progress.fileSize = -1;
    m_skipping = !stored;
    if (m_skipping) {
        m_skippedNames.push_back(offered);
        m_progress.fileName = offered;
        Ack(packet.seq);
        return;
    }
    m_progress.fileName = *stored;
    if (!m_files.BeginWrite(*stored, false)) {
        Fail(kTransferFileError, "Cannot write " + *stored);
        return;
    }
    m_fileOpen = true;
    Ack(packet.seq, EncodeText(m_agreed.sending, *stored));
}

void KermitReceiver::WriteFileBytes(const std::string& bytes)
{
    if (bytes.empty())
        return;
    if (!m_files.Write(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size())) {
        Fail(kTransferFileError, "Cannot write " + m_progress.fileName);
        return;
    }
    m_progress.bytesDone += static_cast<int64_t>(bytes.size());
    m_progress.sessionBytes += static_cast<int64_t>(bytes.size());
}

void KermitReceiver::OnData(const Packet& packet)
{
    if (m_state != State::InFile) {
        Fail(kTransferProtocolError, "Data outside a file");
        return;
    }
    if (m_skipping)
        return;
    bool ok = false;
    std::string bytes = Decode(packet.data, &ok);
    if (!ok) {
        Fail(kTransferProtocolError, "Malformed data packet");
        return;
    }
    if (m_attributes.text) {
        // Lines end in CR LF on the line, in LF here.
        std::string local;
        local.reserve(bytes.size() + 1);
        for (char c : bytes) {
            if (m_pendingCr) {
                m_pendingCr = false;
                if (c == '\n') {
                    local += '\n';
                    continue;
                }
                local += '\r';
            }
            if (c == '\r')
                m_pendingCr = true;
            else
                local += c;
        }
        bytes.swap(local);
    } else if (m_attributes.size >= 0 &&
               m_progress.bytesDone + static_cast<int64_t>(bytes.size()) > m_attributes.size) {
        Fail(kTransferProtocolError, "More data than the file's size");
        return;
    }
    WriteFileBytes(bytes);
}

void KermitReceiver::OnEndOfFile(const Packet& packet)
{
    if (m_state != State::InFile) {
        Fail(kTransferProtocolError, "End of file outside a file");
        return;
    }
    bool discard = Decode(packet.data) == "D";
    m_state = State::WaitFile;
    if (m_skipping || !m_fileOpen) {
        m_skipping = false;
        Ack(packet.seq);
        return;
    }
    if (m_pendingCr && !discard)
        WriteFileBytes("\r");
    m_pendingCr = false;
    if (m_finished)
        return;
    bool whole = !discard && (m_attributes.text || m_attributes.size < 0 || m_progress.bytesDone == m_attributes.size);
    m_fileOpen = false;
    if (!discard && !whole) {
        m_files.EndWrite(false);
        Fail(kTransferProtocolError, "The file's size does not match");
        return;
    }
    if (!m_files.EndWrite(!discard) && !discard) {
        Fail(kTransferFileError, "Cannot keep " + m_progress.fileName);
        return;
    }
    if (!discard) {
        m_storedNames.push_back(m_progress.fileName);
        ++m_progress.filesDone;
    }
    Ack(packet.seq);
}

} // namespace ulvport::kermit

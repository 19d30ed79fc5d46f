#include "ulvport/core/transfer/BPlusTerminal.h"

#include <vector>

#include "ulvport/core/transfer/BPlusFileInfo.h"
#include "ulvport/core/transfer/FileNameSafety.h"

namespace ulvport::bplus {

namespace {

// "DLE + + DLE 0": B+ spoken here, sequence numbers start at 0.
const std::string kPlusAnswer = {static_cast<char>(DLE), '+', '+', static_cast<char>(DLE), '0'};

// The name of a transfer packet: after "T", the direction and the data type,
// up to a NUL or the end.
std::string TransferName(const std::string& packet)
{
    std::string name = packet.size() > 3 ? packet.substr(3) : std::string();
    return name.substr(0, name.find('\0'));
}

} // namespace

TransportParameters TerminalOptions::DefaultOffer()
{
    TransportParameters offer;
    offer.windowSend = 3;
    offer.windowReceive = 3;
    offer.blockSize = 8;  // 1024 bytes
    offer.checkMethod = 1;
    offer.quoteMask = {0x14, 0x00, 0xD4, 0x00, 0x00, 0x00, 0x50, 0x00};  // 03 05 10 11 13 15 91 93
    offer.fileInfo = 1;
    return offer;
}

BPlusTerminal::BPlusTerminal(FileStore& files, const TerminalOptions& options, uint64_t nowMs)
    : BPlusSession(files, options.timing, nowMs), m_options(options), m_startedAt(nowMs)
{
}

size_t BPlusTerminal::BeforeLink(const uint8_t* data, size_t count)
{
    // The host's text before its ENQ is no part of the session.
    for (size_t i = 0; i < count; ++i) {
        if (data[i] != ENQ)
            continue;
        m_link.Restart();
        m_link.SetEnquiryAnswer(kPlusAnswer);
        m_link.SendRaw(kPlusAnswer);
        m_state = State::Ready;
        return i + 1;
    }
    return count;
}

void BPlusTerminal::Continue()
{
    if (m_state == State::WaitEnquiry && m_now >= m_startedAt + m_options.startTimeoutMs) {
        m_progress.lastError = "the host did not start B+";
        Finish(kTransferTimeout);
        return;
    }
    if (m_state == State::Sending)
        FillWindow();
}

void BPlusTerminal::OnPacket(const std::string& packet)
{
    if (m_state == State::Negotiating) {
        // The host went on: it has our parameters.
        m_link.Apply(m_agreed);
        m_state = State::Ready;
    }
    switch (packet[0]) {
    case '+':
        OnParameters(packet);
        return;
    case 'T':
        if (m_state == State::Receiving)
            OnReceivingT(packet);
        else if (m_state == State::Ready)
            OnTransfer(packet);
        else
            Abort("NUnexpected transfer packet", kTransferProtocolError);
        return;
    case 'N':
        if (m_state == State::Receiving)
            OnData(packet);
        else
            Abort("NUnexpected data packet", kTransferProtocolError);
        return;
    case 'F':
        m_link.Acknowledge();
        m_progress.lastError = "the host ended the transfer: " + packet.substr(1, 80);
        Finish(kTransferRemoteCancelled);
        return;
    default:
        Abort("NUnknown packet type", kTransferProtocolError);
        return;
    }
}

void BPlusTerminal::OnParameters(const std::string& packet)
{
    if (m_state != State::Ready) {
        Abort("NUnexpected parameter packet", kTransferProtocolError);
        return;
    }
    TransportParameters theirs = TransportParameters::Decode(packet.substr(1));
    m_agreed = Negotiate(m_options.offer, theirs);
    // Our answer is the acknowledgement of theirs; ours takes effect once the
    // host acknowledges it.
    m_link.SendParameters("+" + m_options.offer.Encode());
    m_state = State::Negotiating;
}

void BPlusTerminal::OnAllAcknowledged()
{
    switch (m_state) {
    case State::Negotiating:
        m_link.Apply(m_agreed);
        m_state = State::Ready;
        break;
    case State::Sending:
        FillWindow();
        break;
    case State::Closing:
        m_progress.filesDone = 1;
        Finish(kTransferSuccess);
        break;
    default:
        break;
    }
}

void BPlusTerminal::OnTransfer(const std::string& packet)
{
    char direction = packet.size() > 1 ? packet[1] : '\0';
    bool download = m_options.role == TerminalOptions::Role::Download;
    if (direction == 'D' && download)
        BeginDownload(TransferName(packet));
    else if (direction == 'U' && !download)
        BeginUpload(TransferName(packet));
    else if (direction == 'D' || direction == 'U')
        Abort(download ? "NNo upload was asked for" : "NNo download was asked for", kTransferProtocolError);
    else
        Abort("NUnimplemented transfer function", kTransferProtocolError);
}

void BPlusTerminal::BeginDownload(const std::string& hostName)
{
    std::optional<std::string> stored = m_options.fileName.empty()
                                            ? m_options.policy.StoredNameFor(BareFileName(hostName))
                                            : std::optional<std::string>(m_options.fileName);
    if (!stored) {
        Abort("CFile not wanted", kTransferNothingReceived);
        return;
    }
    if (!m_files.BeginWrite(*stored, false)) {
        Abort("CCannot create file", kTransferFileError);
        return;
    }
    m_writing = true;
    m_progress.fileName = *stored;
    m_progress.bytesDone = 0;
    m_state = State::Receiving;
    m_link.Acknowledge();
}

void BPlusTerminal::OnReceivingT(const std::string& packet)
{
    char what = packet.size() > 1 ? packet[1] : '\0';
    if (what == 'C') {
        OnClose();
    } else if (what == 'I') {
        if (std::optional<FileInfo> info = DecodeFileInfo(packet)) {
            m_announcedLength = info->length;
            m_progress.fileSize = info->length;
        }
        m_link.Acknowledge();
    } else {
        Abort("NInvalid T packet", kTransferProtocolError);
    }
}

void BPlusTerminal::OnData(const std::string& packet)
{
    size_t count = packet.size() - 1;
    if (count > 0 && !m_files.Write(reinterpret_cast<const uint8_t*>(packet.data()) + 1, count)) {
        Abort("EWrite failure", kTransferFileError);
        return;
    }
    m_received += static_cast<int64_t>(count);
    CountBytes(count);
    m_link.Acknowledge();
}

void BPlusTerminal::OnClose()
{
    m_link.Acknowledge();
    if (m_announcedLength >= 0 && m_announcedLength != m_received) {
        m_progress.lastError = "the file arrived shorter or longer than announced";
        Finish(kTransferProtocolError);
        return;
    }
    m_writing = false;
    bool kept = m_files.EndWrite(true);
    if (kept) {
        m_storedNames.push_back(m_progress.fileName);
        m_progress.filesDone = 1;
    }
    Finish(kept ? kTransferSuccess : kTransferFileError);
}

void BPlusTerminal::BeginUpload(const std::string& hostName)
{
    std::string bare = BareFileName(hostName);
    SourceFileInfo info;
    if (!m_files.BeginRead(bare, info)) {
        Abort("MFile not found", kTransferFileError);
        return;
    }
    m_reading = true;
    m_progress.fileName = bare;
    m_progress.fileSize = info.size;
    m_state = State::Sending;
    // No acknowledgement for the host's packet: our first one is the answer.
    if (m_link.Parameters().fileInfo)
        m_link.Send(EncodeFileInfo({info.size, info.modified, bare}));
    FillWindow();
}

void BPlusTerminal::FillWindow()
{
    if (m_state == State::Sending && SendFileBlocks())
        m_state = State::Closing;
}

} // namespace ulvport::bplus

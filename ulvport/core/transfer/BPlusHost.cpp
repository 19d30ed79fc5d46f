#include "ulvport/core/transfer/BPlusHost.h"


#include "ulvport/core/transfer/BPlusFileInfo.h"
#include "ulvport/core/transfer/FileNameSafety.h"

namespace ulvport::bplus {

TransportParameters HostOptions::DefaultOffer()
{
    TransportParameters offer;
    offer.windowSend = 3;
    offer.windowReceive = 3;
    offer.blockSize = 8;
    offer.checkMethod = 1;
    offer.quoteMask = {0x14, 0x00, 0xD4, 0x00, 0x00, 0x00, 0x50, 0x00};
    offer.fileInfo = 1;
    return offer;
}

BPlusHost::BPlusHost(FileStore& files, const HostOptions& options, uint64_t nowMs)
    : BPlusSession(files, options.timing, nowMs), m_options(options)
{
    m_link.SendRaw(std::string(1, static_cast<char>(ENQ)));
    m_enquiriesSent = 1;
    m_lastEnquiryAt = nowMs;
    m_progress.fileName = options.name;
}

size_t BPlusHost::Receive(const uint8_t* data, size_t count, uint64_t nowMs)
{
    BPlusSession::Receive(data, count, nowMs);
    return count;  // a host program owns its line to the end
}

void BPlusHost::OnPlusAnswer(int, int plusCount)
{
    if (m_state != State::Enquire)
        return;
    if (plusCount < 2) {
        m_progress.lastError = "the terminal does not speak B+";
        Finish(kTransferProtocolError);
        return;
    }
    m_link.Restart();
    m_link.SendParameters("+" + m_options.offer.Encode());
    m_state = State::Negotiating;
}

void BPlusHost::OnPacket(const std::string& packet)
{
    if (packet[0] == 'F') {
        m_link.Acknowledge();
        m_progress.lastError = "the terminal ended the transfer: " + packet.substr(1, 80);
        Finish(kTransferRemoteCancelled);
        return;
    }
    if (m_state == State::Negotiating && packet[0] == '+') {
        SessionParameters agreed = Negotiate(m_options.offer, TransportParameters::Decode(packet.substr(1)));
        m_link.Acknowledge();
        m_link.Apply(agreed);
        StartTransfer();
        return;
    }
    if (m_state == State::Receiving || m_state == State::Lingering) {
        OnUploadPacket(packet);
        return;
    }
    Abort("NUnexpected packet", kTransferProtocolError);
}

void BPlusHost::StartTransfer()
{
    if (m_options.role == HostOptions::Role::Upload) {
        if (!m_files.BeginWrite(BareFileName(m_options.name), false)) {
            Abort("CCannot create file", kTransferFileError);
            return;
        }
        m_writing = true;
        m_link.Send("TUB" + m_options.name);
        m_state = State::Receiving;
        return;
    }
    if (!m_files.BeginRead(m_options.path, m_info)) {
        Abort("MFile not found", kTransferFileError);
        return;
    }
    m_reading = true;
    m_progress.fileSize = m_info.size;
    m_link.Send("TDB" + m_options.name);
    m_state = State::Offering;
}

void BPlusHost::OnAllAcknowledged()
{
    if (m_state == State::Offering) {
        m_state = State::Sending;
        if (m_link.Parameters().fileInfo)
            m_link.Send(EncodeFileInfo({m_info.size, m_info.modified, m_options.name}));
        FillWindow();
    } else if (m_state == State::Sending) {
        FillWindow();
    } else if (m_state == State::Closing) {
        m_progress.filesDone = 1;
        Finish(kTransferSuccess);
    }
}

void BPlusHost::FillWindow()
{
    if (m_state == State::Sending && SendFileBlocks()) {
        m_state = State::Closing;
        m_closingSince = m_now;
    }
}

void BPlusHost::OnUploadPacket(const std::string& packet)
{
    if (m_state == State::Lingering) {
        m_link.Acknowledge();
        return;
    }
    if (packet[0] == 'N') {
        size_t count = packet.size() - 1;
        if (count > 0 && !m_files.Write(reinterpret_cast<const uint8_t*>(packet.data()) + 1, count)) {
            Abort("EWrite failure", kTransferFileError);
            return;
        }
        CountBytes(count);
        m_link.Acknowledge();
    } else if (packet.compare(0, 2, "TI") == 0) {
        if (std::optional<FileInfo> info = DecodeFileInfo(packet))
            m_progress.fileSize = info->length;
        m_link.Acknowledge();
    } else if (packet.compare(0, 2, "TC") == 0) {
        m_link.Acknowledge();
        m_writing = false;
        m_lingerStatus = m_files.EndWrite(true) ? kTransferSuccess : kTransferFileError;
        m_progress.filesDone = 1;
        m_state = State::Lingering;
    } else {
        Abort("NUnexpected packet", kTransferProtocolError);
    }
}

void BPlusHost::Continue()
{
    if (m_state == State::Enquire && m_now >= m_lastEnquiryAt + m_options.enquiryIntervalMs) {
        if (m_enquiriesSent >= m_options.enquiries) {
            m_progress.lastError = "no B+ terminal answered";
            Finish(kTransferTimeout);
            return;
        }
        m_link.SendRaw(std::string(1, static_cast<char>(ENQ)));
        ++m_enquiriesSent;
        m_lastEnquiryAt = m_now;
    }
    if (m_state == State::Sending)
        FillWindow();
    // The terminal leaves once it has acknowledged "TC"; when that
    // acknowledgement is lost the data were all acknowledged before it.
    if (m_state == State::Closing && m_now >= m_closingSince + 2 * m_options.timing.replyTimeoutMs) {
        m_progress.filesDone = 1;
        Finish(kTransferSuccess);
    }
    if (m_state == State::Lingering && m_link.SilentFor() >= m_options.lingerMs)
        Finish(m_lingerStatus);
}

} // namespace ulvport::bplus

#pragma once
// The host's side of a CompuServe B+ session, as a host program drives it:
// ENQ until the terminal answers, the transport parameter exchange, then a
// download (we send a file with "TD") or an upload (we ask the terminal for a
// file with "TU" and receive it). The terminal program never needs this; a
// stand-in host for tests, benchmarks and the host tools does.

#include "ulvport/core/transfer/BPlusSession.h"

namespace ulvport::bplus {

struct HostOptions {
    enum class Role { Download, Upload };
    Role role = Role::Download;
    // Download: the file to send and the name the terminal is given;
    // upload: the name asked for (and stored under, made bare).
    std::string path;
    std::string name;
    Timing timing;
    int enquiries = 5;
    uint64_t enquiryIntervalMs = 3000;
    // After the last packet, how long to stay and answer a terminal whose
    // acknowledgement got lost.
    uint64_t lingerMs = 1500;
    TransportParameters offer = DefaultOffer();
    static TransportParameters DefaultOffer();
};

class BPlusHost : public BPlusSession {
public:
    BPlusHost(FileStore& files, const HostOptions& options, uint64_t nowMs);

    size_t Receive(const uint8_t* data, size_t count, uint64_t nowMs) override;

protected:
    void OnPacket(const std::string& packet) override;
    void OnAllAcknowledged() override;
    void OnPlusAnswer(int seq, int plusCount) override;
    void Continue() override;

private:
    enum class State { Enquire, Negotiating, Offering, Sending, Closing, Receiving, Lingering };
    void StartTransfer();
    void FillWindow();
    void OnUploadPacket(const std::string& packet);

    HostOptions m_options;
    State m_state = State::Enquire;
    int m_enquiriesSent = 0;
    uint64_t m_lastEnquiryAt = 0;
    uint64_t m_closingSince = 0;
    SourceFileInfo m_info;
    int m_lingerStatus = kTransferSuccess;
};

} // namespace ulvport::bplus

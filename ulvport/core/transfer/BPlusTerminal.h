#pragma once
// The terminal's side of a CompuServe B+ session: it waits for the host's
// ENQ, answers that it speaks B+, agrees the transport parameters the host
// offers, then does what the host's transfer packet asks: receive a file
// ("TD") on a download, send one ("TU") on an upload. The host names the file
// either way; a name for us to store is reduced to a bare name and passes the
// receive policy, a name to send is looked up as a bare name in the file
// store's directory, so the host reaches no other file.

#include "ulvport/core/transfer/BPlusSession.h"
#include "ulvport/core/transfer/ReceivePolicy.h"

namespace ulvport::bplus {

struct TerminalOptions {
    enum class Role { Download, Upload };
    Role role = Role::Download;
    // Download: the name to store under instead of the host's (empty: the host's).
    std::string fileName;
    ReceivePolicy policy;
    Timing timing;
    // How long to wait for the host's ENQ.
    uint64_t startTimeoutMs = 60000;
    // What we offer; the host's offer may lower each.
    TransportParameters offer = DefaultOffer();
    static TransportParameters DefaultOffer();
};

class BPlusTerminal : public BPlusSession {
public:
    BPlusTerminal(FileStore& files, const TerminalOptions& options, uint64_t nowMs);

    // The names the downloaded file was stored under (one at most).
    std::vector<std::string> StoredNames() const override { return m_storedNames; }

protected:
    size_t BeforeLink(const uint8_t* data, size_t count) override;
    bool LinkStarted() const override { return m_state != State::WaitEnquiry; }
    void OnPacket(const std::string& packet) override;
    void OnAllAcknowledged() override;
    void Continue() override;

private:
    enum class State { WaitEnquiry, Ready, Negotiating, Receiving, Sending, Closing };
    void OnParameters(const std::string& packet);
    void OnTransfer(const std::string& packet);
    void BeginDownload(const std::string& hostName);
    void BeginUpload(const std::string& hostName);
    void OnReceivingT(const std::string& packet);
    void OnData(const std::string& packet);
    void OnClose();
    void FillWindow();

    TerminalOptions m_options;
    State m_state = State::WaitEnquiry;
    uint64_t m_startedAt;
    SessionParameters m_agreed;
    int64_t m_received = 0;  // bytes of the file downloaded so far
    int64_t m_announcedLength = -1;
    std::vector<std::string> m_storedNames;
};

} // namespace ulvport::bplus

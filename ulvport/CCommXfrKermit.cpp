// Kermit on the comm object: a receive or a send with the line's rate and
// width, files in the policy's directory (receiving) or read from the path.
#include <filesystem>

#include "ulvport/CCommXfr.h"
#include "ulvport/core/transfer/DiskFileStore.h"
#include "ulvport/core/transfer/KermitReceiver.h"
#include "ulvport/core/transfer/KermitSender.h"

using namespace ulvport;

int CCommXfr::StartKermit(bool receive, const std::string& name, const ReceivePolicy& policy)
{
    if (!CanStart())
        return 0;
    kermit::SessionOptions session;
    session.timing.lineBytesPerSecond = LineBytesPerSecond();
    // Seven data bits, or eight with parity on a 7-bit path: the 8th bit
    // does not cross.
    session.sevenBitLine = CurrentLineSettings().dataBits < 8;
    session.flowControlLine = GetHandshaking() == static_cast<int>(Handshake::XonXoff) ||
                              GetHandshaking() == static_cast<int>(Handshake::Both);
    if (receive) {
        std::error_code error;
        std::string directory = policy.directory;
        if (directory.empty())
            directory = std::filesystem::current_path(error).string();
        kermit::ReceiverOptions options;
        options.firstFileName = name;
        options.policy = policy;
        options.session = session;
        m_store = std::make_unique<DiskFileStore>(directory);
        m_receivedNames.clear();
        return Begin(std::make_unique<kermit::KermitReceiver>(*m_store, options, Now()), "Receiving");
    }
    kermit::SenderOptions options;
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(name, error);
    options.paths = {error ? name : absolute.string()};
    options.session = session;
    m_store = std::make_unique<DiskFileStore>();
    return Begin(std::make_unique<kermit::KermitSender>(*m_store, options, Now()), "Sending");
}

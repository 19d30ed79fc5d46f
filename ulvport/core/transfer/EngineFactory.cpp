#include "ulvport/core/transfer/EngineFactory.h"

#include "ulvport/core/transfer/BPlusTerminal.h"
#include "ulvport/core/transfer/KermitReceiver.h"
#include "ulvport/core/transfer/KermitSender.h"
#include "ulvport/core/transfer/XmodemReceiver.h"
#include "ulvport/core/transfer/XmodemSender.h"
#include "ulvport/core/transfer/ZmodemReceiver.h"
#include "ulvport/core/transfer/ZmodemSender.h"

namespace ulvport {
namespace {

std::unique_ptr<TransferEngine> XmodemReceiverFor(xmodem::Variant variant, const ReceiveRequest& request,
                                                  FileStore& files, uint64_t nowMs)
{
    xmodem::ReceiverOptions options;
    options.variant = variant;
    options.firstFileName = request.name;
    options.policy = request.policy;
    options.timing.lineBytesPerSecond = request.lineBytesPerSecond;
    return std::make_unique<xmodem::XmodemReceiver>(files, options, nowMs);
}

std::unique_ptr<TransferEngine> XmodemSenderFor(xmodem::Variant variant, const SendRequest& request,
                                                FileStore& files, uint64_t nowMs)
{
    xmodem::SenderOptions options;
    options.variant = variant;
    options.paths = {request.path};
    options.timing.lineBytesPerSecond = request.lineBytesPerSecond;
    return std::make_unique<xmodem::XmodemSender>(files, options, nowMs);
}

std::unique_ptr<TransferEngine> ZmodemReceiverFor(const ReceiveRequest& request, FileStore& files, uint64_t nowMs)
{
    zmodem::ReceiverOptions options;
    options.firstFileName = request.name;
    options.policy = request.policy;
    options.zdleAlreadySeen = request.zdleAlreadySeen;
    options.timing.lineBytesPerSecond = request.lineBytesPerSecond;
    return std::make_unique<zmodem::ZmodemReceiver>(files, options, nowMs);
}

std::unique_ptr<TransferEngine> ZmodemSenderFor(const SendRequest& request, FileStore& files, uint64_t nowMs)
{
    zmodem::SenderOptions options;
    options.paths = {request.path};
    options.timing.lineBytesPerSecond = request.lineBytesPerSecond;
    return std::make_unique<zmodem::ZmodemSender>(files, options, nowMs);
}

template <typename Request>
kermit::SessionOptions KermitSessionFor(const Request& request)
{
    kermit::SessionOptions session;
    session.timing.lineBytesPerSecond = request.lineBytesPerSecond;
    session.sevenBitLine = request.sevenBitLine;
    session.flowControlLine = request.flowControlLine;
    return session;
}

std::unique_ptr<TransferEngine> KermitReceiverFor(const ReceiveRequest& request, FileStore& files, uint64_t nowMs)
{
    kermit::ReceiverOptions options;
    options.firstFileName = request.name;
    options.policy = request.policy;
    options.session = KermitSessionFor(request);
    return std::make_unique<kermit::KermitReceiver>(files, options, nowMs);
}

std::unique_ptr<TransferEngine> KermitSenderFor(const SendRequest& request, FileStore& files, uint64_t nowMs)
{
    kermit::SenderOptions options;
    options.paths = {request.path};
    options.session = KermitSessionFor(request);
    return std::make_unique<kermit::KermitSender>(files, options, nowMs);
}

// B+ downloads and uploads alike are driven by the host; an upload sends the
// file the host names, from the file store's directory.
std::unique_ptr<TransferEngine> BPlusTerminalFor(bplus::TerminalOptions::Role role, const std::string& name,
                                                 const ReceivePolicy& policy, uint32_t lineBytesPerSecond,
                                                 FileStore& files, uint64_t nowMs)
{
    bplus::TerminalOptions options;
    options.role = role;
    options.fileName = name;
    options.policy = policy;
    options.timing.lineBytesPerSecond = lineBytesPerSecond;
    return std::make_unique<bplus::BPlusTerminal>(files, options, nowMs);
}

} // namespace

std::unique_ptr<TransferEngine> MakeReceiver(const ReceiveRequest& request, FileStore& files, uint64_t nowMs)
{
    using xmodem::Variant;
    switch (request.protocol) {
    case kProtocolXmodemChecksum: return XmodemReceiverFor(Variant::Checksum, request, files, nowMs);
    case kProtocolXmodemCrc: return XmodemReceiverFor(Variant::Crc, request, files, nowMs);
    case kProtocolXmodem1K: return XmodemReceiverFor(Variant::OneK, request, files, nowMs);
    case kProtocolYmodem: return XmodemReceiverFor(Variant::Ymodem, request, files, nowMs);
    case kProtocolYmodemG: return XmodemReceiverFor(Variant::YmodemG, request, files, nowMs);
    case kProtocolZmodem: return ZmodemReceiverFor(request, files, nowMs);
    case kProtocolKermit: return KermitReceiverFor(request, files, nowMs);
    case kProtocolCompuServeBPlus:
        return BPlusTerminalFor(bplus::TerminalOptions::Role::Download, request.name, request.policy,
                                request.lineBytesPerSecond, files, nowMs);
    default: return nullptr;
    }
}

std::unique_ptr<TransferEngine> MakeSender(const SendRequest& request, FileStore& files, uint64_t nowMs)
{
    using xmodem::Variant;
    switch (request.protocol) {
    case kProtocolXmodemChecksum: return XmodemSenderFor(Variant::Checksum, request, files, nowMs);
    case kProtocolXmodemCrc: return XmodemSenderFor(Variant::Crc, request, files, nowMs);
    case kProtocolXmodem1K: return XmodemSenderFor(Variant::OneK, request, files, nowMs);
    case kProtocolYmodem: return XmodemSenderFor(Variant::Ymodem, request, files, nowMs);
    case kProtocolYmodemG: return XmodemSenderFor(Variant::YmodemG, request, files, nowMs);
    case kProtocolZmodem: return ZmodemSenderFor(request, files, nowMs);
    case kProtocolKermit: return KermitSenderFor(request, files, nowMs);
    case kProtocolCompuServeBPlus:
        return BPlusTerminalFor(bplus::TerminalOptions::Role::Upload, std::string(), ReceivePolicy{},
                                request.lineBytesPerSecond, files, nowMs);
    default: return nullptr;
    }
}

} // namespace ulvport

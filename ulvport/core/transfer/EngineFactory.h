#pragma once
// The one place that knows which engine carries which protocol: the comm
// object asks here for a receiver or a sender and gets none for a protocol
// that is not built in.

#include <memory>
#include <string>

#include "ulvport/core/transfer/FileStore.h"
#include "ulvport/core/transfer/ReceivePolicy.h"
#include "ulvport/core/transfer/TransferEngine.h"

namespace ulvport {

// The protocol numbers of SetProtocol.
enum TransferProtocol {
    kProtocolXmodemChecksum = 0,
    kProtocolXmodemCrc = 1,
    kProtocolXmodem1K = 2,
    kProtocolYmodem = 3,
    kProtocolYmodemG = 4,
    kProtocolZmodem = 5,
    kProtocolKermit = 6,
    kProtocolCompuServeBPlus = 7,
};

struct ReceiveRequest {
    int protocol = kProtocolZmodem;
    // The caller's name for the (first) file; empty: the sender's, made bare.
    std::string name;
    ReceivePolicy policy;
    // ZMODEM: the caller has already read "*" and ZDLE of the sender's first header.
    bool zdleAlreadySeen = false;
    uint32_t lineBytesPerSecond = 0;
    // Kermit: the line keeps only seven bits; XON and XOFF are flow control.
    bool sevenBitLine = false;
    bool flowControlLine = false;
};

struct SendRequest {
    int protocol = kProtocolZmodem;
    // Empty where the host names the file (B+): it is then found in the file
    // store's directory.
    std::string path;
    uint32_t lineBytesPerSecond = 0;
    // Kermit: the line keeps only seven bits; XON and XOFF are flow control.
    bool sevenBitLine = false;
    bool flowControlLine = false;
};

// Null when the protocol has no engine here.
std::unique_ptr<TransferEngine> MakeReceiver(const ReceiveRequest& request, FileStore& files, uint64_t nowMs);
std::unique_ptr<TransferEngine> MakeSender(const SendRequest& request, FileStore& files, uint64_t nowMs);

} // namespace ulvport

#include "ulvport/core/transfer/TransferEngine.h"

namespace ulvport {

const char* TransferStatusText(int status)
{
    switch (status) {
    case kTransferSuccess: return "Transfer complete";
    case kTransferRunning: return "Transfer in progress";
    case kTransferCancelledByUser: return "Transfer cancelled";
    case kTransferCancelledByProgram: return "Transfer stopped";
    case kTransferTimeout: return "Timed out waiting for the other side";
    case kTransferTooManyErrors: return "Too many errors";
    case kTransferRemoteCancelled: return "Cancelled by the other side";
    case kTransferFileError: return "File error";
    case kTransferNotAvailable: return "Protocol not available";
    case kTransferLineLost: return "Line lost";
    case kTransferProtocolError: return "Protocol error";
    case kTransferNothingReceived: return "No file received";
    case kTransferSkippedTooLarge: return "Skipped: larger than allowed";
    default: return "Transfer failed";
    }
}

std::string GroupedDigits(uintmax_t value, char separator)
{
    std::string digits = std::to_string(value);
    for (size_t at = digits.size(); at > 3; at -= 3)
        digits.insert(at - 3, 1, separator);
    return digits;
}

} // namespace ulvport

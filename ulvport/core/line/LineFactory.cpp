#include "ulvport/core/line/LineFactory.h"

#include "ulvport/core/line/ExecLine.h"
#include "ulvport/core/line/SerialLine.h"
#include "ulvport/core/line/TcpLine.h"

namespace ulvport {

std::unique_ptr<ByteLine> OpenLine(const LineAddress& address)
{
    switch (address.kind) {
    case LineAddress::Kind::Tcp:
        return TcpLine::Connect(address.host, address.port);
    case LineAddress::Kind::Exec:
        return ExecLine::Start(address.command);
    case LineAddress::Kind::Device:
        break;
    }
    return SerialLine::Open(address.path);
}

} // namespace ulvport

#include "ulvport/core/line/LineFactory.h"

#include "ulvport/core/line/ExecLine.h"
#include "ulvport/core/line/SerialLine.h"
#include "ulvport/core/line/TcpLine.h"

namespace ulvport {

std::unique_ptr<ByteLine> OpenLine(const LineSpec& spec)
{
    switch (spec.kind) {
    case LineSpec::Kind::Tcp:
        return TcpLine::Connect(spec.host, spec.port);
    case LineSpec::Kind::Exec:
        return ExecLine::Start(spec.command);
    case LineSpec::Kind::Device:
        break;
    }
    return SerialLine::Open(spec.path);
}

} // namespace ulvport

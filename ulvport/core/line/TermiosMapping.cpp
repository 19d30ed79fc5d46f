#include "ulvport/core/line/TermiosMapping.h"

namespace ulvport {

speed_t SpeedConstant(int speed)
{
    switch (NearestStandardSpeed(speed)) {
    case 50: return B50;
    case 75: return B75;
    case 110: return B110;
    case 134: return B134;
    case 150: return B150;
    case 200: return B200;
    case 300: return B300;
    case 600: return B600;
    case 1200: return B1200;
    case 1800: return B1800;
    case 2400: return B2400;
    case 4800: return B4800;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    case 230400: return B230400;
    default: return B9600;
    }
}

void MakeRawTermios(termios& tio)
{
    cfmakeraw(&tio);
    tio.c_cflag |= CREAD | CLOCAL;
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
}

void ApplyFraming(termios& tio, const LineSettings& settings)
{
    cfsetispeed(&tio, SpeedConstant(settings.speed));
    cfsetospeed(&tio, SpeedConstant(settings.speed));
    tio.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB);
    switch (settings.dataBits) {
    case 5: tio.c_cflag |= CS5; break;
    case 6: tio.c_cflag |= CS6; break;
    case 7: tio.c_cflag |= CS7; break;
    default: tio.c_cflag |= CS8; break;
    }
    switch (settings.parity) {
    case 'e': tio.c_cflag |= PARENB; break;
    case 'o': tio.c_cflag |= PARENB | PARODD; break;
    case 'm': tio.c_cflag |= PARENB | CMSPAR | PARODD; break;
    case 's': tio.c_cflag |= PARENB | CMSPAR; break;
    default: break;
    }
    if (settings.stopBits == 2)
        tio.c_cflag |= CSTOPB;
}

void ApplyHandshake(termios& tio, Handshake handshake)
{
    bool software = handshake == Handshake::XonXoff || handshake == Handshake::Both;
    bool hardware = handshake == Handshake::Hardware || handshake == Handshake::Both;
    if (software)
        tio.c_iflag |= IXON | IXOFF;
    else
        tio.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
    if (hardware)
        tio.c_cflag |= CRTSCTS;
    else
        tio.c_cflag &= ~static_cast<tcflag_t>(CRTSCTS);
}

} // namespace ulvport

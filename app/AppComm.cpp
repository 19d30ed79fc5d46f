#include "app/AppComm.h"

// The comm object arrives with the ports room; until then there is no line.
bool CommCarrierDetected()
{
    return false;
}

void CommHangUp()
{
}

void CommTypeKey(char)
{
}

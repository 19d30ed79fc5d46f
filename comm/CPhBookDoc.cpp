#include "comm/CPhBookDoc.h"

CPhBookDoc::~CPhBookDoc()
{
    m_session.phoneBookOpen = false;
}

#include "comm/CPhBookDoc.h"

#include "app/core/AppState.h"

CPhBookDoc::~CPhBookDoc()
{
    TheApp().phoneBookOpen = false;
}

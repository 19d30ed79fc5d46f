#include "document/CPagoraDoc.h"

#include <QIODevice>

#include "app/core/AppState.h"

CPagoraDoc::CPagoraDoc() = default;

CPagoraDoc::~CPagoraDoc()
{
    if (TheApp().currentDocument == this)
        TheApp().currentDocument = nullptr;
}

bool CPagoraDoc::SerializeLoad(QIODevice& in)
{
    source_ = in.readAll();
    return true;
}

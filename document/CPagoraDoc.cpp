#include "document/CPagoraDoc.h"

#include <QIODevice>

#include "app/core/AppState.h"
#include "document/core/HtmlParser.h"

CPagoraDoc::CPagoraDoc() = default;

CPagoraDoc::~CPagoraDoc()
{
    if (TheApp().currentDocument == this)
        TheApp().currentDocument = nullptr;
}

bool CPagoraDoc::SerializeLoad(QIODevice& in)
{
    source_ = in.readAll();
    page_.ClearPage();
    // A failed or partial parse still shows what was built.
    ParsePage(page_, source_.constData(), static_cast<std::size_t>(source_.size()));
    return true;
}

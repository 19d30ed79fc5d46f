#include "framework/FwView.h"

#include <algorithm>

#include "framework/FwChildFrame.h"
#include "framework/FwDocument.h"

FwView::~FwView()
{
    if (m_document) {
        auto& views = m_document->m_views;
        views.erase(std::remove(views.begin(), views.end(), this), views.end());
    }
}

FwChildFrame* FwView::ParentFrame() const
{
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* frame = qobject_cast<FwChildFrame*>(w))
            return frame;
    return nullptr;
}

void FwView::AttachDocument(FwDocument* document)
{
    m_document = document;
    document->m_views.push_back(this);
}

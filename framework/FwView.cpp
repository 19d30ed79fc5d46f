#include "framework/FwView.h"

#include <algorithm>

#include "framework/FwChildFrame.h"
#include "framework/FwDocument.h"

FwView::~FwView()
{
    if (document_) {
        auto& views = document_->views_;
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
    document_ = document;
    document->views_.push_back(this);
}

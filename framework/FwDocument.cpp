#include "framework/FwDocument.h"

#include <QFile>
#include <QFileInfo>
#include <QWidget>

#include "framework/FwApplication.h"
#include "framework/FwChildFrame.h"
#include "framework/FwDocTemplate.h"
#include "framework/FwView.h"

FwDocument::~FwDocument()
{
    for (FwView* view : views_)
        view->document_ = nullptr;
}

void FwDocument::SetTitle(const QString& title)
{
    title_ = title;
    if (FwApplication* app = FwApp())
        app->DocumentTitleChanged(this);
}

void FwDocument::SetPathName(const QString& path)
{
    path_ = path;
    SetTitle(QFileInfo(path).fileName());
}

bool FwDocument::OnOpenDocument(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return SerializeLoad(file);
}

void FwDocument::OnCloseDocument()
{
    // Frames own their views; destroying a frame detaches its view from us.
    std::vector<FwChildFrame*> frames;
    for (FwView* view : views_)
        if (FwChildFrame* frame = view->Frame())
            frames.push_back(frame);
    for (FwChildFrame* frame : frames)
        frame->DestroyNow();
    if (template_)
        template_->RemoveDocument(this);
    if (FwApplication* app = FwApp())
        app->DocumentClosed(this);
    delete this;
}

void FwDocument::UpdateAllViews()
{
    for (FwView* view : views_)
        view->update();
}

#include "framework/FwDocTemplate.h"

#include <QFileInfo>
#include <algorithm>

#include "framework/FwApplication.h"
#include "framework/FwChildFrame.h"
#include "framework/FwDocument.h"
#include "framework/FwMdiFrame.h"
#include "framework/FwView.h"

namespace {
QString CanonicalOrAbsolute(const QString& path)
{
    QFileInfo info(path);
    QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}
} // namespace

FwDocTemplate::FwDocTemplate(int resourceId, const QString& templateString, Factories factories)
    : resourceId_(resourceId), fields_(templateString.split('\n')), factories_(std::move(factories))
{
}

FwDocTemplate::~FwDocTemplate() = default;

QString FwDocTemplate::StringField(int index) const
{
    return index < fields_.size() ? fields_[index] : QString();
}

FwDocument* FwDocTemplate::FindOpen(const QString& path) const
{
    const QString wanted = CanonicalOrAbsolute(path);
    for (FwDocument* doc : documents_)
        if (!doc->PathName().isEmpty() && CanonicalOrAbsolute(doc->PathName()) == wanted)
            return doc;
    return nullptr;
}

FwDocument* FwDocTemplate::OpenDocumentFile(const QString& path, bool makeVisible)
{
    FwApplication* app = FwApp();
    FwMdiFrame* main = app ? app->MainFrame() : nullptr;

    if (!path.isEmpty()) {
        if (FwDocument* open = FindOpen(path)) {
            if (FwView* view = open->FirstView(); view && view->ParentFrame() && main)
                main->ActivateChild(view->ParentFrame());
            return open;
        }
    }

    FwDocument* doc = factories_.document();
    doc->template_ = this;
    documents_.push_back(doc);

    bool loaded;
    if (path.isEmpty()) {
        doc->SetTitle(StringField(1) + QString::number(++untitledCount_));
        loaded = doc->OnNewDocument();
    } else {
        loaded = doc->OnOpenDocument(path);
        if (loaded)
            doc->SetPathName(path);
    }
    if (!loaded) {
        RemoveDocument(doc);
        delete doc;
        return nullptr;
    }

    FwChildFrame* frame = factories_.frame();
    FwView* view = factories_.view();
    view->AttachDocument(doc);
    frame->SetView(view);
    frame->setWindowTitle(doc->Title());
    if (main)
        main->AddChild(frame, makeVisible);
    OnFrameOpened(frame);
    view->OnInitialUpdate();
    if (main && makeVisible)
        main->ActivateChild(frame);
    return doc;
}

void FwDocTemplate::CloseAllDocuments()
{
    // Closing removes the document from the list; take a copy, last opened first.
    std::vector<FwDocument*> open = documents_;
    for (auto it = open.rbegin(); it != open.rend(); ++it)
        (*it)->OnCloseDocument();
}

void FwDocTemplate::RemoveDocument(FwDocument* document)
{
    documents_.erase(std::remove(documents_.begin(), documents_.end(), document), documents_.end());
}

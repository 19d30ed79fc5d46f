/*
 * Creates documents with their frame and view from the factories, and keeps the list of open ones.
 * OpenDocumentFile reuses a document already open on the same file; otherwise it loads a new one
 * and builds the window around it only after the load succeeds. The list holds plain pointers, so
 * a document has to leave it through RemoveDocument before it is deleted.
 */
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
    // The canonical path resolves links, so two names of one file compare equal. It is empty for a
    // file that does not exist, hence the absolute path instead.
    QFileInfo info(path);
    QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}
} // namespace

FwDocTemplate::FwDocTemplate(int resourceId, const QString& templateString, Factories factories)
    : m_resourceId(resourceId), m_fields(templateString.split('\n')), m_factories(std::move(factories))
{
}

FwDocTemplate::~FwDocTemplate() = default;

QString FwDocTemplate::StringField(int index) const
{
    return index < m_fields.size() ? m_fields[index] : QString();
}

FwDocument* FwDocTemplate::FindOpen(const QString& path) const
{
    const QString wanted = CanonicalOrAbsolute(path);
    for (FwDocument* doc : m_documents)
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

    FwDocument* doc = m_factories.document();
    doc->m_template = this;
    // Listed before loading, so a failed load has to take the document out again before deleting
    // it.
    m_documents.push_back(doc);

    bool loaded;
    if (path.isEmpty()) {
        // With "Page" as field 1, new documents are titled "Page1", "Page2" and so on; the number
        // is used up even if OnNewDocument fails.
        doc->SetTitle(StringField(1) + QString::number(++m_untitledCount));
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

    FwChildFrame* frame = m_factories.frame();
    FwView* view = m_factories.view();
    // The view gets its document before it enters the frame, and OnInitialUpdate waits until the
    // frame has been added to the main frame.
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
    std::vector<FwDocument*> open = m_documents;
    for (auto it = open.rbegin(); it != open.rend(); ++it)
        (*it)->OnCloseDocument();
}

void FwDocTemplate::RemoveDocument(FwDocument* document)
{
    // Keeps the opening order of the others, which CloseAllDocuments relies on; a document not in
    // the list changes nothing.
    m_documents.erase(std::remove(m_documents.begin(), m_documents.end(), document), m_documents.end());
}

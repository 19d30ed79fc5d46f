#pragma once
// A document template creates a document, its child frame and its view, keeps
// its open documents in order, and opens a path that is already open by
// returning the open document.

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class FwDocument;
class FwChildFrame;
class FwView;

class FwDocTemplate {
public:
    struct Factories {
        std::function<FwDocument*()> document;
        std::function<FwChildFrame*()> frame;
        std::function<FwView*()> view;
    };

    // `templateString` holds the "\n"-separated fields of the template's resource
    // string: window title, document name, file-new name, filter name, filter
    // extension, file type id, file type name.
    FwDocTemplate(int resourceId, const QString& templateString, Factories factories);
    virtual ~FwDocTemplate();

    int ResourceId() const { return m_resourceId; }
    // Field `index` of the template string (0 window title, 1 document name, ...).
    QString StringField(int index) const;

    // Opens `path` (or a new untitled document when empty) in a new frame. A path
    // that is already open returns that document, its frame activated.
    FwDocument* OpenDocumentFile(const QString& path, bool makeVisible = true);

    // Whether all documents may close: templates answer without asking.
    virtual bool SaveAllModified() { return true; }
    void CloseAllDocuments();

    const std::vector<FwDocument*>& Documents() const { return m_documents; }

protected:
    // Called after a frame for a newly opened document is in the MDI area.
    virtual void OnFrameOpened(FwChildFrame* frame) {}

private:
    friend class FwDocument;
    void RemoveDocument(FwDocument* document);
    FwDocument* FindOpen(const QString& path) const;

    int m_resourceId;
    QStringList m_fields;
    Factories m_factories;
    std::vector<FwDocument*> m_documents;
    int m_untitledCount = 0;
};

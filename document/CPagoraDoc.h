#pragma once
// The page document: the file of the page on display and its page model.
// Opening it looks the file up in the page history, parses it, loads the
// images already on disk and records the page; its two save commands write
// the page as HTML (with local copies of its images) or as plain text.

#include <QByteArray>
#include <QString>
#include <string>

#include "document/DocumentContext.h"
#include "document/core/PageModel.h"
#include "document/core/save/SaveProcedure.h"
#include "framework/FwDocument.h"

class FormControlState;

// What the page document asks of the view that shows it.
class PageDocumentView {
public:
    virtual ~PageDocumentView() = default;
    // Runs one of the view's internal commands now (32802) or from the event loop (32801).
    virtual void SendViewCommand(int id) = 0;
    virtual void PostViewCommand(int id) = 0;
    // A full re-layout, painted at once.
    virtual void RelayoutAndRepaintNow() = 0;
    // The page's form controls as the plain-text save reads them.
    virtual const FormControlState& FormControls() const = 0;
};

class CPagoraDoc : public FwDocument {
public:
    explicit CPagoraDoc(const DocumentContext& context);
    ~CPagoraDoc() override;

    bool OnOpenDocument(const QString& path) override;
    bool SerializeLoad(QIODevice& in) override;
    // What runs after the parse once a view shows the document: the form
    // controls, then (with in-line images on) a painted re-layout and the
    // fetch of the missing images.
    void AfterParse();

    bool SaveAsHtml();
    bool SaveAsAscii();
    // The save procedure: the dialog (when `path` is empty), the refusal of
    // the document's own file, the write. The document's own path stays.
    bool DoSave(const QString& path, bool replaceFlag);

    const QByteArray& Source() const { return m_source; }
    PageModel& Page() { return m_page; }
    const PageModel& Page() const { return m_page; }

    PageDocumentView* m_view = nullptr;

private:
    bool Store(const std::string& target);
    void LoadImagesOnDisk();
    void CheckCacheDirectory() const;

    DocumentContext m_context;
    // The mode of the last save; the write reads it.
    SaveMode m_saveMode = SaveMode::Html;
    QByteArray m_source;
    PageModel m_page;
};

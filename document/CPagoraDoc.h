#pragma once
// The page document: the file of the page on display and its page model.
// Opening it looks the file up in the page history, parses it, loads the
// images already on disk and records the page; its two save commands write
// the page as HTML (with local copies of its images) or as plain text.

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>
#include <string>

#include "document/core/PageModel.h"
#include "document/core/save/AddressServices.h"
#include "document/core/save/DiskImages.h"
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

// Services the page window installs: address and cache look-ups, the bitmap
// loader for images already on disk, and the save dialog (tests answer it).
struct PageDocumentServices {
    AddressServices addresses;
    std::function<void(const DiskImage& image)> loadImage;
    // The name chosen in the save dialog, starting from `proposal`; none on cancel.
    std::function<std::optional<QString>(const QString& proposal)> chooseSaveName;
};

class CPagoraDoc : public FwDocument {
public:
    CPagoraDoc();
    ~CPagoraDoc() override;

    static PageDocumentServices& Services();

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

    const QByteArray& Source() const { return source_; }
    PageModel& Page() { return page_; }
    const PageModel& Page() const { return page_; }

    PageDocumentView* m_view = nullptr;

    // Application-wide: the mode of the save under way and the path it writes.
    static SaveMode saveMode;
    static std::string saveTargetPath;

private:
    bool Store(const std::string& target);
    void LoadImagesOnDisk();
    static void ReturnToCacheDirectory();

    QByteArray source_;
    PageModel page_;
};

#pragma once
// The document base: a path, a title, the views that show it, loading through a
// serialise step, and closing (which takes its frames and views with it).

#include <QString>
#include <vector>

#include "framework/CommandTarget.h"

class QIODevice;
class FwDocTemplate;
class FwView;

class FwDocument : public CommandTarget {
public:
    FwDocument() = default;
    ~FwDocument() override;
    FwDocument(const FwDocument&) = delete;
    FwDocument& operator=(const FwDocument&) = delete;

    const QString& PathName() const { return path_; }
    const QString& Title() const { return title_; }
    void SetTitle(const QString& title);
    // Sets the path and, from its file name, the title.
    void SetPathName(const QString& path);

    FwDocTemplate* Template() const { return template_; }
    const std::vector<FwView*>& Views() const { return views_; }
    FwView* FirstView() const { return views_.empty() ? nullptr : views_.front(); }

    // A new, untitled document.
    virtual bool OnNewDocument() { return true; }
    // Opens the file and reads it through SerializeLoad.
    virtual bool OnOpenDocument(const QString& path);
    // Reads the document from an open file.
    virtual bool SerializeLoad(QIODevice& in) { return true; }
    // The framework's pre-close step before the main frame closes.
    virtual void PreCloseFrame() {}
    // Closes the document: its frames and views are destroyed, then the document.
    virtual void OnCloseDocument();

    // Repaints every view.
    void UpdateAllViews();

private:
    friend class FwDocTemplate;
    friend class FwView;
    QString path_;
    QString title_;
    FwDocTemplate* template_ = nullptr;
    std::vector<FwView*> views_;
};

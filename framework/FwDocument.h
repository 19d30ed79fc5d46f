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

    const QString& PathName() const { return m_path; }
    const QString& Title() const { return m_title; }
    void SetTitle(const QString& title);
    // Sets the path and, from its file name, the title.
    void SetPathName(const QString& path);

    FwDocTemplate* Template() const { return m_template; }
    const std::vector<FwView*>& Views() const { return m_views; }
    FwView* FirstView() const { return m_views.empty() ? nullptr : m_views.front(); }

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
    QString m_path;
    QString m_title;
    FwDocTemplate* m_template = nullptr;
    std::vector<FwView*> m_views;
};

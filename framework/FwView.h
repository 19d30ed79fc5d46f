#pragma once
// The view base: a widget that shows one document inside a child frame.

#include <QWidget>

#include "framework/CommandTarget.h"

class FwDocument;
class FwChildFrame;

class FwView : public QWidget, public CommandTarget {
    Q_OBJECT
public:
    explicit FwView(QWidget* parent = nullptr) : QWidget(parent) {}
    ~FwView() override;

    FwDocument* Document() const { return m_document; }
    FwChildFrame* ParentFrame() const;

    // Called once the document is loaded and the frame exists.
    virtual void OnInitialUpdate() {}
    // Called when the view's frame becomes (or stops being) the active child.
    virtual void OnActivateView(bool activate) {}
    // Asked before the user closes the frame; false keeps it open.
    virtual bool CanCloseFrame() { return true; }

private:
    friend class FwDocument;
    friend class FwDocTemplate;
    void AttachDocument(FwDocument* document);
    FwDocument* m_document = nullptr;
};

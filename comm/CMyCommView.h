#pragma once
// The terminal view: hosts the comm object's window for the whole run,
// brings the line up on first display and carries the Terminal menu's
// commands and accelerators.

#include <QPointer>

#include "comm/CommContext.h"
#include "comm/terminal/TerminalDownloads.h"
#include "framework/FwView.h"

class CCommDoc;
class QVBoxLayout;

class CMyCommView : public FwView {
    Q_OBJECT
public:
    explicit CMyCommView(const CommContext& context, QWidget* parent = nullptr);
    // Hands the comm window back out: it outlives every view.
    ~CMyCommView() override;

    CCommDoc* GetDocument() const;

    void OnInitialUpdate() override;
    void OnActivateView(bool activate) override;
    bool CanCloseFrame() override;

    // Gives the comm window the document's font, redrawn at once.
    void ApplyTerminalFont();
    // The comm window takes the keyboard.
    void FocusCommWindow();
    TerminalDownloads& Downloads() { return m_downloads; }

protected:
    void focusInEvent(QFocusEvent* event) override;

private:
    void HostCommWindow();
    // The far end went away or the call ended: one line on the terminal, the
    // status bar, and `connected` cleared.
    void NoteLineEnded(const char* what);
    void AddAccelerators();

    CommContext m_context;
    TerminalDownloads m_downloads{m_context};
    // Null once the application has let the comm object go.
    QPointer<QWidget> m_commAlive;
    QVBoxLayout* m_layout = nullptr;
};

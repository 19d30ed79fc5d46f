#pragma once
// The page view: paints the page model through the layout engine onto its
// canvas, scrolls it with its two bars (0..100, a percentage of the range)
// and the keyboard, owns the page's form child controls, routes the page
// window's commands, and takes part in printing and print preview.
//
// The files of the page window's display side:
//   CPagoraView          the view: creation, sizing, painting, scrolling, keys
//   view/ScrollSteps     scrolling arithmetic: steps, targets, bar positions
//   view/ViewCommands    the commands routed through the view
//   view/PrintJob        the view's part of a print job (page table, fonts, rectangle)
//   view/PagePrinting    Print, Print Preview and Print Setup on QPrinter
//   view/DiskImageLoader bitmaps for the images already on disk
//   forms/FormControls   the form child controls (command 32802)
//   forms/CFilterEdit    the filtered edit control
//   view/PageSelection   selecting with the mouse, Copy, Select All, Find (CPagoraView's)
//   view/FindBar         the find bar

#include <QPointer>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "display/DisplayContext.h"
#include "display/core/PageFind.h"
#include "display/core/PageLayout.h"
#include "display/core/TextSelection.h"
#include "display/forms/FormControls.h"
#include "display/view/ScrollSteps.h"
#include "document/CPagoraDoc.h"
#include "framework/FwView.h"

class QPoint;
class QScrollBar;
class PageCanvas;
class FindBar;

class CPagoraView : public FwView, public PageDocumentView {
    Q_OBJECT
public:
    explicit CPagoraView(const DisplayContext& context, QWidget* parent = nullptr);
    ~CPagoraView() override;

    CPagoraDoc* PageDocument() const;

    void OnInitialUpdate() override;
    void OnActivateView(bool activate) override;
    bool CanCloseFrame() override;

    // WM_VSCROLL / WM_HSCROLL with request `code` and thumb position `thumb`.
    void OnVScroll(int code, int thumb = 0);
    // Moves the page to vertical position `target` (0 .. range) as scroll request `code` would.
    void ScrollVerticallyTo(std::int32_t target, int code);
    void OnHScroll(int code, int thumb = 0);
    // WM_KEYDOWN with its repeat count.
    void OnKeyDown(int key, int repeatCount);
    // The mouse wheel, in eighths of a degree (120 a notch; positive is up).
    void OnWheel(int angleDelta);

    PageLayout& Layout() { return m_layout; }
    PageFormControls& Forms() { return *m_forms; }
    QWidget* Canvas() const;
    QScrollBar* VerticalBar() const { return m_vBar; }
    QScrollBar* HorizontalBar() const { return m_hBar; }
    const ScrollSteps& Steps() const { return m_steps; }
    const PendingThumb& Pending() const { return m_pending; }

    // PageDocumentView
    void SendViewCommand(int id) override;
    void PostViewCommand(int id) override;
    void RelayoutAndRepaintNow() override;
    const FormControlState& FormControls() const override { return *m_forms; }

    const DisplayContext& Context() const { return m_context; }

    // Page text selection and find (view/PageSelection.cpp).
    const TextSelection& Selection() const { return m_selection; }
    // The selected text as Save as ASCII writes it, for the clipboard.
    QString SelectedText();
    void CopySelection();
    void SelectAllText();
    void OpenFindBar();
    // Finds the find bar's text again; false (and "not found" shown) when the page lacks it.
    bool FindAgain(FindDirection direction);
    FindBar* Finder() const { return m_findBar; }

    // Canvas side (called by the canvas widget).
    void PaintCanvas(const QRect& update);
    void OnSize(int width, int height);

signals:
    // A push button, check box or radio button of the page was clicked.
    void formButtonClicked(int controlId);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    friend class PageCanvas;
    void OnBarAction(QScrollBar* bar, bool vertical, int action);
    void ScrollContent(int dy, int code);
    void ShiftBoxes(std::int32_t dx, std::int32_t dy);
    void ShowBarPosition(QScrollBar* bar, int position);
    void RegisterSelectionCommands();
    void OnLeftPress(const QPoint& point);
    void OnLeftDrag(const QPoint& point);
    void OnLeftRelease();
    void OnLeftDoubleClick(const QPoint& point);
    TextPoint TextPointAt(const QPoint& point, PlacedText::Snap snap = PlacedText::Snap::Nearest);
    void PaintSelection(DrawDevice& device, const QRect& update);
    void ScrollIntoView(const TextRange& range);

    DisplayContext m_context;
    PageLayout m_layout;
    PageCanvas* m_canvas = nullptr;
    QScrollBar* m_vBar = nullptr;
    QScrollBar* m_hBar = nullptr;
    std::unique_ptr<PageFormControls> m_forms;
    ScrollSteps m_steps;
    PendingThumb m_pending;
    int m_wheelRemainder = 0;
    TextSelection m_selection;
    bool m_selecting = false;  // the left button is down and the selection follows the mouse
    FindBar* m_findBar = nullptr;
    bool m_findFresh = true;  // the find text changed since the last search
};

/*
 * Shows a page in a scrolling window made of a canvas, two scroll bars and an optional find bar.
 * Keys, wheel and bars end in OnVScroll or OnHScroll, which get a target position, store it in the
 * layout, shift the element boxes and then move the canvas's pixels. Layout, painting and
 * scrolling share m_layout; setting its m_relayoutPending asks the next draw for a full layout.
 * While m_printing is set, the layout serves a print job, and resizes and measured heights must
 * not pass between it and the window.
 */
#include "display/CPagoraView.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>
#include <cstdlib>

#include "display/ScreenDevice.h"
#include "display/view/FindBar.h"
#include "display/view/ViewCommandIds.h"
#include "display/view/PageShortcuts.h"
#include "display/view/ViewCommands.h"
#include "framework/FwApplication.h"
#include "framework/MessageBox.h"
#include "resources/CommandIds.h"

// The client area of the view: the page is painted here and the form
// controls are its children, so scrolling the canvas moves them too.
class PageCanvas : public QWidget {
public:
    explicit PageCanvas(CPagoraView& view) : QWidget(&view), m_view(view)
    {
        setObjectName("pageCanvas");
        setAutoFillBackground(true);
        QPalette pal = palette();
        pal.setColor(QPalette::Window, QColor(192, 192, 192));
        setPalette(pal);
        setFocusPolicy(Qt::StrongFocus);
        // Without tracking, Qt sends move events only while a button is held, and the mouseMove
        // hook would miss plain pointer movement.
        setMouseTracking(true);
    }

protected:
    void paintEvent(QPaintEvent* event) override { m_view.PaintCanvas(event->rect()); }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        // A move event names no single button, so the held buttons are tested here, while press
        // and release test the one that changed.
        if (event->buttons() & Qt::LeftButton)
            m_view.OnLeftDrag(event->position().toPoint());
        if (const auto& hook = m_view.Context().hooks.mouseMove)
            hook(m_view, event->position().toPoint());
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        const PageViewHooks& hooks = m_view.Context().hooks;
        const QPoint point = event->position().toPoint();
        if (event->button() == Qt::LeftButton)
            m_view.OnLeftPress(point);
        else if (event->button() == Qt::RightButton && hooks.rightButtonDown)
            hooks.rightButtonDown(m_view, point);
    }
    void contextMenuEvent(QContextMenuEvent* event) override
    {
        if (const auto& hook = m_view.Context().hooks.contextMenu)
            hook(m_view, event->pos());
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton)
            m_view.OnLeftRelease();
    }
    void mouseDoubleClickEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton)
            m_view.OnLeftDoubleClick(event->position().toPoint());
    }
    // The page is laid out to the canvas's size, which leaves out the scroll bars and the find
    // bar.
    void resizeEvent(QResizeEvent*) override { m_view.OnSize(width(), height()); }
    // The canvas is the view's focus proxy, so keys arrive here and have to be handed on.
    void keyPressEvent(QKeyEvent* event) override { m_view.keyPressEvent(event); }
    void wheelEvent(QWheelEvent* event) override { m_view.OnWheel(event->angleDelta().y()); }

private:
    CPagoraView& m_view;
};

namespace {

int ScrollCodeOf(int action)
{
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub: return ScrollCode::LineUp;
    case QAbstractSlider::SliderSingleStepAdd: return ScrollCode::LineDown;
    case QAbstractSlider::SliderPageStepSub: return ScrollCode::PageUp;
    case QAbstractSlider::SliderPageStepAdd: return ScrollCode::PageDown;
    case QAbstractSlider::SliderToMinimum: return ScrollCode::Top;
    case QAbstractSlider::SliderToMaximum: return ScrollCode::Bottom;
    case QAbstractSlider::SliderMove: return ScrollCode::ThumbTrack;
    // Actions without a scroll code give -1, which OnBarAction ignores.
    default: return -1;
    }
}

QScrollBar* MakeBar(Qt::Orientation orientation, QWidget* parent)
{
    auto* bar = new QScrollBar(orientation, parent);
    // The range stays fixed whatever the page's length; VerticalBarPosition and
    // HorizontalBarPosition convert scroll positions to it.
    bar->setRange(0, kScrollBarMax);
    bar->setSingleStep(1);
    bar->setPageStep(10);
    // Clicking a bar must not take the keyboard focus from the canvas.
    bar->setFocusPolicy(Qt::NoFocus);
    return bar;
}

} // namespace

CPagoraView::CPagoraView(const DisplayContext& context, QWidget* parent)
    : FwView(parent), m_context(context), m_layout(context.settings.fonts)
{
    setObjectName("myHtmlView");
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(192, 192, 192));
    setPalette(pal);
    setFocusPolicy(Qt::StrongFocus);

    m_canvas = new PageCanvas(*this);
    setFocusProxy(m_canvas);
    m_vBar = MakeBar(Qt::Vertical, this);
    m_hBar = MakeBar(Qt::Horizontal, this);
    connect(m_vBar, &QScrollBar::actionTriggered, this, [this](int action) { OnBarAction(m_vBar, true, action); });
    connect(m_hBar, &QScrollBar::actionTriggered, this, [this](int action) { OnBarAction(m_hBar, false, action); });
    // Letting go of the thumb is not reported by actionTriggered, so the end of a drag needs this
    // separate signal.
    connect(m_vBar, &QScrollBar::sliderReleased, this, [this] { OnVScroll(ScrollCode::EndScroll); });
    connect(m_hBar, &QScrollBar::sliderReleased, this, [this] { OnHScroll(ScrollCode::EndScroll); });

    m_forms = std::make_unique<PageFormControls>(*m_canvas, m_layout);
    m_forms->onButtonClicked = [this](int id) { emit formButtonClicked(id); };

    // OnCreate: the page fonts at the screen's resolution, then a full layout.
    m_layout.CreateFonts(logicalDpiY());
    m_layout.onDocumentHeight = [this](std::int32_t height) {
        // A printer pass measures the printed page, not the window's.
        if (!m_layout.m_printing)
            m_context.history.SetDocumentHeight(height);
    };
    m_layout.m_relayoutPending = 1;
    RegisterViewCommands(*this);
    AddPageShortcuts(*this);
    RegisterSelectionCommands();
    // Called last, so the hook finds the canvas, bars, form controls and commands in place.
    if (m_context.hooks.created)
        m_context.hooks.created(*this);
}

CPagoraView::~CPagoraView()
{
    // OnDestroy: the controls go before the canvas that holds them.
    m_forms.reset();
    // Clears the document's pointer only if it still names this view; one that names another view
    // is left as it is.
    if (CPagoraDoc* doc = PageDocument(); doc && doc->m_view == this)
        doc->m_view = nullptr;
}

QWidget* CPagoraView::Canvas() const { return m_canvas; }

// The cast is unchecked: the attached document must be a CPagoraDoc, or null, which callers test
// for.
CPagoraDoc* CPagoraView::PageDocument() const { return static_cast<CPagoraDoc*>(Document()); }

void CPagoraView::OnInitialUpdate()
{
    CPagoraDoc* doc = PageDocument();
    m_context.currentDocument = doc;
    m_layout.m_relayoutPending = 1;
    if (doc) {
        // Set before AfterParse, so the document can already reach its view while that runs.
        doc->m_view = this;
        doc->AfterParse();
    }
}

void CPagoraView::OnActivateView(bool activate)
{
    if (!activate)
        return;
    m_context.frame.ShowToolbarLayout(FrameServices::ToolbarLayout::PageView);
    m_context.session.terminalActive = false;
}

bool CPagoraView::CanCloseFrame()
{
    FwMessageBox(kPageWindowCloseRefusal);
    return false;
}

void CPagoraView::SendViewCommand(int id) { HandleCommand(id); }

void CPagoraView::PostViewCommand(int id)
{
    // A zero timer runs the command from the event loop, after the current handler has returned.
    // With the view as its context, Qt drops the call if the view is destroyed first.
    QTimer::singleShot(0, this, [this, id] { HandleCommand(id); });
}

void CPagoraView::RelayoutAndRepaintNow()
{
    m_layout.m_relayoutPending = 1;
    // On a visible canvas repaint() paints before it returns, so the new layout is done when the
    // caller goes on; update() would only queue it.
    m_canvas->repaint();
}

void CPagoraView::resizeEvent(QResizeEvent*)
{
    const int barW = m_vBar->sizeHint().width();
    const int barH = m_hBar->sizeHint().height();
    // Kept at zero or more, so a window smaller than its bars gives an empty canvas rather than a
    // negative size.
    const int w = std::max(0, width() - barW);
    // isHidden() tells the find bar's own state; isVisible() would also be false while a parent
    // window is not shown.
    const int findH = m_findBar && !m_findBar->isHidden() ? m_findBar->sizeHint().height() : 0;
    // The find bar lies below the horizontal bar. In a view 600 high, with a scroll bar of 16 and
    // a find bar of 30, the canvas gets 554 rows, the scroll bar starts at 554 and the find bar at
    // 570.
    const int h = std::max(0, height() - barH - findH);
    m_canvas->setGeometry(0, 0, w, h);
    if (findH > 0)
        m_findBar->setGeometry(0, h + barH, w + barW, findH);
    m_vBar->setGeometry(w, 0, barW, h);
    m_hBar->setGeometry(0, h, w, barH);
}

void CPagoraView::OnSize(int width, int height)
{
    // A print job's page does not follow the window.
    if (m_layout.m_printing)
        return;
    // The layout rectangle holds 16-bit values, so width and height have to stay within 32767.
    m_layout.m_layoutRect = {0, 0, static_cast<std::int16_t>(width), static_cast<std::int16_t>(height)};
    // The scroll steps depend on the text size, the resolution and the client size, so they are
    // worked out again at each resize.
    m_steps = StepsForClient(m_layout.NormalPointSize(), m_layout.m_screenDpi, width, height);
    m_layout.m_relayoutPending = 1;
}

void CPagoraView::PaintCanvas(const QRect& update)
{
    CPagoraDoc* doc = PageDocument();
    QPainter painter(m_canvas);
    // Filled before the document is tested, so a view without one shows plain grey.
    painter.fillRect(update, QColor(192, 192, 192));
    if (!doc)
        return;
    ScreenDevice device(painter, *m_canvas, m_forms.get());
    // QRect's right() and bottom() are the last pixel inside, so 1 is added to get outer edges: an
    // update 100 wide from x 0 has right() 99 and is passed as 0 to 100.
    m_layout.m_paintRect = m_layout.ChoosePaintRect(
        PaintRect{update.left(), update.top(), update.right() + 1, update.bottom() + 1});
    DrawHooks hooks;
    // The flag is read when the draw calls the hook, not when the hook is set up here.
    hooks.createPendingControls = [this, doc] {
        if (g_formControlsPending)
            m_forms->CreateFormControls(doc->Page());
    };
    hooks.setTitleToCurrentAddress = [this, doc] {
        const QString address = QString::fromStdString(m_context.session.currentAddress);
        // Compared first, so repeated paints do not set the same title again.
        if (doc->Title() != address)
            doc->SetTitle(address);
    };
    // The draw may lay the page out and change the scroll range. The same position then stands
    // elsewhere on the bar, which is why the two ranges are compared afterwards.
    const std::int32_t rangeBefore = m_layout.m_vScrollRange;
    m_layout.OnDraw(doc->Page(), device, hooks);
    // The rectangle holds for this paint only; later layout work must not be limited by it.
    m_layout.m_paintRect.reset();
    PaintSelection(device, update);
    if (m_layout.m_vScrollRange != rangeBefore && !m_layout.m_printing)
        ShowBarPosition(m_vBar, VerticalBarPosition(m_layout.m_vScrollPos, m_layout.m_vScrollRange));
}

void CPagoraView::ShowBarPosition(QScrollBar* bar, int position)
{
    // Signals are blocked so that a move made by the program is not announced as a change by the
    // user.
    const QSignalBlocker block(bar);
    bar->setSliderPosition(position);
    bar->setValue(position);
}

void CPagoraView::OnBarAction(QScrollBar* bar, bool vertical, int action)
{
    const int code = ScrollCodeOf(action);
    if (code < 0)
        return;
    // Qt has already moved the slider position for this action but not yet the bar's value. That
    // is why it gives the dragged thumb here, and why setting it again below decides where the bar
    // ends up. A dragged thumb is left under the mouse.
    const int thumb = bar->sliderPosition();
    if (vertical)
        OnVScroll(code, thumb);
    else
        OnHScroll(code, thumb);
    // The bar shows where the view went, not where the bar's own step would go.
    if (code != ScrollCode::ThumbTrack)
        bar->setSliderPosition(vertical ? VerticalBarPosition(m_layout.m_vScrollPos, m_layout.m_vScrollRange)
                                        : HorizontalBarPosition(m_layout.m_hScrollPos, m_steps.hMax));
}

void CPagoraView::OnVScroll(int code, int thumb)
{
    const std::optional<std::int32_t> target =
        VerticalTarget(code, thumb, m_layout.m_vScrollPos, m_layout.m_vScrollRange, m_steps, m_pending);
    // Without a target the code moves nothing, and neither the boxes nor the bar are touched.
    if (target)
        ScrollVerticallyTo(*target, code);
}

void CPagoraView::ScrollVerticallyTo(std::int32_t target, int code)
{
    const std::int32_t old = m_layout.m_vScrollPos;
    m_layout.m_vScrollPos = target;
    const int barPos = VerticalBarPosition(m_layout.m_vScrollPos, m_layout.m_vScrollRange);
    // The history keeps the position on the bar, not the raw scroll position.
    m_context.history.SetScrollPosition(barPos);
    ShowBarPosition(m_vBar, barPos);
    // The difference is how far the content moves: from 300 to 340 it is -40, so the content goes
    // up by 40. It is taken in 64 bits because two 32-bit positions can lie further apart than 32
    // bits hold.
    const std::int64_t d = std::int64_t{old} - target;
    // The boxes move with the content before the uncovered strip is painted:
    // that paint lays out the links it draws at their new place already.
    ShiftBoxes(0, static_cast<std::int32_t>(d));
    // Longer jumps move no pixels and have the whole canvas painted again.
    if (std::llabs(d) < 32000) {
        ScrollContent(static_cast<int>(d), code);
    } else {
        m_canvas->update();
    }
}

void CPagoraView::OnHScroll(int code, int thumb)
{
    const std::optional<std::int16_t> target = HorizontalTarget(code, thumb, m_layout.m_hScrollPos, m_steps, m_pending);
    if (!target)
        return;
    // Signed as in the vertical case: going from 0 to 20 gives -20 and moves the content left.
    const int d = m_layout.m_hScrollPos - *target;
    m_layout.m_hScrollPos = *target;
    ShowBarPosition(m_hBar, HorizontalBarPosition(m_layout.m_hScrollPos, m_steps.hMax));
    ShiftBoxes(d, 0);
    // A paint pass replays each element from the x of the last full layout,
    // which the sideways move has made wrong: lay the page out again.
    if (d != 0) {
        m_layout.m_relayoutPending = 1;
        m_canvas->scroll(d, 0);
        m_canvas->repaint();
    }
}

void CPagoraView::ScrollContent(int dy, int code)
{
    const LayoutRect& r = m_layout.m_layoutRect;
    const int width = r.right - r.left;
    QRect strip;
    // Scrolling down uncovers rows at the bottom, scrolling up at the top, and two rows more are
    // painted to overlap what was moved. With the bottom at 554 and dy -40, the strip starts at
    // 512 and is 42 high.
    if (dy < 0)
        strip = QRect(r.left, r.bottom - (-dy) - 2, width, -dy + 2);
    else if (dy > 0)
        strip = QRect(r.left, r.top, width, dy + 2);
    if (dy != 0)
        m_canvas->scroll(0, dy);
    // With dy 0 the strip stays empty and nothing is painted.
    if (strip.isEmpty())
        return;
    // Code 10 repaints with the next paint; everything else at once.
    if (code == ScrollCode::ApplyPending)
        m_canvas->update(strip);
    else
        m_canvas->repaint(strip);
}

void CPagoraView::ShiftBoxes(std::int32_t dx, std::int32_t dy)
{
    if (CPagoraDoc* doc = PageDocument())
        m_layout.ShiftBoxes(doc->Page(), dx, dy);
}

void CPagoraView::OnKeyDown(int key, int repeatCount)
{
    // Qt can fold several repeats of a held key into one event. At least one step is made, and the
    // cap keeps a large count from scrolling on long after the key is let go.
    const int repeats = std::clamp(repeatCount, 1, kKeyRepeatCap);
    const auto times = [repeats](auto step) {
        for (int i = 0; i < repeats; ++i)
            step();
    };
    switch (key) {
    case Qt::Key_PageUp: times([this] { OnVScroll(ScrollCode::PageUp); }); break;
    case Qt::Key_PageDown: times([this] { OnVScroll(ScrollCode::PageDown); }); break;
    case Qt::Key_Up: times([this] { OnVScroll(ScrollCode::LineUp); }); break;
    case Qt::Key_Down: times([this] { OnVScroll(ScrollCode::LineDown); }); break;
    // Sideways scrolling uses the same codes: LineUp means left and LineDown means right.
    case Qt::Key_Left: times([this] { OnHScroll(ScrollCode::LineUp); }); break;
    case Qt::Key_Right: times([this] { OnHScroll(ScrollCode::LineDown); }); break;
    // Home and End go straight to a limit, so repeating them would gain nothing.
    case Qt::Key_Home: OnVScroll(ScrollCode::Top); break;
    case Qt::Key_End: OnVScroll(ScrollCode::Bottom); break;
    default: break;
    }
}

void CPagoraView::OnWheel(int angleDelta)
{
    // One notch of the wheel (120) moves three line steps, as users know it from other programs.
    m_wheelRemainder += angleDelta;
    // Fine-grained wheels send parts of a notch, which add up in m_wheelRemainder: three deltas of
    // 50 make no notch at 50 and 100, then one at 150, with 30 left over. Division and remainder
    // both truncate toward zero, so turning the other way works alike.
    const int notches = m_wheelRemainder / 120;
    m_wheelRemainder %= 120;
    // With no full notch the code comes out as LineDown, but the loop below then runs zero times.
    const int code = notches > 0 ? ScrollCode::LineUp : ScrollCode::LineDown;
    for (int i = 0; i < 3 * std::abs(notches); ++i)
        OnVScroll(code);
}

void CPagoraView::keyPressEvent(QKeyEvent* event)
{
    OnKeyDown(event->key(), event->count());
}

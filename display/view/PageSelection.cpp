// The page view's text selection: the left button's drag and double click,
// the inverted drawing, Copy and Select All, and the find bar's searches.
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QPainter>

#include "display/CPagoraView.h"
#include "display/DisplayStrings.h"
#include "display/PainterDevice.h"
#include "display/core/SelectionDrawing.h"
#include "display/core/SelectionText.h"
#include "display/view/FindBar.h"
#include "display/view/ViewCommandIds.h"
#include "framework/CommandIds.h"

namespace {

// Measures text as the view's canvas would draw it.
class CanvasMeasure {
public:
    explicit CanvasMeasure(QWidget& canvas) : m_image(1, 1, QImage::Format_ARGB32), m_painter(&m_image),
                                              m_device(m_painter, canvas) {}
    DrawDevice& Device() { return m_device; }

private:
    QImage m_image;
    QPainter m_painter;
    PainterDevice m_device;
};

} // namespace

void CPagoraView::RegisterSelectionCommands()
{
    const PlacedText& text = m_layout.m_placedText;
    OnCommand(FwCmd::EditCopy, [this] { CopySelection(); });
    OnUpdate(FwCmd::EditCopy, [this, &text](CmdUI& ui) { ui.Enable(!m_selection.Empty(text)); });
    OnCommand(FwCmd::EditSelectAll, [this] { SelectAllText(); });
    OnUpdate(FwCmd::EditSelectAll, [&text](CmdUI& ui) { ui.Enable(!text.Empty()); });
    OnCommand(FwCmd::EditFind, [this] { OpenFindBar(); });
    OnCommand(FwCmd::EditRepeat, [this] { FindAgain(FindDirection::Forward); });
    OnCommand(Cmd::FindPrevious, [this] { FindAgain(FindDirection::Backward); });

    m_findBar = new FindBar(this);
    m_findBar->hide();
    connect(m_findBar, &FindBar::findNext, this, [this] { FindAgain(FindDirection::Forward); });
    connect(m_findBar, &FindBar::findPrevious, this, [this] { FindAgain(FindDirection::Backward); });
    connect(m_findBar, &FindBar::changed, this, [this] { m_findFresh = true; });
    connect(m_findBar, &FindBar::closed, this, [this] {
        resizeEvent(nullptr);
        Canvas()->setFocus();
    });
}

TextPoint CPagoraView::TextPointAt(const QPoint& point, PlacedText::Snap snap)
{
    CanvasMeasure measure(*Canvas());
    return m_layout.m_placedText.PointAt(point.x() + m_layout.m_hScrollPos, point.y() + m_layout.m_vScrollPos,
                                         measure.Device(), snap);
}

void CPagoraView::OnLeftPress(const QPoint& point)
{
    CPagoraDoc* doc = PageDocument();
    const bool clickable = doc && (m_layout.HitTestLink(doc->Page(), point.x(), point.y()) ||
                                   m_layout.HitTestImageMap(doc->Page(), point.x(), point.y()));
    if (!m_selection.Empty(m_layout.m_placedText))
        Canvas()->update();
    m_selection.Clear();
    // A link or a picture map is followed as the button goes down, so a
    // selection starts only off them.
    m_selecting = !clickable;
    if (m_selecting)
        m_selection.SetAnchor(m_layout.m_placedText, TextPointAt(point));
    if (const auto& hook = m_context.hooks.leftButtonDown)
        hook(*this, point);
}

void CPagoraView::OnLeftDrag(const QPoint& point)
{
    if (!m_selecting)
        return;
    m_selection.ExtendTo(m_layout.m_placedText, TextPointAt(point));
    Canvas()->update();
}

void CPagoraView::OnLeftRelease()
{
    m_selecting = false;
}

void CPagoraView::OnLeftDoubleClick(const QPoint& point)
{
    m_selection.SelectWord(m_layout.m_placedText, TextPointAt(point, PlacedText::Snap::Under));
    Canvas()->update();
}

void CPagoraView::PaintSelection(DrawDevice& device, const QRect& update)
{
    const TextRange range = m_selection.Range(m_layout.m_placedText);
    if (range.Empty() || m_layout.m_printing)
        return;
    DrawSelection(m_layout.m_placedText, range, device, m_layout.m_vScrollPos, m_layout.m_hScrollPos, update.top(),
                  update.bottom() + 1);
}

QString CPagoraView::SelectedText()
{
    CPagoraDoc* doc = PageDocument();
    if (!doc)
        return {};
    return DisplayString(::SelectedText(doc->Page(), m_layout.m_placedText, m_selection, *m_forms));
}

void CPagoraView::CopySelection()
{
    const QString text = SelectedText();
    if (!text.isEmpty())
        QApplication::clipboard()->setText(text);
}

void CPagoraView::SelectAllText()
{
    m_selection.SelectAll(m_layout.m_placedText);
    Canvas()->update();
}

void CPagoraView::OpenFindBar()
{
    m_findBar->Open();
    resizeEvent(nullptr);
}

bool CPagoraView::FindAgain(FindDirection direction)
{
    if (m_findBar->isHidden())
        OpenFindBar();
    const QByteArray needle = m_findBar->Needle().toUtf8();
    if (needle.isEmpty())
        return false;
    const PlacedText& text = m_layout.m_placedText;
    std::optional<TextRange> current;
    if (!m_findFresh && !m_selection.Empty(text))
        current = m_selection.Range(text);
    const std::optional<TextRange> found =
        FindInPage(text, std::string_view(needle.constData(), static_cast<std::size_t>(needle.size())), direction,
                   m_findBar->MatchCase(), current);
    m_findBar->ShowNotFound(!found);
    if (!found)
        return false;
    m_findFresh = false;
    m_selection.Set(text, *found);
    ScrollIntoView(*found);
    Canvas()->update();
    return true;
}

void CPagoraView::ScrollIntoView(const TextRange& range)
{
    const auto& pieces = m_layout.m_placedText.Pieces();
    if (range.begin.piece >= pieces.size())
        return;
    const TextPiece& piece = pieces[range.begin.piece];
    const std::int32_t top = m_layout.m_vScrollPos;
    const std::int32_t height = Canvas()->height();
    if (piece.lineTop >= top && piece.y + piece.height <= top + height)
        return;
    // The match a third of the way down the window, within the scroll range.
    const std::int32_t target = std::clamp(piece.lineTop - height / 3, 0, m_layout.m_vScrollRange);
    ScrollVerticallyTo(target, ScrollCode::Bottom);
}

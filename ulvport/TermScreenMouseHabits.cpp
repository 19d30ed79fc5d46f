// The terminal's mouse habits of an X desktop: the X selection follows what
// is selected, the middle button pastes it to the line, the right button
// opens a small menu.
#include "ulvport/TermScreenWidget.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>

namespace ulvport {

namespace {

// Line ends as the line takes them from a paste: LF alone.
std::string WithoutCarriageReturns(const QString& text)
{
    std::string bytes = text.toStdString();
    std::erase(bytes, '\r');
    return bytes;
}

// Where the desktop keeps no X selection (a headless or minimal platform),
// the text last selected in the terminal stands in for it, in this program.
QString& OwnSelection()
{
    static QString text;
    return text;
}

void SetXSelection(const QString& text)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard->supportsSelection())
        clipboard->setText(text, QClipboard::Selection);
    else
        OwnSelection() = text;
}

QString XSelection()
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    return clipboard->supportsSelection() ? clipboard->text(QClipboard::Selection) : OwnSelection();
}

bool ClipboardHasText()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
    return data && data->hasText();
}

}  // namespace

void TermScreenWidget::SelectAll()
{
    int last = m_emulator.Cursor().row;
    for (int row = m_emulator.Rows() - 1; row > last; --row) {
        if (!m_emulator.RowText(row).empty()) {
            last = row;
            break;
        }
    }
    m_selection.Start({-m_emulator.ScrollbackLines(), 0});
    m_selection.Extend({last, m_emulator.Cols()});
    m_selecting = false;
    viewport()->update();
    OfferSelection();
    emit selectionChanged();
}

void TermScreenWidget::OfferSelection()
{
    if (m_selection.IsEmpty())
        return;
    // Every line ends in CR LF; the X selection separates lines with LF.
    std::string lines = SelectedText();
    std::erase(lines, '\r');
    if (!lines.empty() && lines.back() == '\n')
        lines.pop_back();
    SetXSelection(QString::fromStdString(lines));
}

void TermScreenWidget::PasteXSelection()
{
    const std::string bytes = WithoutCarriageReturns(XSelection());
    if (bytes.empty() || !m_send)
        return;
    m_send(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    verticalScrollBar()->setValue(0);  // as typing does
}

void TermScreenWidget::contextMenuEvent(QContextMenuEvent* event)
{
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction* copy = menu->addAction("&Copy", this, [this] { emit menuChosen(TermMenuChoice::Copy); });
    copy->setEnabled(!m_selection.IsEmpty());
    QAction* paste = menu->addAction("&Paste", this, [this] { emit menuChosen(TermMenuChoice::Paste); });
    paste->setEnabled(ClipboardHasText());
    menu->addAction("C&lear", this, [this] { emit menuChosen(TermMenuChoice::Clear); });
    menu->addSeparator();
    menu->addAction("Select &All", this, &TermScreenWidget::SelectAll);
    menu->popup(event->globalPos());
    event->accept();
}

}  // namespace ulvport

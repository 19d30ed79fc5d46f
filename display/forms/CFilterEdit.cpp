#include "display/forms/CFilterEdit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QStyle>
#include <QStyleOptionFrame>

#include "document/core/FilterClasses.h"

namespace {

// Characters outside 8 bits count as "every other character".
unsigned char ClassByte(QChar c)
{
    const char16_t u = c.unicode();
    return u < 256 ? static_cast<unsigned char>(u) : static_cast<unsigned char>('~');
}

void Refuse(int controlId, const FilterNotify& notify)
{
    const int answer = notify ? notify(controlId, kFilterRejectNotification) : 0;
    if (answer != -1)
        QApplication::beep();
}

} // namespace

bool FilterKeyAccepted(std::uint16_t mask, const QString& keyText)
{
    for (QChar c : keyText)
        if (!FilterAccepts(mask, ClassByte(c)))
            return false;
    return true;
}

CFilterEdit::CFilterEdit(std::uint16_t allowedClasses, QWidget* parent)
    : QLineEdit(parent), m_allowedClasses(allowedClasses)
{
}

bool CFilterEdit::Fits(const QString& keyText) const
{
    QString next = text();
    const int start = hasSelectedText() ? selectionStart() : cursorPosition();
    if (hasSelectedText())
        next.remove(start, selectedText().size());
    next.insert(start, keyText);
    QStyleOptionFrame option;
    initStyleOption(&option);
    const QRect inner = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
    // The line edit keeps a small margin on either side of its text.
    return fontMetrics().horizontalAdvance(next) <= inner.width() - 4;
}

void CFilterEdit::keyPressEvent(QKeyEvent* event)
{
    const QString keyText = event->text();
    const bool inserts = !keyText.isEmpty() && keyText.at(0).isPrint();
    if (inserts && !FilterKeyAccepted(m_allowedClasses, keyText)) {
        emit characterRefused(keyText.at(0));
        Refuse(controlId, notifyParent);
        return;
    }
    if (inserts && !m_autoScroll && !Fits(keyText)) {
        QApplication::beep();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

CFilterTextArea::CFilterTextArea(std::uint16_t allowedClasses, QWidget* parent)
    : QPlainTextEdit(parent), m_allowedClasses(allowedClasses)
{
}

void CFilterTextArea::keyPressEvent(QKeyEvent* event)
{
    const QString keyText = event->text();
    if (!keyText.isEmpty() && keyText.at(0).isPrint() && !FilterKeyAccepted(m_allowedClasses, keyText)) {
        emit characterRefused(keyText.at(0));
        Refuse(controlId, notifyParent);
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

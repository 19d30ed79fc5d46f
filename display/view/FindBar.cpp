#include "display/view/FindBar.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

FindBar::FindBar(QWidget* parent) : QWidget(parent)
{
    setObjectName("findBar");
    setAutoFillBackground(true);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 2, 6, 2);
    layout->addWidget(new QLabel("Find:", this));
    m_field = new QLineEdit(this);
    m_field->setObjectName("findText");
    layout->addWidget(m_field, 1);
    m_case = new QCheckBox("Match &case", this);
    m_case->setObjectName("findMatchCase");
    layout->addWidget(m_case);
    m_status = new QLabel(this);
    m_status->setObjectName("findStatus");
    m_status->setMinimumWidth(m_status->fontMetrics().horizontalAdvance(kFindNotFound) + 8);
    layout->addWidget(m_status);
    connect(m_field, &QLineEdit::textEdited, this, [this] {
        ShowNotFound(false);
        emit changed();
    });
    connect(m_case, &QCheckBox::toggled, this, [this] {
        ShowNotFound(false);
        emit changed();
    });
}

QString FindBar::Needle() const { return m_field->text(); }
bool FindBar::MatchCase() const { return m_case->isChecked(); }

void FindBar::ShowNotFound(bool notFound) { m_status->setText(notFound ? kFindNotFound : QString()); }

void FindBar::Open()
{
    show();
    m_field->setFocus();
    m_field->selectAll();
}

void FindBar::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (event->modifiers() & Qt::ShiftModifier) emit findPrevious();
        else emit findNext();
        break;
    case Qt::Key_Escape:
        hide();
        emit closed();
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}

#include "display/forms/FormControls.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QPushButton>
#include <QRadioButton>

#include "display/DisplayStrings.h"
#include "display/QtPageFonts.h"
#include "display/core/DisplayText.h"
#include "display/forms/CFilterEdit.h"
#include "document/core/FilterClasses.h"
#include "document/core/PageModel.h"

bool g_formControlsPending = false;

namespace {

constexpr int kControlHeight = 35;
constexpr int kListWidth = 200;

bool IsTextKind(std::int16_t type)
{
    return type == INPUT_TEXT || type == INPUT_INT || type == INPUT_FLOAT || type == INPUT_DATE || type == INPUT_URL;
}

bool IsButtonKind(std::int16_t type)
{
    return type == INPUT_CHECKBOX || type == INPUT_RADIO || type == INPUT_SUBMIT || type == INPUT_RESET;
}

} // namespace

PageFormControls::PageFormControls(QWidget& canvas, PageLayout& layout) : m_canvas(canvas), m_layout(layout) {}

PageFormControls::~PageFormControls() { DestroyAll(); }

void PageFormControls::Park(QWidget* control)
{
    // Off screen until the layout gives it its box.
    control->move(-100, -100);
    control->show();
}

void PageFormControls::CreateFormControls(PageModel& doc)
{
    g_formControlsPending = false;
    std::string previousRadioName;
    for (HtmlForm* form = doc.m_firstForm; form; form = form->next) {
        for (HtmlSelect* select = form->firstSelect; select; select = select->next)
            if (m_layout.m_listCount < kMaxLists && select->controlId < 0)
                CreateList(*select);
        for (HtmlTextArea* area = form->firstTextArea; area; area = area->next)
            if (m_layout.m_editCount < kMaxEdits && area->controlId < 0)
                CreateTextArea(*area);
        for (HtmlInput* input = form->firstInput; input; input = input->next) {
            if (IsTextKind(input->type) && m_layout.m_editCount < kMaxEdits && input->controlId <= 0)
                CreateField(*input);
            else if (IsButtonKind(input->type) && m_layout.m_buttonCount < kMaxButtons && input->controlId <= 0)
                CreateButton(*input, previousRadioName);
        }
    }
}

void PageFormControls::CreateList(HtmlSelect& select)
{
    const int n = m_layout.m_listCount;
    select.controlId = static_cast<std::int16_t>(kFirstListId + n);
    auto* list = new QComboBox(&m_canvas);
    list->setProperty("controlId", int{select.controlId});
    list->resize(kListWidth, kControlHeight);
    list->setMaxVisibleItems(kListOpenLines);
    bool anySelected = false;
    for (HtmlOption* option = select.firstOption; option; option = option->next) {
        list->addItem(option->text.empty() ? QString(" ") : DisplayString(option->text.view()));
        // The last selected option wins.
        if (option->selected == 1) {
            list->setCurrentIndex(list->count() - 1);
            anySelected = true;
        }
    }
    if (!anySelected)
        list->setCurrentIndex(-1);
    list->setFont(QFontFromLogFont(m_layout.FontObject(FontSlot::Normal).Record()));
    Park(list);
    m_lists[static_cast<std::size_t>(n)] = list;
    m_layout.m_listCount = static_cast<std::int16_t>(n + 1);
}

void PageFormControls::CreateTextArea(HtmlTextArea& area)
{
    const int n = m_layout.m_editCount;
    area.controlId = static_cast<std::int16_t>(kFirstEditId + n);
    const QFont fixed = QFontFromLogFont(m_layout.FontObject(FontSlot::FixedWidth).Record());
    const QFontMetrics metrics(fixed);
    auto* edit = new CFilterTextArea(kMaskAnyText, &m_canvas);
    edit->controlId = area.controlId;
    edit->setProperty("controlId", int{area.controlId});
    edit->setLineWrapMode(QPlainTextEdit::NoWrap);
    edit->setFont(fixed);
    edit->resize(area.cols * metrics.averageCharWidth(), (area.rows + 1) * metrics.height());
    if (!area.text.empty())
        edit->setPlainText(DisplayString(area.text.view()));
    Park(edit);
    m_edits[static_cast<std::size_t>(n)] = edit;
    m_layout.m_editKind[static_cast<std::size_t>(n)] = kEditKindTextArea;
    m_layout.m_editCount = static_cast<std::int16_t>(n + 1);
}

void PageFormControls::CreateField(HtmlInput& input)
{
    const int n = m_layout.m_editCount;
    input.controlId = static_cast<std::int16_t>(kFirstEditId + n);
    const bool numeric = input.type == INPUT_INT || input.type == INPUT_FLOAT;
    auto* edit = new CFilterEdit(numeric ? kMaskDigitsOnly : kMaskAnyText, &m_canvas);
    edit->controlId = input.controlId;
    edit->setProperty("controlId", int{input.controlId});
    edit->SetAutoScroll(false);
    edit->resize(input.size, kControlHeight);
    if (!input.value.empty())
        edit->setText(DisplayString(input.value.view()));
    edit->setCursorPosition(0);
    edit->setFont(QFontFromLogFont(m_layout.FontObject(FontSlot::Normal).Record()));
    Park(edit);
    m_edits[static_cast<std::size_t>(n)] = edit;
    m_layout.m_editKind[static_cast<std::size_t>(n)] = kEditKindField;
    m_layout.m_editCount = static_cast<std::int16_t>(n + 1);
}

void PageFormControls::CreateButton(HtmlInput& input, std::string& previousRadioName)
{
    const int n = m_layout.m_buttonCount;
    input.controlId = static_cast<std::int16_t>(kFirstButtonId + n);
    QAbstractButton* button = nullptr;
    switch (input.type) {
    case INPUT_CHECKBOX: button = new QCheckBox(&m_canvas); break;
    case INPUT_RADIO: {
        button = new QRadioButton(&m_canvas);
        // Radios of one name form a group; a new name starts the next group.
        button->setAutoExclusive(false);
        if (m_radioGroups.empty() || input.name.str() != previousRadioName) {
            auto* group = new QButtonGroup(&m_canvas);
            group->setExclusive(true);
            m_radioGroups.emplace_back(group);
        }
        previousRadioName = input.name.str();
        m_radioGroups.back()->addButton(button);
        break;
    }
    default: {
        const char* fallback = input.type == INPUT_SUBMIT ? "Submit" : "Reset";
        button = new QPushButton(input.value.empty() ? QString(fallback) : DisplayString(input.value.view()), &m_canvas);
        break;
    }
    }
    button->setProperty("controlId", int{input.controlId});
    button->resize(input.size, kControlHeight);
    if ((input.type == INPUT_CHECKBOX || input.type == INPUT_RADIO) && input.checked == 1)
        button->setChecked(true);
    button->setFont(QFontFromLogFont(m_layout.FontObject(FontSlot::Normal).Record()));
    const int id = input.controlId;
    QObject::connect(button, &QAbstractButton::clicked, button, [this, id] {
        if (onButtonClicked)
            onButtonClicked(id);
    });
    Park(button);
    m_buttons[static_cast<std::size_t>(n)] = button;
    m_layout.m_buttonCount = static_cast<std::int16_t>(n + 1);
}

void PageFormControls::DestroyAll()
{
    for (auto& edit : m_edits)
        delete edit.data();
    for (auto& button : m_buttons)
        delete button.data();
    for (auto& list : m_lists)
        delete list.data();
    for (auto& group : m_radioGroups)
        delete group.data();
    m_edits.fill(nullptr);
    m_buttons.fill(nullptr);
    m_lists.fill(nullptr);
    m_radioGroups.clear();
    m_layout.m_editCount = m_layout.m_buttonCount = m_layout.m_listCount = 0;
}

QWidget* PageFormControls::Control(int id) const
{
    if (id >= kFirstEditId && id < kFirstEditId + kMaxEdits)
        return m_edits[static_cast<std::size_t>(id - kFirstEditId)];
    if (id >= kFirstButtonId && id < kFirstButtonId + kMaxButtons)
        return m_buttons[static_cast<std::size_t>(id - kFirstButtonId)];
    if (id >= kFirstListId && id < kFirstListId + kMaxLists)
        return m_lists[static_cast<std::size_t>(id - kFirstListId)];
    return nullptr;
}

void PageFormControls::MoveControl(int id, int left, int top, int width, int height)
{
    if (QWidget* control = Control(id)) {
        const QRect box(left, top, width, height);
        if (control->geometry() != box)
            control->setGeometry(box);
    }
}

void PageFormControls::ShowControl(int id, bool show)
{
    if (QWidget* control = Control(id); control && control->isVisibleTo(&m_canvas) != show)
        control->setVisible(show);
}

void PageFormControls::SetControlFont(int id, const LogFont& font)
{
    if (QWidget* control = Control(id)) {
        control->setFont(QFontFromLogFont(font));
        control->update();
    }
}

void PageFormControls::InvalidateView() { m_canvas.update(); }

void PageFormControls::SetControlText(int controlId, std::string_view pageText)
{
    QWidget* control = Control(controlId);
    if (auto* field = qobject_cast<QLineEdit*>(control)) {
        field->setText(DisplayString(pageText));
        field->setCursorPosition(0);
    } else if (auto* area = qobject_cast<QPlainTextEdit*>(control)) {
        area->setPlainText(DisplayString(pageText));
    }
}

void PageFormControls::SetChecked(int controlId, bool checked)
{
    auto* button = qobject_cast<QAbstractButton*>(Control(controlId));
    if (!button || button->isChecked() == checked)
        return;
    // A radio group keeps one button on; unchecking one alone needs the group let go.
    QButtonGroup* group = button->group();
    const bool exclusive = group && group->exclusive();
    if (exclusive && !checked)
        group->setExclusive(false);
    button->setChecked(checked);
    if (exclusive && !checked)
        group->setExclusive(true);
}

void PageFormControls::SelectItem(int controlId, int index)
{
    if (auto* list = qobject_cast<QComboBox*>(Control(controlId)); list && index >= 0 && index < list->count())
        list->setCurrentIndex(index);
}

std::string PageFormControls::ControlText(int controlId) const
{
    QWidget* control = Control(controlId);
    if (auto* field = qobject_cast<QLineEdit*>(control))
        return field->text().toStdString();
    if (auto* area = qobject_cast<QPlainTextEdit*>(control))
        return area->toPlainText().replace('\n', "\r\n").toStdString();
    return std::string();
}

bool PageFormControls::IsChecked(int controlId) const
{
    auto* button = qobject_cast<QAbstractButton*>(Control(controlId));
    return button && button->isChecked();
}

int PageFormControls::SelectedIndex(int controlId) const
{
    auto* list = qobject_cast<QComboBox*>(Control(controlId));
    return list ? list->currentIndex() : -1;
}

// The form child controls of the real page view: id ranges and counters,
// the filtered fields, radio groups by name, lists, the 80-field limit, and
// the retry of a pending creation.
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

#include "PageViewHarness.h"
#include "display/CPagoraView.h"
#include "display/core/FontCommands.h"
#include "display/forms/CFilterEdit.h"
#include "document/CPagoraDoc.h"
#include "resources/CommandIds.h"

namespace {

// Ids follow from the order of the controls: the text area is 10000 and the two fields 10001 and
// 10002; the checkboxes are 10080 and 10081, the radio buttons 10082 to 10084, submit and reset
// 10085 and 10086; the lists are 10205 and 10206. Changing a control here shifts the ids that the
// tests below spell out.
const QByteArray kForm =
    "<form action=\"http://example.org/q\">\n"
    "<input name=q size=5 value=abcdefgh> <input type=int name=n size=6>\n"
    "<input type=checkbox name=a checked><input type=checkbox name=b>\n"
    "<input type=radio name=a><input type=radio name=a><input type=radio name=b>\n"
    "<select name=s><option>One<option selected>Two<option selected>Three</select>\n"
    "<select name=t><option>Alpha<option><option>Gamma</select>\n"
    "<textarea name=ta rows=2 cols=10>Some text</textarea>\n"
    "<input type=submit><input type=reset value=Again><input type=hidden name=h value=1>\n"
    "</form>\n";

template <typename T>
T* ControlOf(CPagoraView* view, int id)
{
    // The cast gives null both for an id without a control and for a control of another class, so
    // a null result does not tell the two apart.
    return qobject_cast<T*>(view->Forms().Control(id));
}

} // namespace

TEST_F(PageViewTest, ControlsGetTheirIdsInTheThreeRangesAndTheLayoutPlacesThem)
{
    CPagoraView* view = Open(kForm);
    const PageLayout& layout = view->Layout();
    // Three edits are the text area and two fields; seven buttons are two checkboxes, three radio
    // buttons, submit and reset. The hidden input counts nowhere.
    EXPECT_EQ(layout.m_editCount, 3);
    EXPECT_EQ(layout.m_buttonCount, 7);
    EXPECT_EQ(layout.m_listCount, 2);
    // Lists first, then text areas, then inputs, form by form.
    const HtmlForm* form = m_doc->Page().m_firstForm;
    EXPECT_EQ(form->firstSelect->controlId, 10205);
    EXPECT_EQ(form->firstSelect->next->controlId, 10206);
    EXPECT_EQ(form->firstTextArea->controlId, 10000);
    EXPECT_EQ(form->firstInput->controlId, 10001);
    EXPECT_EQ(form->firstInput->next->controlId, 10002);
    EXPECT_EQ(form->firstInput->next->next->controlId, 10080);
    EXPECT_EQ(layout.m_editKind[0], kEditKindTextArea);
    EXPECT_EQ(layout.m_editKind[1], kEditKindField);

    auto* field = ControlOf<QLineEdit>(view, 10001);
    ASSERT_NE(field, nullptr);
    // The value abcdefgh is cut to the field's size of 5.
    EXPECT_EQ(field->text(), "abcde");
    EXPECT_TRUE(field->isVisible());
    // The input's layout box and the widget's geometry must agree, since the layout decides where
    // the control stands.
    EXPECT_EQ(field->geometry().left(), form->firstInput->left);
    EXPECT_EQ(field->geometry().top(), form->firstInput->top);
    auto* area = ControlOf<QPlainTextEdit>(view, 10000);
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->toPlainText(), "Some text");
    EXPECT_TRUE(area->font().families().contains("DejaVu Sans Mono"));

    EXPECT_TRUE(ControlOf<QCheckBox>(view, 10080)->isChecked());
    EXPECT_TRUE(ControlOf<QCheckBox>(view, 10080)->text().isEmpty());
    EXPECT_FALSE(ControlOf<QCheckBox>(view, 10081)->isChecked());
    EXPECT_EQ(ControlOf<QPushButton>(view, 10085)->text(), "Submit");
    EXPECT_EQ(ControlOf<QPushButton>(view, 10086)->text(), "Again");
    EXPECT_EQ(view->Forms().Control(10087), nullptr) << "hidden inputs get no window";

    auto* list = ControlOf<QComboBox>(view, 10205);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->count(), 3);
    EXPECT_EQ(list->currentText(), "Three") << "the last selected option wins";
    // Closed, a list is one line like a field beside it; it opens to five.
    EXPECT_TRUE(list->isVisible());
    EXPECT_EQ(list->geometry().topLeft(), QPoint(form->firstSelect->left, form->firstSelect->top));
    EXPECT_EQ(list->height(), field->height());
    EXPECT_EQ(list->maxVisibleItems(), 5);
    // No option of this list is selected, so it shows none instead of falling back to the first.
    // Its empty second option appears as a single space.
    auto* none = ControlOf<QComboBox>(view, 10206);
    EXPECT_EQ(none->currentIndex(), -1);
    EXPECT_EQ(none->itemText(1), " ");

    // A second run makes nothing twice.
    view->SendViewCommand(Cmd::CreateFormControls);
    EXPECT_EQ(layout.m_editCount, 3);
    EXPECT_EQ(layout.m_buttonCount, 7);
}

TEST_F(PageViewTest, NumericFieldsRefuseSignsAndPointsAndTextFieldsStopAtTheirEdge)
{
    CPagoraView* view = Open(kForm);
    auto* number = qobject_cast<CFilterEdit*>(view->Forms().Control(10002));
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->m_allowedClasses, 0x1080);
    QSignalSpy refused(number, &CFilterEdit::characterRefused);
    int notified = 0;
    // The parent's notification is replaced by a counter, so each refused character is seen twice:
    // once as a signal and once as this call.
    number->notifyParent = [&notified](int id, int code) {
        EXPECT_EQ(id, 10002);
        EXPECT_EQ(code, 0x8000);
        ++notified;
        return 0;
    };
    // The minus and the point are refused one by one while the digits around them go in, which
    // leaves 123 and two refusals. Backspace must still get through the filter.
    QTest::keyClicks(number, "1-2.3");
    EXPECT_EQ(number->text(), "123");
    EXPECT_EQ(refused.count(), 2);
    EXPECT_EQ(notified, 2);
    QTest::keyClick(number, Qt::Key_Backspace);
    EXPECT_EQ(number->text(), "12");

    auto* text = qobject_cast<CFilterEdit*>(view->Forms().Control(10001));
    EXPECT_EQ(text->m_allowedClasses, 0xF080);
    text->clear();
    // The number of characters that fit depends on the font, so the test only asks that some went
    // in, not all 200, and that the resulting text is no wider than the field.
    QTest::keyClicks(text, QString(200, 'W'));
    EXPECT_GT(text->text().size(), 0);
    EXPECT_LT(text->text().size(), 200) << "a field that does not scroll stops at its edge";
    EXPECT_LE(text->fontMetrics().horizontalAdvance(text->text()), text->width());
}

TEST_F(PageViewTest, RadioButtonsOfOneNameExcludeEachOtherAndANewNameStartsAGroup)
{
    CPagoraView* view = Open(kForm);
    auto* a1 = ControlOf<QRadioButton>(view, 10082);
    auto* a2 = ControlOf<QRadioButton>(view, 10083);
    auto* b = ControlOf<QRadioButton>(view, 10084);
    ASSERT_TRUE(a1 && a2 && b);
    // Checking b between the two clicks on the first group shows that it leaves a1 checked; only
    // the click on a2 clears a1.
    QTest::mouseClick(a1, Qt::LeftButton);
    QTest::mouseClick(b, Qt::LeftButton);
    EXPECT_TRUE(a1->isChecked());
    EXPECT_TRUE(b->isChecked());
    QTest::mouseClick(a2, Qt::LeftButton);
    EXPECT_FALSE(a1->isChecked());
    EXPECT_TRUE(a2->isChecked());
    EXPECT_TRUE(b->isChecked()) << "the third is in a group of its own";
    EXPECT_EQ(a1->group(), a2->group());
    EXPECT_NE(a1->group(), b->group());
}

TEST_F(PageViewTest, EightyOneTextFieldsGiveEightyWindows)
{
    QByteArray html = "<form action=\"http://example.org/q\">\n";
    for (int i = 0; i < 81; ++i)
        html += "<input name=f" + QByteArray::number(i) + " size=3>\n";
    html += "</form>\n";
    CPagoraView* view = Open(html);
    EXPECT_EQ(view->Layout().m_editCount, 80);
    int last = 0;
    HtmlInput* input = m_doc->Page().m_firstForm->firstInput;
    // The loop stops on the last input without reading its id, so `last` ends with the id of the
    // 80th. With no text area in this form the fields start at 10000, and the 80th gets 10000 + 79
    // = 10079.
    for (; input->next; input = input->next)
        last = input->controlId;
    EXPECT_EQ(last, 10079);
    EXPECT_EQ(input->controlId, -1) << "the 81st has no window";
    EXPECT_NE(view->Forms().Control(10079), nullptr);
}

namespace {

// Answers the font dialog with a fixed face.
class FixedChoice final : public PageFontChooser {
public:
    // Only the pointer is kept, so the face name must outlive the chooser; the string literals
    // passed below do.
    explicit FixedChoice(const char* face) : m_face(face) {}
    std::optional<ChosenFont> Choose(const LogFont& initial, std::string_view) override
    {
        // Starts from the font the command offers and changes only face and height, so the other
        // attributes carry over. The height of -19 shows up in the test as a pixel size of 19.
        ChosenFont chosen{initial, 140};
        chosen.font.faceName = m_face;
        chosen.font.height = -19;
        return chosen;
    }

private:
    const char* m_face;
};

} // namespace

TEST_F(PageViewTest, TheFontCommandsRefontTheControlsOfTheirSlotOnly)
{
    CPagoraView* view = Open(kForm);
    QWidget* field = view->Forms().Control(10001);
    QWidget* area = view->Forms().Control(10000);
    QWidget* list = view->Forms().Control(10205);
    // Taken by value before any command runs, to compare with the text area's font afterwards.
    const QFont areaFont = area->font();

    FixedChoice normal("Liberation Sans");
    // Command 32781 changes the normal font, which fields and lists use; 32782 below changes the
    // fixed-width font of the text area. Each half checks that the other slot's controls keep
    // their face.
    ASSERT_TRUE(RunFontCommand(view->Layout(), 32781, normal, view->Forms()));
    EXPECT_EQ(field->font().families().value(0), "Liberation Sans");
    EXPECT_EQ(field->font().pixelSize(), 19);
    EXPECT_EQ(list->font().families().value(0), "Liberation Sans");
    EXPECT_EQ(area->font(), areaFont) << "text areas keep the fixed-width font";
    EXPECT_FALSE(field->isVisible()) << "hidden until the layout places it";
    EXPECT_EQ(view->Layout().m_relayoutPending, 1);
    // The paint carries out the pending layout, which puts the field back in its place and shows
    // it again.
    Paint();
    EXPECT_TRUE(field->isVisible());

    FixedChoice fixed("Liberation Mono");
    ASSERT_TRUE(RunFontCommand(view->Layout(), 32782, fixed, view->Forms()));
    EXPECT_EQ(area->font().families().value(0), "Liberation Mono");
    EXPECT_EQ(field->font().families().value(0), "Liberation Sans");
}

TEST_F(PageViewTest, APendingCreationIsRetriedBeforeTheNextPaint)
{
    CPagoraView* view = Open(kForm);
    view->Forms().DestroyAll();
    // Destroying the controls does not stand in for this step: the ids live in the page's own form
    // records, where -1 means that a control has no window.
    for (HtmlSelect* s = m_doc->Page().m_firstForm->firstSelect; s; s = s->next)
        s->controlId = -1;
    EXPECT_EQ(view->Layout().m_listCount, 0);
    // The flag is global, not part of the view, and the paint must both create the lists and clear
    // it; a flag left set would carry over into later tests.
    g_formControlsPending = true;
    Paint();
    EXPECT_FALSE(g_formControlsPending);
    EXPECT_EQ(view->Layout().m_listCount, 2);
    EXPECT_NE(view->Forms().Control(10205), nullptr);
}

// The query a form sends: pairs in the order selects, text areas, inputs;
// check boxes, lists, hidden inputs and the cuts; names encoded like values.

#include <gtest/gtest.h>

#include "browse/core/FormQuery.h"
#include "tests/browse/core/FormTestPage.h"

namespace {

std::string Form(const std::string& inside) { return "<html><body><form action=\"x.cgi\">" + inside + "</form></body></html>"; }

TEST(FormQuery, TwoCheckedBoxesOfOneNameGiveTheirValueAndOn)
{
    auto page = FormPage(Form("<input type=checkbox name=t value=1><input type=checkbox name=t>"));
    ControlTable controls;
    controls.checked = {{10080, true}, {10081, true}};
    EXPECT_EQ(BuildFormQuery(*page->m_firstForm, controls), "t=1&t=on");
    controls.checked[10080] = false;
    EXPECT_EQ(BuildFormQuery(*page->m_firstForm, controls), "t=on");
    EXPECT_EQ(page->m_firstForm->firstInput->curChecked, 0);
    EXPECT_EQ(page->m_firstForm->firstInput->next->curChecked, 1);
}

TEST(FormQuery, ASelectSendsTheValueOfItsChoiceOrElseItsTextEncoded)
{
    auto page = FormPage(Form("<select name=s><option value=v>Vee<option>a b+c<option value=w>W</select>"));
    ControlTable controls;
    controls.selected[10205] = 0;
    EXPECT_EQ(BuildFormQuery(*page->m_firstForm, controls), "s=v");
    controls.selected[10205] = 1;
    EXPECT_EQ(BuildFormQuery(*page->m_firstForm, controls), "s=a+b%2Bc");
    const HtmlOption* first = page->m_firstForm->firstSelect->firstOption;
    EXPECT_EQ(first->curSelected, 0);
    EXPECT_EQ(first->next->curSelected, 1);
    controls.selected[10205] = -1;
    EXPECT_EQ(BuildFormQuery(*page->m_firstForm, controls), "");
}

TEST(FormQuery, PairsComeAsSelectsTextAreasInputsWhateverThePageOrder)
{
    auto page = FormPage(Form("<input name=i><textarea name=t></textarea><select name=s><option>o</select>"
                              "<input type=submit>"));
    ControlTable controls;
    controls.texts = {{10000, "tt"}, {10001, "ii"}};
    controls.selected[10205] = 0;
    EXPECT_EQ(BuildFormQuery(*page->m_firstForm, controls), "s=o&t=tt&i=ii");
}

TEST(FormQuery, HiddenInputsComeInTheirPlaceAmongTheInputs)
{
    auto page = FormPage(Form("<input name=a><input type=hidden name=id value=3><input name=b>"
                              "<input type=hidden name=novalue><input type=hidden value=noname>"));
    ControlTable controls;
    controls.texts = {{10000, "x"}, {10001, "y"}};
    EXPECT_EQ(BuildFormQuery(*page->m_firstForm, controls), "a=x&id=3&b=y");
}

TEST(FormQuery, AnIntFieldSendsItsDigitsAsTyped)
{
    auto page = FormPage(Form("<input type=int name=n>"));
    ControlTable controls;
    controls.texts[10000] = "007";
    EXPECT_EQ(BuildFormQuery(*page->m_firstForm, controls), "n=007");
    EXPECT_EQ(page->m_firstForm->firstInput->curValue.str(), "007");
}

TEST(FormQuery, FieldsAreCutToSizeAndTextAreasToColsPlusTwoTimesRows)
{
    auto page = FormPage(Form("<textarea name=t cols=2 rows=2></textarea><input name=f size=3>"));
    ControlTable controls;
    controls.texts = {{10000, "abcdefghijkl"}, {10001, "123456"}};
    EXPECT_EQ(BuildFormQuery(*page->m_firstForm, controls), "t=abcdefgh&f=123");
    EXPECT_EQ(page->m_firstForm->firstInput->curValue.str(), "123");
}

TEST(FormQuery, EmptyAndNamelessControlsAddNothingAndNoAmpersandIsLeft)
{
    auto page = FormPage(Form("<input name=empty><input value=noname><textarea rows=2>x</textarea>"
                              "<input type=checkbox><select size=1><option>o</select><input type=submit name=go>"));
    HtmlForm& form = *page->m_firstForm;
    ASSERT_NE(form.firstTextArea, nullptr);
    ControlTable controls;
    controls.texts = {{form.firstTextArea->controlId, "typed"},
                      {form.firstInput->controlId, ""},
                      {form.firstInput->next->controlId, "typed"}};
    controls.checked[form.firstInput->next->next->controlId] = true;
    controls.selected[form.firstSelect->controlId] = 0;
    EXPECT_EQ(BuildFormQuery(*page->m_firstForm, controls), "");
}

TEST(FormQuery, NamesAreEncodedLikeValuesSoNoneCanReachTheShellAsItIs)
{
    auto page = FormPage(Form("<input name=\"plain_name\"><input name=\"a b`x`$(y)&quot;\">"));
    ControlTable controls;
    controls.texts = {{10000, "1"}, {10001, "v`w`\n"}};
    EXPECT_EQ(BuildFormQuery(*page->m_firstForm, controls), "plain_name=1&a+b%60x%60%24%28y%29%22=v%60w%60%0A");
}

TEST(FormQuery, TheButtonOfACommandIsFoundWithItsForm)
{
    auto page = FormPage("<form action=a><input type=checkbox name=c><input type=submit></form>"
                         "<form action=b><input type=reset></form>");
    HtmlForm* second = page->m_firstForm->next;
    EXPECT_EQ(FindFormButton(*page, 10080).kind, FormButtonKind::Other);
    EXPECT_EQ(FindFormButton(*page, 10081).kind, FormButtonKind::Submit);
    EXPECT_EQ(FindFormButton(*page, 10081).form, page->m_firstForm);
    EXPECT_EQ(FindFormButton(*page, 10082).kind, FormButtonKind::Reset);
    EXPECT_EQ(FindFormButton(*page, 10082).form, second);
    EXPECT_EQ(FindFormButton(*page, 10083).kind, FormButtonKind::None);
}

} // namespace

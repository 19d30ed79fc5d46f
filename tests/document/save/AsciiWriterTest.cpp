#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "document/core/HtmlParser.h"
#include "document/core/PageModel.h"
#include "document/core/save/AsciiWriter.h"
#include "document/core/save/FormControlState.h"

namespace {

// The controls of a page view as a table: what the user typed and picked.
class ControlTable : public FormControlState {
public:
    std::map<int, std::string> texts;
    std::map<int, bool> checks;
    std::map<int, int> selections;

    std::string ControlText(int id) const override { return texts.count(id) ? texts.at(id) : std::string(); }
    bool IsChecked(int id) const override { return checks.count(id) && checks.at(id); }
    int SelectedIndex(int id) const override { return selections.count(id) ? selections.at(id) : -1; }
};

struct ParsedPage {
    explicit ParsedPage(const std::string& html) { ParsePage(model, html.data(), html.size()); }
    std::string Text(const FormControlState& controls, const std::string& address = "http://example.org/f.htm")
    {
        std::ostringstream out;
        WritePageAsText(model, address, controls, out);
        return out.str();
    }
    PageModel model;
};

// Hands out control ids in the page view's order: lists, text areas, inputs.
void GiveControls(PageModel& model)
{
    std::int16_t edits = 10000, buttons = 10080, lists = 10205;
    for (HtmlForm* form = model.m_firstForm; form; form = form->next) {
        for (HtmlSelect* s = form->firstSelect; s; s = s->next)
            s->controlId = lists++;
        for (HtmlTextArea* t = form->firstTextArea; t; t = t->next)
            t->controlId = edits++;
        for (HtmlInput* i = form->firstInput; i; i = i->next) {
            if (i->type <= INPUT_URL)
                i->controlId = edits++;
            else if (i->type == INPUT_CHECKBOX || i->type == INPUT_RADIO || i->type == INPUT_SUBMIT ||
                     i->type == INPUT_RESET)
                i->controlId = buttons++;
        }
    }
}

const std::string kFormPage =
    "<title>Form Page</title>\n"
    "<h1>Heading</h1>\n"
    "<p>Some text <b>bold</b> more.\n"
    "<hr>\n"
    "<ul><li>one<li>two</ul>\n"
    "<input name=outside>\n"
    "<form action=\"/cgi-bin/q\" method=post>\n"
    "Name: <input name=q size=20> Age: <input type=int name=age>\n"
    "<input type=checkbox name=c checked><input type=radio name=r>\n"
    "<input type=hidden name=h value=v><input type=date name=d>\n"
    "<select name=s><option>Red<option selected>Green<option>Blue</select>\n"
    "<textarea name=t rows=2 cols=10>initial</textarea>\n"
    "<input type=submit><input type=reset value=\"Clear\">\n"
    "</form>\n"
    "<pre>line1\nline2\n</pre>\n"
    "<font size=+1>big</font><br>end\n";

TEST(AsciiWriter, EveryElementKindAndTheControlsCurrentState)
{
    ParsedPage page(kFormPage);
    GiveControls(page.model);
    ControlTable controls;
    const std::string typed30 = "abcdefghijklmnopqrstuvwxyz0123";
    controls.texts = {{10001, typed30}, {10000, "typed\r\ntext"}};
    controls.checks = {{10080, false}, {10081, true}};
    controls.selections = {{10205, 2}};

    const std::string rule(80, '-');
    EXPECT_EQ(page.Text(controls),
              "http://example.org/f.htm\r\n"
              "\r\n\r\nForm Page\r\n\r\n"
              "\r\n\r\nHeading\r\n\r\n"
              // one space, as the source has it ("Some text <b>bold</b>")
              "\r\n\r\nSome text bold more. "
              "\r\n" + rule + "\r\n"
              "\r\n\r\none\r\ntwo\r\n"
              "\r\nName:  [" + typed30 + "]  Age:  [] "
              " o  x "
              " [Blue] "
              "\r\n[typed\r\ntext] "
              " <Submit>  <Clear> "
              "\r\n"
              "\r\nline1 \nline2 \n\r\n"
              "big\r\nend");
}

TEST(AsciiWriter, ReadingTheControlsUpdatesTheRecords)
{
    ParsedPage page(kFormPage);
    GiveControls(page.model);
    ControlTable controls;
    controls.texts = {{10001, "abcdefghijklmnopqrstuvwxyz0123"}, {10000, std::string(40, 't')}};
    controls.checks = {{10080, false}, {10081, true}};
    controls.selections = {{10205, 2}};

    page.Text(controls);

    const HtmlForm& form = *page.model.m_firstForm;
    const HtmlInput& q = *form.firstInput;
    const HtmlInput& checkbox = *q.next->next;
    const HtmlInput& radio = *checkbox.next;
    std::vector<int> selected;
    for (const HtmlOption* o = form.firstSelect->firstOption; o; o = o->next)
        selected.push_back(o->curSelected);
    EXPECT_EQ(std::make_tuple(q.curValue.str(), checkbox.curChecked, radio.curChecked, selected,
                              form.firstTextArea->curText.str()),
              std::make_tuple(std::string("abcdefghijklmnopqrst"), 0, 1, std::vector<int>{0, 0, 1},
                              std::string(23, 't')));
}

TEST(AsciiWriter, ControlsThatAreMissingOrEmptyWriteEmptyBrackets)
{
    ParsedPage page("<form action=x><input name=a value=keep><input name=b value=mine>"
                    "<input type=checkbox><select name=s1><option selected>A<option></select>"
                    "<select name=s2><option selected>B</select><input type=submit value=Go></form>");
    HtmlInput& a = *page.model.m_firstForm->firstInput;
    HtmlInput& b = *a.next;
    b.controlId = 10000;  // exists, but the user emptied it
    HtmlSelect& first = *page.model.m_firstForm->firstSelect;
    first.controlId = 10205;
    first.next->controlId = 10206;
    ControlTable controls;
    controls.selections = {{10205, 1}};

    EXPECT_EQ(std::make_tuple(page.Text(controls, "file:///home/u/f.htm"), a.curValue.str(), b.curValue.str(),
                              first.next->firstOption->curSelected),
              std::make_tuple(std::string("file:///home/u/f.htm\r\n\r\n [] "
                                          " [] "       // b: empty control, curValue kept
                                          " [ ] "      // the text-less option shows as a space
                                          " [] "       // no selection
                                          " <> "       // submit without a control has no label
                                          "\r\n"),
                              std::string("keep"), std::string("mine"), 0));
}

TEST(AsciiWriter, RuleIsExactlyEightyHyphens)
{
    ParsedPage page("<hr>");
    EXPECT_EQ(page.Text(ControlTable(), "a"), "a\r\n\r\n" + std::string(80, '-') + "\r\n");
}

}  // namespace

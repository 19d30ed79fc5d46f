// Forms, inputs, text areas, selects and options as the parser builds them.

#include <gtest/gtest.h>

#include "document/core/FormParser.h"
#include "tests/document/ModelDump.h"

namespace {

// Gives the first input of the first form and does not check that it is the only one. The EXPECTs
// report a null pointer but do not stop the function, since gtest's ASSERT macros need a function
// returning void, so the page passed in must hold a form with an input. The reference points into
// the page's model and is good only while the Parsed lives.
const HtmlInput& OnlyInput(Parsed& page)
{
    const HtmlForm* form = page->m_firstForm;
    EXPECT_NE(form, nullptr);
    EXPECT_NE(form->firstInput, nullptr);
    return *form->firstInput;
}

TEST(FormParserTest, FormActionAndMethod)
{
    // Five start tags give three forms, because a form tag without an action makes no record. The
    // bare method=post therefore does not reach b, which keeps the default GET, and the last tag
    // leaves c as the current form. The method is matched without regard to case.
    Parsed page("<form action=a.cgi method=POST><form action=b><form method=post>"
                "<form action=\"c\" method=\"Post\"></form><form>");
    std::vector<std::string> actions;
    std::vector<int> methods;
    for (const HtmlForm* f = page->m_firstForm; f; f = f->next) {
        actions.emplace_back(f->action.str());
        methods.push_back(f->method);
    }
    EXPECT_EQ(actions, (std::vector<std::string>{"a.cgi", "b", "c"}));
    EXPECT_EQ(methods, (std::vector<int>{METHOD_POST, METHOD_GET, METHOD_POST}));
    EXPECT_EQ(page->m_curForm->action.str(), "c");  // the end tag changes nothing
}

TEST(FormParserTest, InputBeforeFormAndSecondFormStartsNewList)
{
    Parsed page("<input name=early><form action=one><input name=a><input name=b>"
                "<form><input name=c>"   // no action: c joins the first form
                "<form action=two><input name=d>");
    // An input ahead of any form still gets its element in the page, but no record, so its input()
    // is null and "early" appears in no list.
    EXPECT_EQ(page->m_firstElement->input(), nullptr);
    const HtmlForm* first = page->m_firstForm;
    const HtmlForm* second = first->next;
    ASSERT_NE(second, nullptr);
    std::vector<std::string> names;
    for (const HtmlInput* i = first->firstInput; i; i = i->next) {
        names.emplace_back(i->name.str());
        EXPECT_EQ(i->form, first);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"a", "b", "c"}));
    ASSERT_NE(second->firstInput, nullptr);
    EXPECT_EQ(second->firstInput->name.str(), "d");
    EXPECT_EQ(second->firstInput->next, nullptr);
    // m_firstInput is the head of the newest form's list, not the first input of the page: here it
    // is d, not a.
    EXPECT_EQ(page->m_firstInput, second->firstInput);
}

struct TypeCase {
    const char* type;
    int code;
};

void PrintTo(const TypeCase& c, std::ostream* os) { *os << c.type; }

class InputTypeTest : public testing::TestWithParam<TypeCase> {};

// A type is recognised by its beginning and without regard to case, so "integer" is read as "int".
// A type that matches nothing, such as "password", falls back to INPUT_TEXT, as does an empty one.
TEST_P(InputTypeTest, PrefixTestsInOrder)
{
    // The type goes in unquoted, so the last case, which is itself two quote marks, yields type=""
    // and tests the empty value.
    Parsed page(std::string("<form action=f><input name=x type=") + GetParam().type + ">");
    EXPECT_EQ(OnlyInput(page).type, GetParam().code);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InputTypeTest,
    testing::Values(TypeCase{"text", INPUT_TEXT}, TypeCase{"INT", INPUT_INT},
                    TypeCase{"integer", INPUT_INT}, TypeCase{"float", INPUT_FLOAT},
                    TypeCase{"date", INPUT_DATE}, TypeCase{"url", INPUT_URL},
                    TypeCase{"checkbox", INPUT_CHECKBOX}, TypeCase{"radio", INPUT_RADIO},
                    TypeCase{"range", INPUT_RANGE}, TypeCase{"image", INPUT_IMAGE},
                    TypeCase{"scribble", INPUT_SCRIBBLE}, TypeCase{"audio", INPUT_AUDIO},
                    TypeCase{"Submit", INPUT_SUBMIT}, TypeCase{"reset", INPUT_RESET},
                    TypeCase{"hidden", INPUT_HIDDEN}, TypeCase{"password", INPUT_TEXT},
                    TypeCase{"\"\"", INPUT_TEXT}));

TEST(FormParserTest, CheckboxCheckedWithoutValue)
{
    // The bare words are found here because the tag also holds attributes with an '='; the next
    // test shows the same word without one.
    Parsed page("<form action=f><input type=checkbox name=a checked disabled error>");
    const HtmlInput& input = OnlyInput(page);
    EXPECT_EQ(input.type, INPUT_CHECKBOX);
    EXPECT_EQ(input.checked, 1);
    EXPECT_EQ(input.disabled, 1);
    EXPECT_EQ(input.error, 1);
    EXPECT_EQ(input.value.str(), "");
    // A missing value gives an empty string and not a null one, unlike a missing name or src,
    // which stay null.
    EXPECT_FALSE(input.value.isNull());
    EXPECT_EQ(input.controlId, -1);
}

// The attribute reader reports nothing for a tag without any '=', so a lone "checked" does not
// tick the input.
TEST(FormParserTest, BareCheckedWithoutAnyEqualsIsNotFound)
{
    Parsed page("<form action=f><input checked>");
    EXPECT_EQ(OnlyInput(page).checked, 0);
}

TEST(FormParserTest, ValueCutToSizeInBothBuffers)
{
    // The cut follows size and not maxlength: with size 5 and maxlength 3 the eight letters become
    // "abcde", in the default value and the current value alike.
    Parsed page("<form action=f><input name=q size=5 value=abcdefgh maxlength=3 src=s.gif align=TOP>");
    const HtmlInput& input = OnlyInput(page);
    EXPECT_EQ(input.size, 5);
    EXPECT_EQ(input.maxLength, 3);
    EXPECT_EQ(input.value.str(), "abcde");
    EXPECT_EQ(input.curValue.str(), "abcde");
    EXPECT_EQ(input.src.str(), "s.gif");
    EXPECT_EQ(input.align, ALIGN_TOP);
}

TEST(FormParserTest, DefaultsAndNullStrings)
{
    Parsed page("<form action=f><input type=text>");
    const HtmlInput& input = OnlyInput(page);
    EXPECT_EQ(input.size, 20);
    EXPECT_EQ(input.maxLength, 9999);
    EXPECT_TRUE(input.name.isNull());
    EXPECT_TRUE(input.src.isNull());
    EXPECT_EQ(input.align, ALIGN_BOTTOM);
}

TEST(FormParserTest, SizesClampedSoNoBufferIsEmpty)
{
    // Size is held to 1..511 and maxlength to 1..32767, while an absent maxlength gives 9999. So
    // size 0 becomes 1 and "xy" is cut to "x", -4 becomes 1, 99999 becomes 511, and the quoted "
    // +7" is read as 7. Rows and cols are raised to 1 in the same way.
    Parsed page("<form action=f><input size=0 value=xy><input size=-4 maxlength=-2>"
                "<input size=99999 maxlength=99999999999999999999><input size=\" +7\">"
                "<textarea rows=0 cols=-3></textarea><select size=0 name=s>");
    std::vector<int> sizes, lengths;
    for (const HtmlInput* i = page->m_firstForm->firstInput; i; i = i->next) {
        sizes.push_back(i->size);
        lengths.push_back(i->maxLength);
    }
    EXPECT_EQ(sizes, (std::vector<int>{1, 1, 511, 7}));
    EXPECT_EQ(lengths, (std::vector<int>{9999, 1, 32767, 9999}));
    EXPECT_EQ(page->m_firstForm->firstInput->value.str(), "x");
    const HtmlTextArea* area = page->m_firstForm->firstTextArea;
    EXPECT_EQ(area->rows, 1);
    EXPECT_EQ(area->cols, 1);
    // The capacity is rows * (cols + 2) - 1, here 1 * 3 - 1 = 2.
    EXPECT_EQ(TextAreaCapacity(*area), 2);
    EXPECT_EQ(page->m_firstForm->firstSelect->size, 1);
}

// The second argument is returned for empty text only; text that is present but has no digits,
// such as "abc" or "+", gives 0.
TEST(FormParserTest, ReadDecimalLikeAtoi)
{
    EXPECT_EQ(ReadDecimal("", 20), 20);
    EXPECT_EQ(ReadDecimal(" 12abc", 20), 12);
    EXPECT_EQ(ReadDecimal("-3", 20), -3);
    EXPECT_EQ(ReadDecimal("+", 20), 0);
    EXPECT_EQ(ReadDecimal("abc", 20), 0);
    // An overlong number has to stay large and not wrap round, or the clamp above would not bring
    // the twenty nines of maxlength to 32767.
    EXPECT_GT(ReadDecimal("999999999999999999999999", 0), 32767);
}

TEST(FormParserTest, TextAreaTextVerbatimAndCutToBuffer)
{
    // The limit counts characters after references are read, so "&amp;" takes one place. The first
    // line with its break takes 9, the second 9 more, and "then " fills the remaining 5 of 23. The
    // '<' before a digit starts no tag and stays in the text.
    Parsed page("<form action=f><textarea rows=2 cols=10 name=t>line one\n\tx &amp; a<1\n"
                "then more text here</textarea>");
    const HtmlTextArea* area = page->m_firstForm->firstTextArea;
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->rows, 2);
    EXPECT_EQ(area->cols, 10);
    EXPECT_EQ(TextAreaCapacity(*area), 23);  // a buffer of 24 bytes
    // References are read, as in text.
    EXPECT_EQ(area->text.str(), std::string("line one\n\tx & a<1\nthen more text here").substr(0, 23));
    // The page's text goes to text alone; curText stays empty, whereas an input gets its value in
    // both of its strings.
    EXPECT_EQ(area->curText.str(), "");
    EXPECT_EQ(page->m_curTextArea, area);
    EXPECT_EQ(page->m_inTextArea, 0);
}

TEST(FormParserTest, BareTextAreaTextGoesToLastTextArea)
{
    // A bare textarea tag adds no record, and its text is appended to the last one made. "between"
    // stands outside any textarea and is not taken in.
    Parsed page("<form action=f><textarea name=a>one</textarea><textarea>two</textarea>"
                "<p>between<textarea> three</textarea>");
    const HtmlTextArea* area = page->m_firstForm->firstTextArea;
    EXPECT_EQ(ListLength(area), 1);
    EXPECT_EQ(area->text.str(), "onetwo three");
}

TEST(FormParserTest, TextAreaOutsideFormDropsText)
{
    // With no form there is no record to hold the text, and it does not turn into a text run of
    // the page either: only the two tags and the "x" after them remain.
    Parsed page("<textarea name=t>lost</textarea>x");
    EXPECT_EQ(page->m_curTextArea, nullptr);
    EXPECT_EQ(Tokens(*page), (std::vector<Tok>{Tok(ELEM_TEXTAREA, 1), Tok(ELEM_TEXTAREA, 0), Text("x")}));
}

TEST(FormParserTest, SelectOptionsTextAndSelection)
{
    // "dropped" comes before the first option and has nowhere to go. In an option's text the line
    // break with its tabs becomes one space, the double space after "and" stays, and the blanks at
    // both ends are removed. An option with no text, or with only a line break around it, keeps a
    // null text.
    Parsed page("<form action=f><select name=s multiple size=3>"
                "dropped<option value=1>One\n\t\tand  a < half <option SELECTED>  Two  "
                "<option value=3 selected></option>\n<option>"
                "</select>");
    const HtmlSelect* select = page->m_firstForm->firstSelect;
    ASSERT_NE(select, nullptr);
    EXPECT_EQ(select->name.str(), "s");
    EXPECT_EQ(select->multiple, 1);
    EXPECT_EQ(select->size, 3);
    std::vector<std::optional<std::string>> values, texts;
    std::vector<int> selected;
    for (const HtmlOption* o = select->firstOption; o; o = o->next) {
        // nullopt keeps a null string apart from an empty one, which str() alone would not show.
        values.push_back(o->value ? std::optional<std::string>(o->value.str()) : std::nullopt);
        texts.push_back(o->text ? std::optional<std::string>(o->text.str()) : std::nullopt);
        // Packs both flags into one number: 11 means selected by default and at present, 0
        // neither, and a 1 or 10 would show that the two disagree.
        selected.push_back(o->selected * 10 + o->curSelected);
        EXPECT_EQ(o->select, select);
    }
    using O = std::optional<std::string>;
    EXPECT_EQ(values, (std::vector<O>{"1", std::nullopt, "3", std::nullopt}));
    EXPECT_EQ(texts, (std::vector<O>{"One and  a < half", "Two", std::nullopt, std::nullopt}));
    EXPECT_EQ(selected, (std::vector<int>{0, 11, 11, 0}));
}

TEST(FormParserTest, OptionTextCutTo127AndLastRunWins)
{
    // The <b> splits the option's text into two runs, and the second replaces "first" instead of
    // being added to it. Of its 300 letters 127 are kept.
    Parsed page("<form action=f><select name=s><option>first<b>" + std::string(300, 'z') + "</select>");
    const HtmlOption* option = page->m_firstForm->firstSelect->firstOption;
    EXPECT_EQ(option->text.str(), std::string(127, 'z'));
}

TEST(FormParserTest, OptionsWithoutSelectAndSecondSelect)
{
    // The option ahead of the form belongs to no select and appears in neither list. The bare
    // select adds no record, so b stays the last one and takes option 4 after its own 2 and 3.
    Parsed page("<option>x<form action=f><select name=a><option>1</select>"
                "<select name=b>before<option>2<option>3</select>"
                "<select><option>4</select>");
    const HtmlSelect* a = page->m_firstForm->firstSelect;
    const HtmlSelect* b = a->next;
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(ListLength(a->firstOption), 1);
    EXPECT_EQ(a->firstOption->text.str(), "1");  // "before" does not reach a's option
    EXPECT_EQ(ListLength(b->firstOption), 3);    // the bare select's option joins b
    EXPECT_EQ(b->firstOption->text.str(), "2");
    EXPECT_EQ(page->m_curOption->text.str(), "4");
}

TEST(FormParserTest, OptionEndTagAddsNothing)
{
    Parsed page("<form action=f><select name=s><option>a</option></select>");
    EXPECT_EQ(ListLength(page->m_firstForm->firstSelect->firstOption), 1);
}

// The setters cut to the limits set by the tag, not to the length of the text held before: size 4
// leaves "1234", and one row of two columns has room for 1 * (2 + 2) - 1 = 3 characters.
TEST(FormParserTest, CurrentValueSettersKeepCapacity)
{
    Parsed page("<form action=f><input name=q size=4><textarea rows=1 cols=2 name=t></textarea>");
    HtmlInput& input = *page->m_firstForm->firstInput;
    SetCurValue(input, "123456");
    EXPECT_EQ(input.curValue.str(), "1234");
    HtmlTextArea& area = *page->m_firstForm->firstTextArea;
    SetCurText(area, "abcdef");
    EXPECT_EQ(area.curText.str(), "abc");
}

} // namespace

#include "document/core/save/AsciiWriter.h"

#include <string>

#include "document/core/PageModel.h"
#include "document/core/save/FormControlState.h"

namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kParagraphEnd = "\r\n\r\n";

bool ControlExists(std::int16_t controlId) { return controlId > 0; }

class TextRendering {
public:
    TextRendering(const FormControlState& controls, std::ostream& out) : controls_(controls), out_(out) {}

    void Write(const HtmlElement& element);

private:
    void WriteText(const HtmlString& text);
    void WriteInput(HtmlInput& input);
    void WriteButton(const HtmlInput& input, std::string_view defaultLabel);
    void WriteSelect(HtmlSelect& select);
    void WriteTextArea(HtmlTextArea& area);
    void Break(std::string_view text)
    {
        out_ << text;
        atLineStart_ = true;
    }

    const FormControlState& controls_;
    std::ostream& out_;
    bool atLineStart_ = false;
};

void TextRendering::Write(const HtmlElement& element)
{
    switch (element.type) {
    case ELEM_TEXT:
        WriteText(element.text);
        break;
    case ELEM_TITLE: case ELEM_H1: case ELEM_H2: case ELEM_H3: case ELEM_H4: case ELEM_H5: case ELEM_H6:
    case ELEM_P: case ELEM_BLOCKQUOTE:
        Break(kParagraphEnd);
        break;
    case ELEM_ADDRESS: case ELEM_UL: case ELEM_OL: case ELEM_LI: case ELEM_DL: case ELEM_DT: case ELEM_DD:
    case ELEM_PRE: case ELEM_MENU: case ELEM_DIR: case ELEM_FORM: case ELEM_BR:
        Break(kLineEnd);
        break;
    case ELEM_FONT:
        atLineStart_ = true;
        break;
    case ELEM_HR:
        out_ << kLineEnd << std::string(kRuleWidth, '-');
        Break(kLineEnd);
        break;
    case ELEM_INPUT:
        if (element.input)
            WriteInput(*element.input);
        atLineStart_ = false;
        break;
    case ELEM_SELECT:
        if (element.select) {
            WriteSelect(*element.select);
            atLineStart_ = false;
        }
        break;
    case ELEM_TEXTAREA:
        if (element.textArea) {
            WriteTextArea(*element.textArea);
            atLineStart_ = false;
        }
        break;
    default:
        break;
    }
}

void TextRendering::WriteText(const HtmlString& text)
{
    const std::string_view run = text.view();
    const std::size_t first = run.find_first_not_of(' ');
    if (!atLineStart_)
        out_ << ' ';
    if (first != std::string_view::npos)
        out_ << run.substr(first);
    atLineStart_ = !run.empty() && run.back() == '\n';
}

void TextRendering::WriteInput(HtmlInput& input)
{
    const bool exists = ControlExists(input.controlId);
    switch (input.type) {
    case INPUT_TEXT: case INPUT_INT: case INPUT_FLOAT: case INPUT_URL: {
        out_ << " [";
        if (exists) {
            const std::string text = controls_.ControlText(input.controlId);
            if (!text.empty()) {
                out_ << text;
                SetCurValue(input, text);
            }
        }
        out_ << "] ";
        break;
    }
    case INPUT_CHECKBOX: case INPUT_RADIO:
        if (exists) {
            input.curChecked = controls_.IsChecked(input.controlId) ? 1 : 0;
            out_ << (input.curChecked ? " x " : " o ");
        }
        break;
    case INPUT_SUBMIT:
        WriteButton(input, "Submit");
        break;
    case INPUT_RESET:
        WriteButton(input, "Reset");
        break;
    default:
        break;
    }
}

void TextRendering::WriteButton(const HtmlInput& input, std::string_view defaultLabel)
{
    out_ << " <";
    if (ControlExists(input.controlId))
        out_ << (input.value.empty() ? defaultLabel : input.value.view());
    out_ << "> ";
}

void TextRendering::WriteSelect(HtmlSelect& select)
{
    out_ << " [";
    if (ControlExists(select.controlId)) {
        const int selected = controls_.SelectedIndex(select.controlId);
        int position = 0;
        for (HtmlOption* option = select.firstOption; option; option = option->next, ++position) {
            option->curSelected = position == selected ? 1 : 0;
            // The list shows an option without text as a single space.
            if (option->curSelected)
                out_ << (option->text.empty() ? std::string_view(" ") : option->text.view());
        }
    }
    out_ << "] ";
}

void TextRendering::WriteTextArea(HtmlTextArea& area)
{
    out_ << "\r\n[";
    if (ControlExists(area.controlId)) {
        const std::string text = controls_.ControlText(area.controlId);
        if (!text.empty()) {
            out_ << text;
            SetCurText(area, text);
        }
    }
    out_ << "] ";
}

}  // namespace

void WritePageAsText(PageModel& model, std::string_view currentAddress, const FormControlState& controls,
                     std::ostream& out)
{
    out << currentAddress << kLineEnd;
    TextRendering rendering(controls, out);
    for (const HtmlElement* element = model.m_firstElement; element; element = element->next)
        rendering.Write(*element);
}

#include "document/core/save/AsciiWriter.h"

#include <algorithm>
#include <string>

#include "document/core/PageModel.h"
#include "document/core/save/FormControlState.h"

namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kParagraphEnd = "\r\n\r\n";

bool ControlExists(std::int16_t controlId) { return controlId > 0; }

class TextRendering {
public:
    TextRendering(const FormControlState& controls, std::ostream& out) : m_controls(controls), m_out(out) {}

    void Write(const HtmlElement& element);
    // Writes only bytes from .. to of a text run's text (other elements whole).
    void WritePart(const HtmlElement& element, std::size_t from, std::size_t to);
    // A part of the page starts as a line does, inside or outside preformatted text.
    void StartPart(bool inPre)
    {
        m_atLineStart = true;
        m_inPre = inPre;
    }

private:
    void WriteTag(const HtmlElement& element);
    void WriteBlockOfToday(const HtmlElement& element);
    void WriteText(std::string_view run, bool joinsPrevious);
    void WriteInput(HtmlInput& input);
    void WriteButton(const HtmlInput& input, std::string_view defaultLabel);
    void WriteSelect(HtmlSelect& select);
    void WriteTextArea(HtmlTextArea& area);
    void Break(std::string_view text)
    {
        m_out << text;
        m_atLineStart = true;
        m_endsWithSpace = false;
    }

    const FormControlState& m_controls;
    std::ostream& m_out;
    bool m_atLineStart = false;
    bool m_inPre = false;
    bool m_endsWithSpace = false;  // the last text written ended with a space
    int m_cellsInRow = 0;
};

void TextRendering::Write(const HtmlElement& element)
{
    switch (element.type) {
    case ELEM_TEXT:
        WriteText(element.text.view(), element.joinsPrevious != 0);
        break;
    case ELEM_TITLE: case ELEM_H1: case ELEM_H2: case ELEM_H3: case ELEM_H4: case ELEM_H5: case ELEM_H6:
    case ELEM_P: case ELEM_BLOCKQUOTE:
        Break(kParagraphEnd);
        break;
    case ELEM_ADDRESS: case ELEM_UL: case ELEM_OL: case ELEM_LI: case ELEM_DL: case ELEM_DT: case ELEM_DD:
    case ELEM_PRE: case ELEM_MENU: case ELEM_DIR: case ELEM_FORM: case ELEM_BR:
        Break(kLineEnd);
        break;
    default:
        WriteTag(element);
        break;
    }
    if (element.type == ELEM_PRE)
        m_inPre = element.isStart == 1;
}

// Blocks of today end a line; a table row is a line with its cells parted by tabs.
void TextRendering::WriteBlockOfToday(const HtmlElement& element)
{
    switch (element.role) {
    case ROLE_BLOCK: case ROLE_TABLE: case ROLE_TABLE_ROW: case ROLE_TABLE_CAPTION:
        if (!m_atLineStart)
            Break(kLineEnd);
        m_cellsInRow = 0;
        break;
    case ROLE_TABLE_CELL: case ROLE_TABLE_HEADER:
        if (element.isStart == 1 && m_cellsInRow++ > 0) {
            m_out << '\t';
            m_atLineStart = true;  // the tab parts the cells
        }
        break;
    default:
        break;
    }
}

void TextRendering::WriteTag(const HtmlElement& element)
{
    if (element.type == ELEM_INPUT || element.type == ELEM_SELECT || element.type == ELEM_TEXTAREA)
        m_endsWithSpace = false;  // a control's text is not the page's: the text after it keeps its space
    switch (element.type) {
    case ELEM_UNKNOWN: case ELEM_CENTER:
        if (element.type == ELEM_CENTER && !m_atLineStart)
            Break(kLineEnd);
        WriteBlockOfToday(element);
        break;
    case ELEM_HR:
        m_out << kLineEnd << std::string(kRuleWidth, '-');
        Break(kLineEnd);
        break;
    case ELEM_INPUT:
        if (element.input())
            WriteInput(*element.input());
        m_atLineStart = false;
        break;
    case ELEM_SELECT:
        if (element.select()) {
            WriteSelect(*element.select());
            m_atLineStart = false;
        }
        break;
    case ELEM_TEXTAREA:
        if (element.textArea()) {
            WriteTextArea(*element.textArea());
            m_atLineStart = false;
        }
        break;
    default:
        break;
    }
}

// Two runs on a line are parted by one space when the source has white space
// between them, and joined when it has none; preformatted text is written as
// it is.
void TextRendering::WritePart(const HtmlElement& element, std::size_t from, std::size_t to)
{
    if (element.type != ELEM_TEXT) {
        Write(element);
        return;
    }
    const std::string_view text = element.text.view();
    from = std::min(from, text.size());
    to = std::clamp(to, from, text.size());
    WriteText(text.substr(from, to - from), element.joinsPrevious != 0);
}

void TextRendering::WriteText(std::string_view run, bool joinsPrevious)
{
    if (!m_inPre)
        run.remove_prefix(std::min(run.size(), run.find_first_not_of(' ')));
    const bool separate = !m_atLineStart && !joinsPrevious && !m_endsWithSpace;
    if (separate)
        m_out << ' ';
    m_out << run;
    m_atLineStart = !run.empty() && run.back() == '\n';
    m_endsWithSpace = run.empty() ? separate || m_endsWithSpace : run.back() == ' ';
}

void TextRendering::WriteInput(HtmlInput& input)
{
    const bool exists = ControlExists(input.controlId);
    switch (input.type) {
    case INPUT_TEXT: case INPUT_INT: case INPUT_FLOAT: case INPUT_URL: {
        m_out << " [";
        if (exists) {
            const std::string text = m_controls.ControlText(input.controlId);
            if (!text.empty()) {
                m_out << text;
                SetCurValue(input, text);
            }
        }
        m_out << "] ";
        break;
    }
    case INPUT_CHECKBOX: case INPUT_RADIO:
        if (exists) {
            input.curChecked = m_controls.IsChecked(input.controlId) ? 1 : 0;
            m_out << (input.curChecked ? " x " : " o ");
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
    m_out << " <";
    if (ControlExists(input.controlId))
        m_out << (input.value.empty() ? defaultLabel : input.value.view());
    m_out << "> ";
}

void TextRendering::WriteSelect(HtmlSelect& select)
{
    m_out << " [";
    if (ControlExists(select.controlId)) {
        const int selected = m_controls.SelectedIndex(select.controlId);
        int position = 0;
        for (HtmlOption* option = select.firstOption; option; option = option->next, ++position) {
            option->curSelected = position == selected ? 1 : 0;
            // The list shows an option without text as a single space.
            if (option->curSelected)
                m_out << (option->text.empty() ? std::string_view(" ") : option->text.view());
        }
    }
    m_out << "] ";
}

void TextRendering::WriteTextArea(HtmlTextArea& area)
{
    m_out << "\r\n[";
    if (ControlExists(area.controlId)) {
        const std::string text = m_controls.ControlText(area.controlId);
        if (!text.empty()) {
            m_out << text;
            SetCurText(area, text);
        }
    }
    m_out << "] ";
}

}  // namespace

void WriteSpanAsText(PageModel& model, const ElementSpan& span, const FormControlState& controls,
                     std::ostream& out)
{
    bool inPre = false;
    const HtmlElement* element = model.m_firstElement;
    for (; element && element != span.first; element = element->next)
        if (element->type == ELEM_PRE) inPre = element->isStart == 1;
    TextRendering rendering(controls, out);
    rendering.StartPart(inPre);
    for (; element; element = element->next) {
        const bool isFirst = element == span.first;
        const bool isLast = element == span.last;
        rendering.WritePart(*element, isFirst ? span.firstOffset : 0, isLast ? span.lastOffset : std::string_view::npos);
        if (isLast) break;
    }
}

void WritePageAsText(PageModel& model, std::string_view currentAddress, const FormControlState& controls,
                     std::ostream& out)
{
    out << currentAddress << kLineEnd;
    TextRendering rendering(controls, out);
    for (const HtmlElement* element = model.m_firstElement; element; element = element->next)
        rendering.Write(*element);
}

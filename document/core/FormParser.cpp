#include "document/core/FormParser.h"

#include <algorithm>
#include <cctype>

#include "document/core/HtmlLexical.h"
#include "document/core/PageModel.h"

namespace {

bool ContainsAny(std::string_view text, std::initializer_list<std::string_view> words)
{
    return std::any_of(words.begin(), words.end(),
                       [&](std::string_view word) { return text.find(word) != std::string_view::npos; });
}

std::int16_t Clamped(long value, int low, int high)
{
    return static_cast<std::int16_t>(std::clamp<long>(value, low, high));
}

InputType InputTypeFromValue(std::string_view value)
{
    struct Prefix {
        std::string_view name;
        InputType type;
    };
    // Prefix tests in this order: "int" is tested before "image", "reset"
    // after "radio", so a longer name may not hide behind a shorter one.
    static constexpr Prefix kTypes[] = {
        {"text", INPUT_TEXT},         {"int", INPUT_INT},       {"float", INPUT_FLOAT},
        {"url", INPUT_URL},           {"checkbox", INPUT_CHECKBOX}, {"hidden", INPUT_HIDDEN},
        {"radio", INPUT_RADIO},       {"image", INPUT_IMAGE},   {"submit", INPUT_SUBMIT},
        {"reset", INPUT_RESET},       {"date", INPUT_DATE},     {"audio", INPUT_AUDIO},
        {"scribble", INPUT_SCRIBBLE}, {"range", INPUT_RANGE}};
    if (value.empty())
        return INPUT_TEXT;
    for (const Prefix& prefix : kTypes) {
        if (MatchTagName(value, prefix.name))
            return prefix.type;
    }
    return INPUT_TEXT;
}

} // namespace

long ReadDecimal(std::string_view value, long fallback)
{
    if (value.empty())
        return fallback;
    std::size_t i = 0;
    while (i < value.size() && std::isspace(static_cast<unsigned char>(value[i])))
        ++i;
    bool negative = false;
    if (i < value.size() && (value[i] == '+' || value[i] == '-'))
        negative = value[i++] == '-';
    long number = 0;
    constexpr long kCeiling = 1000000;  // far beyond every clamp, far below overflow
    for (; i < value.size() && value[i] >= '0' && value[i] <= '9'; ++i)
        number = std::min(kCeiling, number * 10 + (value[i] - '0'));
    return negative ? -number : number;
}

short AlignFromValue(std::string_view value)
{
    if (MatchTagName(value, "top"))
        return ALIGN_TOP;
    if (MatchTagName(value, "middle"))
        return ALIGN_MIDDLE;
    return ALIGN_BOTTOM;
}

void ParseForm(PageModel& model, std::string& afterName)
{
    SkipLeadingSpaces(afterName);
    if (afterName.empty())
        return;
    std::string action, method;
    GetAttribute(model, afterName, "action", action);
    if (action.empty())
        return;  // fields that follow stay with the previous form
    GetAttribute(model, afterName, "method", method);
    HtmlForm& form = model.AppendForm();
    form.action = model.KeepText(action);
    form.method = ContainsAny(method, {"POST", "Post", "post"}) ? METHOD_POST : METHOD_GET;
}

void ParseInput(PageModel& model, HtmlElement& element, std::string& afterName)
{
    SkipLeadingSpaces(afterName);
    if (afterName.empty() || !model.m_curForm)
        return;
    std::string name, type, size, maxLength, value, src, align, unused;
    GetAttribute(model, afterName, "name", name);
    GetAttribute(model, afterName, "type", type);
    GetAttribute(model, afterName, "size", size);
    GetAttribute(model, afterName, "maxlength", maxLength);
    GetAttribute(model, afterName, "value", value);
    const bool checked = GetAttribute(model, afterName, "checked", unused);
    const bool disabled = GetAttribute(model, afterName, "disabled", unused);
    const bool error = GetAttribute(model, afterName, "error", unused);
    GetAttribute(model, afterName, "src", src);
    GetAttribute(model, afterName, "align", align);

    HtmlInput& input = model.AppendInput(*model.m_curForm);
    input.name = model.KeepTextOrNull(name);
    input.type = InputTypeFromValue(type);
    input.size = Clamped(ReadDecimal(size, 20), 1, kMaxInputSize);
    input.maxLength = Clamped(ReadDecimal(maxLength, 9999), 1, kMaxFieldNumber);
    const std::string_view shown = std::string_view(value).substr(0, static_cast<std::size_t>(input.size));
    input.value = model.KeepText(shown);
    input.curValue = model.KeepText(shown);
    input.checked = checked ? 1 : 0;
    input.disabled = disabled ? 1 : 0;
    input.error = error ? 1 : 0;
    input.src = model.KeepTextOrNull(src);
    input.align = AlignFromValue(align);
    element.SetInput(&input);
}

void ParseTextArea(PageModel& model, HtmlElement& element, std::string& afterName)
{
    SkipLeadingSpaces(afterName);
    if (afterName.empty() || !model.m_curForm)
        return;
    std::string name, rows, cols;
    GetAttribute(model, afterName, "name", name);
    GetAttribute(model, afterName, "rows", rows);
    GetAttribute(model, afterName, "cols", cols);

    HtmlTextArea& area = model.AppendTextArea(*model.m_curForm);
    area.name = model.KeepTextOrNull(name);
    area.rows = Clamped(ReadDecimal(rows, 5), 1, kMaxFieldNumber);
    area.cols = Clamped(ReadDecimal(cols, 40), 1, kMaxFieldNumber);
    area.text = model.KeepText("");
    area.curText = model.KeepText("");
    element.SetTextArea(&area);
}

void ParseSelect(PageModel& model, HtmlElement& element, std::string& afterName)
{
    SkipLeadingSpaces(afterName);
    if (afterName.empty() || !model.m_curForm)
        return;
    std::string name, size;
    GetAttribute(model, afterName, "name", name);
    GetAttribute(model, afterName, "size", size);

    HtmlSelect& select = model.AppendSelect(*model.m_curForm);
    select.name = model.KeepTextOrNull(name);
    select.multiple = ContainsAny(afterName, {"multiple", "Multiple", "MULTIPLE"}) ? 1 : 0;
    select.size = Clamped(ReadDecimal(size, 5), 1, kMaxFieldNumber);
    element.SetSelect(&select);
}

void ParseOption(PageModel& model, std::string& afterName)
{
    SkipLeadingSpaces(afterName);
    if (!model.m_curSelect)
        return;
    std::string value;
    GetAttribute(model, afterName, "value", value);

    HtmlOption& option = model.AppendOption(*model.m_curSelect);
    option.value = model.KeepTextOrNull(value);
    option.selected = ContainsAny(afterName, {"selected", "Selected", "SELECTED"}) ? 1 : 0;
    option.curSelected = option.selected;
}

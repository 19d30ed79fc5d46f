// Form controls in the flow: each control's box is computed from the pen
// and stored in its record, and its child window (when one was created) is
// moved there and shown on every pass that reaches it.
#include <algorithm>

#include "display/core/DisplayText.h"
#include "display/core/LayoutMath.h"
#include "display/core/LayoutPass.h"

namespace {

constexpr int kCheckBoxLine = 26;  // a check box wants a line this tall
constexpr int kMinListWidth = 200;

template <typename Record>
void StoreBox(Record& record, std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom)
{
    record.left = Wrap32(left);
    record.top = Wrap32(top);
    record.right = Wrap32(right);
    record.bottom = Wrap32(bottom);
}

bool InRange(int id, int first, int count) { return id >= first && id < first + count; }

} // namespace

void LayoutPass::MoveControlIfCreated(std::int16_t id, std::int32_t left, std::int32_t top,
                                      std::int32_t right, std::int32_t bottom)
{
    if (!InRange(id, kFirstEditId, m_v.m_editCount) && !InRange(id, kFirstButtonId, m_v.m_buttonCount))
        return;
    m_dc.MoveControl(id, left, top, Wrap32(std::int64_t{right} - left), Wrap32(std::int64_t{bottom} - top));
    m_dc.ShowControl(id, true);
}

void LayoutPass::Input(HtmlInput& input)
{
    const std::int64_t penY = m_v.m_penY;
    switch (input.type) {
    case INPUT_TEXT: case INPUT_INT: case INPUT_FLOAT: case INPUT_DATE: case INPUT_URL: {
        UsePageFont(FontSlot::Normal);
        const TextMetrics tm = m_dc.GetTextMetrics();
        const std::int64_t left = std::int64_t{m_v.m_penX} + 4;
        m_v.m_penX = Wrap16(m_v.m_penX + std::int64_t{tm.maxCharWidth + tm.aveCharWidth} * input.size / 2 + 14);
        StoreBox(input, left, penY + 1, m_v.m_penX, penY + m_v.m_lineHeight - 1);
        break;
    }
    case INPUT_CHECKBOX: case INPUT_RADIO: {
        UsePageFont(FontSlot::Normal);
        const int lift = m_v.m_lineHeight < kCheckBoxLine ? kCheckBoxLine - m_v.m_lineHeight : 0;
        if (lift > 0) m_v.m_penY = Wrap32(std::int64_t{m_lineTop} + lift);
        const std::int64_t left = m_v.m_penX;
        m_v.m_penX = Wrap16(std::int64_t{m_v.m_penX} + 17);
        StoreBox(input, left, std::int64_t{m_v.m_penY} - 1, m_v.m_penX,
                 std::int64_t{m_v.m_penY} + m_v.m_lineHeight + lift - 9);
        break;
    }
    case INPUT_SUBMIT: case INPUT_RESET: {
        UsePageFont(FontSlot::Normal);
        std::string_view label = input.value.view();
        if (label.empty()) label = input.type == INPUT_SUBMIT ? "Submit" : "Reset";
        m_runEncoding = EncodingOf(label);
        const std::int64_t left = std::int64_t{m_v.m_penX} + 4;
        m_v.m_penX = Wrap16(std::int64_t{m_v.m_penX} + Extent(label) + 24);
        StoreBox(input, left, penY + 1, m_v.m_penX, penY + m_v.m_lineHeight - 1);
        break;
    }
    default:
        break;  // hidden, range, image, scribble, audio: the last stored box
    }
    MoveControlIfCreated(input.controlId, input.left, input.top, input.right, input.bottom);
}

void LayoutPass::Select(HtmlSelect& select)
{
    if (!InRange(select.controlId, kFirstListId, m_v.m_listCount)) return;
    UsePageFont(FontSlot::Normal);
    int widest = 0;
    for (const HtmlOption* option = select.firstOption; option != nullptr; option = option->next) {
        m_runEncoding = EncodingOf(option->text.view());
        widest = std::max(widest, Extent(option->text.view()));
    }
    const std::int64_t penY = m_v.m_penY;
    const std::int64_t left = std::int64_t{m_v.m_penX} + 4;
    m_v.m_penX = Wrap16(std::int64_t{m_v.m_penX} + (widest + 25 < kMinListWidth ? kMinListWidth : widest + 25));
    // The box is the list's with its drop-down part open, five lines; the
    // closed control takes one line of it, as a field does.
    StoreBox(select, left, penY + 1, m_v.m_penX, penY + std::int64_t{m_v.m_lineHeight - 1} * kListOpenLines);
    if (m_relayout) {
        const std::int64_t closedBottom = penY + m_v.m_lineHeight - 1;
        m_dc.ShowControl(select.controlId, false);
        m_dc.MoveControl(select.controlId, select.left, select.top, Wrap32(std::int64_t{select.right} - select.left),
                        Wrap32(closedBottom - select.top));
        m_dc.ShowControl(select.controlId, true);
    }
}

void LayoutPass::TextArea(HtmlTextArea& area)
{
    if (!InRange(area.controlId, kFirstEditId, m_v.m_editCount)) return;
    // The fixed-width font is selected for measuring only: the text font stays.
    SelectObject(m_v.FontObject(FontSlot::FixedWidth));
    const TextMetrics tm = m_dc.GetTextMetrics();
    const std::int64_t height = tm.height;
    m_v.m_lineHeight = Wrap16(std::max<std::int64_t>(m_v.m_lineHeight, height + m_v.m_lineSpacing));
    const std::int64_t left = std::int64_t{m_v.m_penX} + 4;
    const std::int64_t top = std::int64_t{m_v.m_penY} + 1;
    m_v.m_penX = Wrap16(std::int64_t{m_v.m_penX} + std::int64_t{area.cols} * tm.maxCharWidth);
    m_v.m_penY = Wrap32(std::int64_t{m_v.m_penY} + height * (std::int64_t{area.rows} + 1) + height * 2 / 3);
    StoreBox(area, left, top, m_v.m_penX, m_v.m_penY);
    m_v.m_penX = LineStart();
    m_v.m_penY = Wrap32(std::int64_t{m_v.m_penY} + m_v.m_lineSpacing);
    SetLineTop(m_v.m_penY);
    MoveControlIfCreated(area.controlId, area.left, area.top, area.right, area.bottom);
    const PageFontObject& normal = m_v.FontObject(FontSlot::Normal);
    SelectObject(normal);
    m_v.m_curFont = &normal;
}

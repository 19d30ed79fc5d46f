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
    if (!InRange(id, kFirstEditId, v_.m_editCount) && !InRange(id, kFirstButtonId, v_.m_buttonCount))
        return;
    dc_.MoveControl(id, left, top, Wrap32(std::int64_t{right} - left), Wrap32(std::int64_t{bottom} - top));
    dc_.ShowControl(id, true);
}

void LayoutPass::Input(HtmlInput& input)
{
    const std::int64_t penY = v_.m_penY;
    switch (input.type) {
    case INPUT_TEXT: case INPUT_INT: case INPUT_FLOAT: case INPUT_DATE: case INPUT_URL: {
        UsePageFont(FontSlot::Normal);
        const TextMetrics tm = dc_.GetTextMetrics();
        const std::int64_t left = std::int64_t{v_.m_penX} + 4;
        v_.m_penX = Wrap16(v_.m_penX + std::int64_t{tm.maxCharWidth + tm.aveCharWidth} * input.size / 2 + 14);
        StoreBox(input, left, penY + 1, v_.m_penX, penY + v_.m_lineHeight - 1);
        break;
    }
    case INPUT_CHECKBOX: case INPUT_RADIO: {
        UsePageFont(FontSlot::Normal);
        const int lift = v_.m_lineHeight < kCheckBoxLine ? kCheckBoxLine - v_.m_lineHeight : 0;
        if (lift > 0) v_.m_penY = Wrap32(std::int64_t{lineTop_} + lift);
        const std::int64_t left = v_.m_penX;
        v_.m_penX = Wrap16(std::int64_t{v_.m_penX} + 17);
        StoreBox(input, left, std::int64_t{v_.m_penY} - 1, v_.m_penX,
                 std::int64_t{v_.m_penY} + v_.m_lineHeight + lift - 9);
        break;
    }
    case INPUT_SUBMIT: case INPUT_RESET: {
        UsePageFont(FontSlot::Normal);
        std::string_view label = input.value.view();
        if (label.empty()) label = input.type == INPUT_SUBMIT ? "Submit" : "Reset";
        runEncoding_ = EncodingOf(label);
        const std::int64_t left = std::int64_t{v_.m_penX} + 4;
        v_.m_penX = Wrap16(std::int64_t{v_.m_penX} + Extent(label) + 24);
        StoreBox(input, left, penY + 1, v_.m_penX, penY + v_.m_lineHeight - 1);
        break;
    }
    default:
        break;  // hidden, range, image, scribble, audio: the last stored box
    }
    MoveControlIfCreated(input.controlId, input.left, input.top, input.right, input.bottom);
}

void LayoutPass::Select(HtmlSelect& select)
{
    if (!InRange(select.controlId, kFirstListId, v_.m_listCount)) return;
    UsePageFont(FontSlot::Normal);
    int widest = 0;
    for (const HtmlOption* option = select.firstOption; option != nullptr; option = option->next) {
        runEncoding_ = EncodingOf(option->text.view());
        widest = std::max(widest, Extent(option->text.view()));
    }
    const std::int64_t penY = v_.m_penY;
    const std::int64_t left = std::int64_t{v_.m_penX} + 4;
    v_.m_penX = Wrap16(std::int64_t{v_.m_penX} + (widest + 25 < kMinListWidth ? kMinListWidth : widest + 25));
    // The box is the list's with its drop-down part open, five lines; the
    // closed control takes one line of it, as a field does.
    StoreBox(select, left, penY + 1, v_.m_penX, penY + std::int64_t{v_.m_lineHeight - 1} * kListOpenLines);
    if (relayout_) {
        const std::int64_t closedBottom = penY + v_.m_lineHeight - 1;
        dc_.ShowControl(select.controlId, false);
        dc_.MoveControl(select.controlId, select.left, select.top, Wrap32(std::int64_t{select.right} - select.left),
                        Wrap32(closedBottom - select.top));
        dc_.ShowControl(select.controlId, true);
    }
}

void LayoutPass::TextArea(HtmlTextArea& area)
{
    if (!InRange(area.controlId, kFirstEditId, v_.m_editCount)) return;
    // The fixed-width font is selected for measuring only: the text font stays.
    SelectObject(v_.FontObject(FontSlot::FixedWidth));
    const TextMetrics tm = dc_.GetTextMetrics();
    const std::int64_t height = tm.height;
    v_.m_lineHeight = Wrap16(std::max<std::int64_t>(v_.m_lineHeight, height + v_.g_lineSpacing));
    const std::int64_t left = std::int64_t{v_.m_penX} + 4;
    const std::int64_t top = std::int64_t{v_.m_penY} + 1;
    v_.m_penX = Wrap16(std::int64_t{v_.m_penX} + std::int64_t{area.cols} * tm.maxCharWidth);
    v_.m_penY = Wrap32(std::int64_t{v_.m_penY} + height * (std::int64_t{area.rows} + 1) + height * 2 / 3);
    StoreBox(area, left, top, v_.m_penX, v_.m_penY);
    v_.m_penX = LineStart();
    v_.m_penY = Wrap32(std::int64_t{v_.m_penY} + v_.g_lineSpacing);
    lineTop_ = v_.m_penY;
    MoveControlIfCreated(area.controlId, area.left, area.top, area.right, area.bottom);
    const PageFontObject& normal = v_.FontObject(FontSlot::Normal);
    SelectObject(normal);
    v_.m_curFont = &normal;
}

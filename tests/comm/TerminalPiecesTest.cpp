// The terminal window's pieces that need no window: font sizes, the start
// banner and the clipboard steps with every failure.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "state/core/AppSettings.h"
#include "comm/CCommDoc.h"
#include "comm/terminal/StartBanner.h"
#include "comm/terminal/TerminalClipboard.h"
#include "comm/terminal/TerminalFontMath.h"

namespace {

// The quotient is rounded to the nearest whole number rather than cut. The first two cases are
// point sizes at 96 dpi, scaled by 96 over 72 as the font heights in the next test are.
TEST(TerminalFontMath, MulDivRoundsHalvesAwayFromZero)
{
    EXPECT_EQ(termfont::MulDiv(9, 96, 72), 12);
    EXPECT_EQ(termfont::MulDiv(10, 96, 72), 13);  // 13.33
    EXPECT_EQ(termfont::MulDiv(3, 1, 2), 2);      // 1.5
    // The exact quotient is -1.5, and it mirrors the positive case. Adding half the divisor before
    // a plain integer division would give -1 here, so the sign needs its own handling.
    EXPECT_EQ(termfont::MulDiv(-3, 1, 2), -2);
    // A zero divisor yields 0 instead of a division trap.
    EXPECT_EQ(termfont::MulDiv(5, 5, 0), 0);
    // The product is 2 to the power 60, which needs more than 32 bits but fits in 64, so the
    // multiplication must run in a wider type than int.
    EXPECT_EQ(termfont::MulDiv(1 << 30, 1 << 30, 1 << 30), 1 << 30) << "no overflow in between";
}

TEST(TerminalFontMath, SettingPointsBecomeTenthsAndBack)
{
    struct Case {
        int points;
        int dpi;
        int pixels;
        int tenths;
    };
    // Pixel heights are negative, the usual mark for a character height without leading. Going
    // back cuts instead of rounding: 10 points at 96 dpi become 13 pixels, and 13 * 720 / 96 =
    // 97.5 is stored as 97.
    const Case cases[] = {{9, 96, -12, 90}, {10, 96, -13, 97}, {12, 120, -20, 120}, {0, 96, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.points);
        EXPECT_EQ(termfont::PixelHeightFromPoints(c.points, c.dpi), c.pixels);
        EXPECT_EQ(termfont::TenthsFromPixelHeight(c.pixels, c.dpi), c.tenths);
    }
    EXPECT_EQ(termfont::PixelHeightFromTenths(90, 96), -12);
    // 97 * 96 / 720 is 12.93, cut to 12. A height of 13 pixels therefore doesn't survive the trip
    // through tenths, while 12 pixels, exactly 90 tenths, does.
    EXPECT_EQ(termfont::PixelHeightFromTenths(97, 96), -12) << "the multiply-divide truncates";
    EXPECT_EQ(termfont::TenthsFromPixelHeight(-12, 0), 0);
}

TEST(TerminalDocumentFont, TakesFaceSizeItalicAndBoldFromTheSetting)
{
    FontSetting setting;
    setting.font.faceName = "Courier New";
    setting.font.height = 10;
    setting.size = 10;
    setting.font.weight = 700;
    setting.font.italic = 1;
    std::string face;
    std::int16_t tenths = 0, italic = 0, bold = 0;
    CCommDoc::FromSetting(setting, 96, face, tenths, italic, bold);
    EXPECT_EQ(face, "Courier New");
    // A positive height counts as points, so 10 goes through 13 whole pixels and arrives as 97
    // tenths, not 100.
    EXPECT_EQ(tenths, 97);
    EXPECT_EQ(italic, 1);
    EXPECT_EQ(bold, 1);

    // Bold starts at exactly 700, so one less must already come out as regular.
    setting.font.weight = 699;
    setting.font.italic = 0;
    setting.font.height = -16;  // a font chosen this run holds its pixel height
    CCommDoc::FromSetting(setting, 96, face, tenths, italic, bold);
    // The size field still says 10, yet the negative height decides: 16 * 720 / 96 = 120 tenths.
    EXPECT_EQ(tenths, 120);
    EXPECT_EQ(italic, 0);
    EXPECT_EQ(bold, 0);
}

TEST(TerminalStartBanner, WordsColoursAndLineEnds)
{
    // The banner is compared byte for byte. Codes 33, 36 and 37 select yellow, cyan and white, and
    // each line ends in CR LF because a bare LF would move down without returning to the first
    // column.
    EXPECT_EQ(TerminalStartBanner(),
              "\x1b[33mUlvane\x1b[37m\r\n"
              "\r\n"
              "  \x1b[33mUlvane\x1b[37m is a full feature \x1b[36mWWW Internet browser\x1b[37m which does NOT\r\n"
              "  require a SLIP/PPP connection.\r\n"
              "\r\n");
}

// A clipboard that fails at one chosen step and records what was asked.
class FakeClipboard : public ClipboardAccess {
public:
    enum Step { None, HasTextStep, OpenStep, EmptyStep, SetStep, GetStep, CloseStep };
    explicit FakeClipboard(Step failing = None) : m_failing(failing) {}

    // This query isn't recorded, so a paste that stops here shows an empty list of calls.
    bool HasText() override { return m_failing != HasTextStep; }
    bool Open() override { return Did("open", OpenStep); }
    bool Empty() override { return Did("empty", EmptyStep); }
    // The text is kept only when the step succeeds, so a failing set leaves the earlier content in
    // place.
    bool SetText(const std::string& text) override
    {
        if (!Did("set", SetStep))
            return false;
        held = text;
        return true;
    }
    std::optional<std::string> GetText() override
    {
        if (!Did("get", GetStep))
            return std::nullopt;
        return held;
    }
    bool Close() override { return Did("close", CloseStep); }

    std::string held;
    std::vector<std::string> calls;

private:
    // The call is recorded before its outcome is decided, so a failing step still shows up in the
    // list.
    bool Did(const char* name, Step step)
    {
        calls.push_back(name);
        return m_failing != step;
    }
    Step m_failing;
};

// Wraps a string as the two callbacks a copy reads from, one for the size and one for the bytes.
// Both capture the text by value, so the source may outlive the argument.
CopySource SelectionOf(const std::string& text)
{
    return CopySource{[text] { return static_cast<std::int32_t>(text.size()); },
                      [text](char* buffer, std::int32_t size) {
                          // No more than the buffer's size is copied, and no terminating zero is
                          // added; the returned count is what tells the length.
                          const auto n = std::min<std::int32_t>(size, static_cast<std::int32_t>(text.size()));
                          std::memcpy(buffer, text.data(), static_cast<std::size_t>(n));
                          return n;
                      }};
}

struct Recorder {
    std::vector<std::string> messages;
    // The callback holds a pointer to this recorder, so the recorder must outlive the copy or
    // paste that uses it.
    ShowMessage Show()
    {
        return [this](const char* text) { messages.emplace_back(text); };
    }
};

TEST(TerminalCopy, DropsTheFinalLineEndOnly)
{
    // Two bytes come off the end whatever they are: "hello\r\n" goes from 7 to 5, "ab" ends up
    // empty, and "x", shorter than two, also gives an empty text and still counts as a copy.
    const std::pair<std::string, std::string> cases[] = {
        {"hello\r\n", "hello"}, {"one\r\ntwo\r\n", "one\r\ntwo"}, {"x", ""}, {"ab", ""}};
    for (const auto& [selected, expected] : cases) {
        FakeClipboard clipboard;
        Recorder recorder;
        EXPECT_TRUE(CopySelection(SelectionOf(selected), clipboard, recorder.Show()));
        EXPECT_EQ(clipboard.held, expected);
        EXPECT_TRUE(recorder.messages.empty());
        EXPECT_EQ(clipboard.calls, (std::vector<std::string>{"open", "empty", "set", "close"}));
    }
}

TEST(TerminalCopy, NothingSelectedTouchesNoClipboard)
{
    FakeClipboard clipboard;
    Recorder recorder;
    EXPECT_FALSE(CopySelection(SelectionOf(""), clipboard, recorder.Show()));
    // The source promises 5 bytes but delivers none, which is treated like an empty selection.
    CopySource refusing{[] { return 5; }, [](char*, std::int32_t) { return 0; }};
    EXPECT_FALSE(CopySelection(refusing, clipboard, recorder.Show()));
    // The largest possible size must be turned down quietly too, before the clipboard is opened.
    CopySource huge{[] { return INT32_MAX; }, [](char*, std::int32_t) { return 1; }};
    EXPECT_FALSE(CopySelection(huge, clipboard, recorder.Show()));
    EXPECT_TRUE(clipboard.calls.empty());
    EXPECT_TRUE(recorder.messages.empty());
}

TEST(TerminalCopy, EveryFailingStepSaysSoAndLeavesTheClipboardClosed)
{
    using S = FakeClipboard;
    struct Case {
        S::Step failing;
        std::vector<std::string> messages;
        std::vector<std::string> calls;
    };
    // Close follows once the open has succeeded, even when a later step fails; after a failed open
    // there is nothing to close. One failure brings one message.
    const Case cases[] = {
        {S::OpenStep, {"Can not open clipboard!"}, {"open"}},
        {S::EmptyStep, {"Can not empty clipboard!"}, {"open", "empty", "close"}},
        {S::SetStep, {"Can not set clipboard data!"}, {"open", "empty", "set", "close"}},
        {S::CloseStep, {"Can not close clipboard!"}, {"open", "empty", "set", "close"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.messages.front());
        FakeClipboard clipboard(c.failing);
        Recorder recorder;
        CopySelection(SelectionOf("line\r\n"), clipboard, recorder.Show());
        EXPECT_EQ(recorder.messages, c.messages);
        EXPECT_EQ(clipboard.calls, c.calls);
    }
}

TEST(TerminalPaste, CarriageReturnsAreLeftOutAndAZeroEndsTheText)
{
    EXPECT_EQ(PastedBytes("a\r\nb"), "a\nb");
    EXPECT_EQ(PastedBytes("\r\r"), "");
    // The explicit length keeps the zero inside the string; built from the bare literal it would
    // stop at "ab" and prove nothing.
    EXPECT_EQ(PastedBytes(std::string("ab\0cd", 5)), "ab");

    FakeClipboard clipboard;
    clipboard.held = "a\r\nb";
    Recorder recorder;
    std::string sent;
    EXPECT_TRUE(PasteClipboard(clipboard, [&sent](const std::string& b) { sent += b; }, recorder.Show()));
    EXPECT_EQ(sent, "a\nb");
    EXPECT_EQ(clipboard.calls, (std::vector<std::string>{"open", "get", "close"}));
}

TEST(TerminalPaste, EveryFailingStepSaysSoAndSendsNothing)
{
    using S = FakeClipboard;
    struct Case {
        S::Step failing;
        std::string held;
        std::vector<std::string> messages;
        std::vector<std::string> calls;
    };
    // An empty text is no error but still returns false. The failing close with "x" shows that the
    // clipboard is closed before anything is sent, because the text already fetched never reaches
    // the line.
    const Case cases[] = {
        {S::HasTextStep, "x", {}, {}},
        {S::OpenStep, "x", {"Can not open clipboard!"}, {"open"}},
        {S::GetStep, "x", {"Can not get clipboard data!"}, {"open", "get", "close"}},
        {S::CloseStep, "x", {"Can not close clipboard!"}, {"open", "get", "close"}},
        {S::CloseStep, "", {"Can not close clipboard!"}, {"open", "get", "close"}},
        {S::None, "", {}, {"open", "get", "close"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.failing));
        FakeClipboard clipboard(c.failing);
        clipboard.held = c.held;
        Recorder recorder;
        std::string sent;
        EXPECT_FALSE(PasteClipboard(clipboard, [&sent](const std::string& b) { sent += b; }, recorder.Show()));
        EXPECT_EQ(sent, "");
        EXPECT_EQ(recorder.messages, c.messages);
        EXPECT_EQ(clipboard.calls, c.calls);
    }
}

} // namespace

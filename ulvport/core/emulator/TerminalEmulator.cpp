#include "ulvport/core/emulator/TerminalEmulator.h"

#include "ulvport/core/emulator/KeyEncoder.h"
#include "ulvport/core/emulator/Utf8.h"

#include <vterm.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace ulvport {

namespace {

constexpr uint32_t kWideContinuation = 0xFFFFFFFF;

TermColor FromVterm(const VTermColor& color, bool isDefault)
{
    if (isDefault)
        return {};
    if (VTERM_COLOR_IS_INDEXED(&color))
        return TermColor::Indexed(color.indexed.idx);
    return TermColor::Rgb(color.rgb.red, color.rgb.green, color.rgb.blue);
}

VTermColor ToVterm(const TermColor& color, bool foreground)
{
    VTermColor out;
    if (color.kind == TermColor::Kind::Rgb) {
        vterm_color_rgb(&out, color.red, color.green, color.blue);
    } else {
        vterm_color_indexed(&out, color.kind == TermColor::Kind::Indexed ? color.index : (foreground ? 7 : 0));
        if (color.kind == TermColor::Kind::Default)
            out.type |= foreground ? VTERM_COLOR_DEFAULT_FG : VTERM_COLOR_DEFAULT_BG;
    }
    return out;
}

TermCell FromVterm(const VTermScreenCell& cell)
{
    TermCell out;
    if (cell.chars[0] == kWideContinuation) {
        out.width = 0;
    } else {
        out.ch = cell.chars[0];
        out.combining = cell.chars[0] != 0 ? cell.chars[1] : 0;
        out.width = static_cast<uint8_t>(std::clamp<int>(cell.width, 1, 2));
    }
    out.attrs.bold = cell.attrs.bold;
    out.attrs.underline = cell.attrs.underline != VTERM_UNDERLINE_OFF;
    out.attrs.italic = cell.attrs.italic;
    out.attrs.blink = cell.attrs.blink;
    out.attrs.reverse = cell.attrs.reverse;
    out.attrs.strike = cell.attrs.strike;
    out.fg = FromVterm(cell.fg, VTERM_COLOR_IS_DEFAULT_FG(&cell.fg));
    out.bg = FromVterm(cell.bg, VTERM_COLOR_IS_DEFAULT_BG(&cell.bg));
    return out;
}

VTermScreenCell ToVterm(const TermCell& cell)
{
    VTermScreenCell out{};
    out.chars[0] = cell.width == 0 ? kWideContinuation : cell.ch;
    out.chars[1] = cell.width == 0 ? 0 : cell.combining;
    out.width = static_cast<char>(cell.width == 0 ? 1 : cell.width);
    out.attrs.bold = cell.attrs.bold;
    out.attrs.underline = cell.attrs.underline ? VTERM_UNDERLINE_SINGLE : VTERM_UNDERLINE_OFF;
    out.attrs.italic = cell.attrs.italic;
    out.attrs.blink = cell.attrs.blink;
    out.attrs.reverse = cell.attrs.reverse;
    out.attrs.strike = cell.attrs.strike;
    out.fg = ToVterm(cell.fg, true);
    out.bg = ToVterm(cell.bg, false);
    return out;
}

// Cell col of a scrollback line; blank past its end.
TermCell StoredCell(const Scrollback::Line& line, size_t col)
{
    if ((col + 1) * sizeof(VTermScreenCell) > line.size())
        return {};
    VTermScreenCell cell;
    std::memcpy(&cell, line.data() + col * sizeof(VTermScreenCell), sizeof cell);
    return FromVterm(cell);
}

TermRect FromVterm(const VTermRect& rect)
{
    return {rect.start_row, rect.end_row, rect.start_col, rect.end_col};
}

}  // namespace

struct EmulatorCallbacks {
    static TerminalEmulator& Self(void* user) { return *static_cast<TerminalEmulator*>(user); }

    static int Damage(VTermRect rect, void* user)
    {
        Self(user).AddDamage(FromVterm(rect));
        return 1;
    }
    static int MoveRect(VTermRect dest, VTermRect src, void* user)
    {
        Self(user).AddDamage(FromVterm(dest).United(FromVterm(src)));
        return 1;
    }
    static int MoveCursor(VTermPos pos, VTermPos oldpos, int visible, void* user)
    {
        TerminalEmulator& self = Self(user);
        self.m_damage.cursorMoved = true;
        self.AddDamage({oldpos.row, oldpos.row + 1, oldpos.col, oldpos.col + 1});
        self.AddDamage({pos.row, pos.row + 1, pos.col, pos.col + 1});
        return 1;
    }
    static int TermProp(VTermProp prop, VTermValue* value, void* user)
    {
        TerminalEmulator& self = Self(user);
        if (prop == VTERM_PROP_CURSORVISIBLE) {
            self.m_cursorVisible = value->boolean != 0;
            self.m_damage.cursorMoved = true;
        } else if (prop == VTERM_PROP_ALTSCREEN) {
            self.m_altScreen = value->boolean != 0;
        }
        return 1;
    }
    static int Bell(void* user)
    {
        ++Self(user).m_damage.bells;
        return 1;
    }
    static int PushLine(int cols, const VTermScreenCell* cells, void* user)
    {
        TerminalEmulator& self = Self(user);
        ++self.m_damage.linesScrolledOff;
        if (self.m_scrollback.Limit() == 0)
            return 1;
        Scrollback::Line& line = self.m_scrollback.AppendNewest();
        line.resize(static_cast<size_t>(cols) * sizeof(VTermScreenCell));
        std::memcpy(line.data(), cells, line.size());
        return 1;
    }
    static int PopLine(int cols, VTermScreenCell* cells, void* user)
    {
        TerminalEmulator& self = Self(user);
        Scrollback::Line line;
        if (!self.m_scrollback.PopNewest(line))
            return 0;
        self.m_damage.scrollbackCleared = true;
        // The line may come back narrower than it went: a wide character
        // that no longer fits, or a continuation without its character, is
        // blank (libvterm 0.1.4 crashes on a wide character in the last column).
        bool afterWide = false;
        for (int c = 0; c < cols; ++c) {
            TermCell cell = StoredCell(line, static_cast<size_t>(c));
            if ((cell.width == 2 && c + 1 >= cols) || (cell.width == 0 && !afterWide))
                cell = TermCell{};
            afterWide = cell.width == 2;
            cells[c] = ToVterm(cell);
        }
        return 1;
    }
    static void Output(const char* bytes, size_t len, void* user) { Self(user).Emit({bytes, len}); }

    static constexpr VTermScreenCallbacks kScreen = {
        Damage, MoveRect, MoveCursor, TermProp, Bell, nullptr, PushLine, PopLine,
    };
};

TerminalEmulator::TerminalEmulator(int rows, int cols)
    : m_rows(std::clamp(rows, 1, kMaxRows)), m_cols(std::clamp(cols, 1, kMaxCols))
{
    m_vterm = vterm_new(m_rows, m_cols);
    vterm_set_utf8(m_vterm, 1);
    vterm_output_set_callback(m_vterm, EmulatorCallbacks::Output, this);
    m_state = vterm_obtain_state(m_vterm);
    m_screen = vterm_obtain_screen(m_vterm);
    vterm_screen_set_callbacks(m_screen, &EmulatorCallbacks::kScreen, this);
    vterm_screen_set_damage_merge(m_screen, VTERM_DAMAGE_SCROLL);
    vterm_screen_enable_altscreen(m_screen, 1);
    vterm_screen_reset(m_screen, 1);
    EnterEmulationModes();
}

TerminalEmulator::~TerminalEmulator() { vterm_free(m_vterm); }

StreamAdapter& TerminalEmulator::CurrentAdapter()
{
    switch (m_emulation) {
    case Emulation::Tty: return m_tty;
    case Emulation::Ansi: return m_ansi;
    case Emulation::Vt52: return m_vt52;
    case Emulation::Vt100: break;
    }
    return m_vt100;
}

void TerminalEmulator::WriteToScreen(const std::string& bytes)
{
    if (!bytes.empty())
        vterm_input_write(m_vterm, bytes.data(), bytes.size());
}

// Modes that differ between emulations: a VT52 does not wrap at the margin,
// PC screens show bold colours bright.
void TerminalEmulator::EnterEmulationModes()
{
    vterm_state_set_bold_highbright(m_state, m_emulation == Emulation::Ansi);
    WriteToScreen(m_emulation == Emulation::Vt52 ? "\x1b[?7l\x1b(B" : "\x1b[?7h\x1b(B");
    vterm_screen_flush_damage(m_screen);
}

void TerminalEmulator::SetEmulation(Emulation emulation)
{
    if (emulation == m_emulation)
        return;
    m_emulation = emulation;
    m_tty.Reset();
    m_vt100.Reset();
    m_ansi.Reset();
    m_vt52.Reset();
    EnterEmulationModes();
}

void TerminalEmulator::Feed(const uint8_t* data, size_t len)
{
    size_t done = 0;
    while (done < len) {
        m_translated.toScreen.clear();
        m_translated.reply.clear();
        m_translated.leaveForVt100 = false;
        m_translated.repeatCount = 0;
        done += CurrentAdapter().Translate(data + done, len - done, m_translated);
        WriteToScreen(m_translated.toScreen);
        Emit(m_translated.reply);
        if (m_translated.repeatCount > 0)
            Repeat(m_translated.repeatText, m_translated.repeatCount);
        if (m_translated.leaveForVt100) {
            SetEmulation(Emulation::Vt100);
            m_damage.emulationChanged = true;
        }
    }
    vterm_screen_flush_damage(m_screen);
}

void TerminalEmulator::ShowLocalText(std::string_view text)
{
    if (m_emulation == Emulation::Vt100 || m_emulation == Emulation::Ansi) {
        Feed(text);
        return;
    }
    size_t fed = 0;
    for (size_t esc = text.find("\x1b["); esc != std::string_view::npos; esc = text.find("\x1b[", esc + 1)) {
        const size_t end = text.find_first_not_of("0123456789;", esc + 2);
        if (end == std::string_view::npos || text[end] != 'm')
            continue;
        Feed(text.substr(fed, esc - fed));
        if (LibvtermTakesControlSequence(text.substr(esc + 2, end - esc - 2)))
            WriteToScreen(std::string(text.substr(esc, end + 1 - esc)));
        fed = end + 1;
        esc = end;
    }
    Feed(text.substr(fed));
}

// REP: the character again, count times but not past the right margin.
void TerminalEmulator::Repeat(const std::string& character, int count)
{
    if (character.empty())
        return;
    VTermPos pos;
    vterm_state_get_cursorpos(m_state, &pos);
    const int room = std::max(0, m_cols - pos.col);
    std::string copies;
    for (int i = 0; i < std::min(count, room); ++i)
        copies += character;
    WriteToScreen(copies);
}

std::string TerminalEmulator::TakeOutput()
{
    std::string out;
    out.swap(m_output);
    return out;
}

void TerminalEmulator::PressKey(TermKey key, unsigned modifiers)
{
    switch (m_emulation) {
    case Emulation::Tty:
        Emit(TtyKeyBytes(key, m_backspaceDelete));
        return;
    case Emulation::Vt52:
        Emit(Vt52KeyBytes(key, m_vt52.KeypadApplicationMode(), m_backspaceDelete));
        return;
    case Emulation::Ansi:
        if (auto bytes = AnsiBbsKeyBytes(key)) {
            Emit(*bytes);
            return;
        }
        break;
    case Emulation::Vt100:
        break;
    }
    if (key == TermKey::Backspace && modifiers == ModNone) {
        Emit(std::string(1, m_backspaceDelete ? kDeleteByte : kBackspaceByte));
        return;
    }
    const int vtermKey = ToVtermKey(key);
    if (vtermKey == VTERM_KEY_NONE)
        return;
    const size_t before = m_output.size();
    vterm_keyboard_key(m_vterm, static_cast<VTermKey>(vtermKey), static_cast<VTermModifier>(modifiers & 7));
    // libvterm sends LF for keypad Enter in numeric mode; a VT100 sends CR, as Return does.
    if (key == TermKey::KpEnter && m_output.size() == before + 1 && m_output.back() == '\n')
        m_output.back() = '\r';
}

void TerminalEmulator::TypeChar(char32_t ch, unsigned modifiers)
{
    Emit(TypedCharBytes(m_emulation, ch, modifiers));
}

void TerminalEmulator::Resize(int rows, int cols)
{
    rows = std::clamp(rows, 1, kMaxRows);
    cols = std::clamp(cols, 1, kMaxCols);
    if (rows == m_rows && cols == m_cols)
        return;
    m_rows = rows;
    m_cols = cols;
    vterm_set_size(m_vterm, rows, cols);
    // libvterm 0.1.4 can leave the cursor above the screen after taking rows
    // away, a scroll region beyond it, and a saved cursor (DECSC, alternate
    // screen) beyond the new size: all are put back on the screen, the saved
    // cursor where the cursor is now.
    VTermPos pos;
    vterm_state_get_cursorpos(m_state, &pos);
    const int row = std::clamp(pos.row, 0, rows - 1);
    const int col = std::clamp(pos.col, 0, cols - 1);
    WriteToScreen("\x1b[r\x1b[" + std::to_string(row + 1) + ";" + std::to_string(col + 1) + "H\x1b" "7");
    vterm_screen_flush_damage(m_screen);
    AddDamage({0, rows, 0, cols});
}

TermCell TerminalEmulator::CellAt(int row, int col) const
{
    if (col < 0 || col >= m_cols)
        return {};
    if (row >= 0) {
        if (row >= m_rows)
            return {};
        VTermScreenCell cell;
        if (!vterm_screen_get_cell(m_screen, VTermPos{row, col}, &cell))
            return {};
        return FromVterm(cell);
    }
    const long index = static_cast<long>(m_scrollback.Size()) + row;
    if (index < 0)
        return {};
    return StoredCell(m_scrollback.At(static_cast<size_t>(index)), static_cast<size_t>(col));
}

void TerminalEmulator::SetScrollbackLimit(size_t lines)
{
    const size_t before = m_scrollback.Size();
    m_scrollback.SetLimit(lines);
    if (m_scrollback.Size() != before)
        m_damage.scrollbackCleared = true;
}

std::string TerminalEmulator::RowText(int row, int firstCol, int lastCol) const
{
    std::string text;
    size_t keep = 0;
    for (int col = std::max(firstCol, 0); col < std::min(lastCol, m_cols); ++col) {
        const TermCell cell = CellAt(row, col);
        if (cell.width == 0)
            continue;
        AppendUtf8(text, cell.ch == 0 ? U' ' : cell.ch);
        if (cell.combining != 0)
            AppendUtf8(text, cell.combining);
        if (cell.ch != 0 && cell.ch != U' ')
            keep = text.size();
    }
    text.resize(keep);
    return text;
}

TermPos TerminalEmulator::Cursor() const
{
    VTermPos pos;
    vterm_state_get_cursorpos(m_state, &pos);
    return {pos.row, pos.col};
}

void TerminalEmulator::Clear()
{
    WriteToScreen("\x1b[2J\x1b[H");
    vterm_screen_flush_damage(m_screen);
    m_scrollback.Clear();
    m_damage.scrollbackCleared = true;
    AddDamage({0, m_rows, 0, m_cols});
}

void TerminalEmulator::Reset()
{
    vterm_screen_reset(m_screen, 1);
    m_tty.Reset();
    m_vt100.Reset();
    m_ansi.Reset();
    m_vt52.Reset();
    m_scrollback.Clear();
    m_cursorVisible = true;
    m_altScreen = false;
    EnterEmulationModes();
    m_damage.scrollbackCleared = true;
    AddDamage({0, m_rows, 0, m_cols});
}

TermDamage TerminalEmulator::TakeDamage()
{
    TermDamage out = m_damage;
    m_damage = {};
    return out;
}

TermRect TermRect::United(const TermRect& other) const
{
    if (other.IsEmpty())
        return *this;
    if (IsEmpty())
        return other;
    return {std::min(startRow, other.startRow), std::max(endRow, other.endRow),
            std::min(startCol, other.startCol), std::max(endCol, other.endCol)};
}

bool IsValidEmulation(int value) { return value >= 1 && value <= 4; }

}  // namespace ulvport

/*
 * Turns host bytes into screen cells and user keys into bytes for the host, with libvterm in
 * between. Feed() sends the data through the adapter of the current emulation and hands the result
 * to libvterm, which calls back into EmulatorCallbacks to change m_screen, m_damage and the modes.
 * Answers and keys gather in m_output until TakeOutput(), changes in m_damage until TakeDamage().
 * Sequences the emulator writes for itself skip the adapters and go straight to WriteToScreen().
 */
#include "ulvport/core/emulator/TerminalEmulator.h"

#include "ulvport/core/emulator/KeyEncoder.h"
#include "ulvport/core/emulator/Utf8.h"

#include <vterm.h>

#include <algorithm>
#include <string>

namespace ulvport {

namespace {

// The default flag is tested first because a default colour in libvterm also carries a plain
// colour value, which would otherwise be taken as the host's choice.
TermColor FromVterm(const VTermColor& color, bool isDefault)
{
    if (isDefault)
        return {};
    if (VTERM_COLOR_IS_INDEXED(&color))
        return TermColor::Indexed(color.indexed.idx);
    return TermColor::Rgb(color.rgb.red, color.rgb.green, color.rgb.blue);
}

TermRect FromVterm(const VTermRect& rect)
{
    return {rect.start_row, rect.end_row, rect.start_col, rect.end_col};
}

}  // namespace

// libvterm's state layer reports here what the host's bytes do to the screen.
struct EmulatorCallbacks {
    static TerminalEmulator& Self(void* user) { return *static_cast<TerminalEmulator*>(user); }

    static int PutGlyph(VTermGlyphInfo* info, VTermPos pos, void* user)
    {
        Self(user).m_screen.PutGlyph(pos.row, pos.col, info->chars, info->width, info->protected_cell);
        return 1;
    }
    // Both the cell left and the cell entered need redrawing. m_damage holds a single rectangle,
    // so a move from row 0, column 0 to row 5, column 10 marks 6 rows by 11 columns, 66 cells.
    static int MoveCursor(VTermPos pos, VTermPos oldpos, int /*visible*/, void* user)
    {
        TerminalEmulator& self = Self(user);
        self.m_damage.cursorMoved = true;
        self.AddDamage({oldpos.row, oldpos.row + 1, oldpos.col, oldpos.col + 1});
        self.AddDamage({pos.row, pos.row + 1, pos.col, pos.col + 1});
        return 1;
    }
    static int ScrollRect(VTermRect rect, int downward, int rightward, void* user)
    {
        Self(user).m_screen.ScrollRect(FromVterm(rect), downward, rightward);
        return 1;
    }
    static int Erase(VTermRect rect, int selective, void* user)
    {
        Self(user).m_screen.Erase(FromVterm(rect), selective != 0);
        return 1;
    }
    static int InitPen(void*) { return 1; }
    static int SetPenAttr(VTermAttr attr, VTermValue* value, void* user)
    {
        CellPen& pen = Self(user).m_screen.Pen();
        switch (attr) {
        case VTERM_ATTR_BOLD: pen.Set(CellPen::Bold, value->boolean != 0); break;
        case VTERM_ATTR_UNDERLINE: pen.Set(CellPen::Underline, value->number != VTERM_UNDERLINE_OFF); break;
        case VTERM_ATTR_ITALIC: pen.Set(CellPen::Italic, value->boolean != 0); break;
        case VTERM_ATTR_BLINK: pen.Set(CellPen::Blink, value->boolean != 0); break;
        case VTERM_ATTR_REVERSE: pen.Set(CellPen::Reverse, value->boolean != 0); break;
        case VTERM_ATTR_STRIKE: pen.Set(CellPen::Strike, value->boolean != 0); break;
        case VTERM_ATTR_FOREGROUND:
            pen.fg = FromVterm(value->color, VTERM_COLOR_IS_DEFAULT_FG(&value->color));
            break;
        case VTERM_ATTR_BACKGROUND:
            pen.bg = FromVterm(value->color, VTERM_COLOR_IS_DEFAULT_BG(&value->color));
            break;
        default: break;
        }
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
            self.m_screen.ShowAltBuffer(self.m_altScreen);
        } else if (prop == VTERM_PROP_REVERSE) {
            self.m_screen.SetReverseScreen(value->boolean != 0);
        }
        return 1;
    }
    static int Bell(void* user)
    {
        ++Self(user).m_damage.bells;
        return 1;
    }
    static int Resize(int rows, int cols, VTermPos* delta, void* user)
    {
        TerminalEmulator& self = Self(user);
        VTermPos cursor;
        vterm_state_get_cursorpos(self.m_state, &cursor);
        // libvterm moves its cursor by delta after this call, so the cursor can follow its line
        // when m_screen shifts rows.
        delta->row += self.m_screen.Resize(rows, cols, cursor.row);
        return 1;
    }
    static int SetLineInfo(int row, const VTermLineInfo* now, const VTermLineInfo* before, void* user)
    {
        if (now->doublewidth != before->doublewidth || now->doubleheight != before->doubleheight)
            Self(user).m_screen.LineWidthChanged(row, now->doublewidth != 0);
        return 1;
    }
    static void Output(const char* bytes, size_t len, void* user) { Self(user).Emit({bytes, len}); }

    static constexpr VTermStateCallbacks kState = {
        PutGlyph, MoveCursor, ScrollRect, nullptr, Erase, InitPen, SetPenAttr, TermProp, Bell, Resize, SetLineInfo,
    };
};

// The callbacks must be in place before the reset, since the reset itself reports the initial
// screen, pen and modes through them. EnterEmulationModes() comes last because the reset puts back
// libvterm's own modes.
TerminalEmulator::TerminalEmulator(int rows, int cols)
    : m_rows(std::clamp(rows, 1, kMaxRows)), m_cols(std::clamp(cols, kMinCols, kMaxCols))
{
    m_vterm = vterm_new(m_rows, m_cols);
    vterm_set_utf8(m_vterm, 1);
    vterm_output_set_callback(m_vterm, EmulatorCallbacks::Output, this);
    m_state = vterm_obtain_state(m_vterm);
    vterm_state_set_callbacks(m_state, &EmulatorCallbacks::kState, this);
    vterm_state_reset(m_state, 1);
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
    // ESC [ ? 7 l or h turns wrapping off or on; ESC ( B puts ASCII back in G0, so a line-drawing
    // set chosen under the previous emulation does not garble later text.
    WriteToScreen(m_emulation == Emulation::Vt52 ? "\x1b[?7l\x1b(B" : "\x1b[?7h\x1b(B");
}

void TerminalEmulator::SetEmulation(Emulation emulation)
{
    if (emulation == m_emulation)
        return;
    m_emulation = emulation;
    // Drops any half-read sequence, so that an adapter used again later does not resume in the
    // middle of old input. The screen and scrollback stay.
    m_tty.Reset();
    m_vt100.Reset();
    m_ansi.Reset();
    m_vt52.Reset();
    EnterEmulationModes();
}

// Translate() may stop before the end of the data; the loop goes on from there with whichever
// adapter is then current. Under VT100 it stops after a REP, because Repeat() needs the cursor
// where the preceding text leaves it: with "ab", ESC [ 3 b and "cd", the first pass takes six
// bytes, writes "ab" and repeats, and the second takes "cd".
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
}

void TerminalEmulator::ShowLocalText(std::string_view text)
{
    if (m_emulation == Emulation::Vt100 || m_emulation == Emulation::Ansi) {
        Feed(text);
        return;
    }
    // Under TTY and VT52 each SGR sequence is cut out and written to libvterm directly, while the
    // text between goes through Feed(). In "Hi " followed by ESC [ 1 m, ESC is at offset 3 and end
    // is 6: "Hi " is fed, four bytes are written and fed becomes 7. A sequence that ends in
    // anything but m stays in the text.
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
    // With 80 columns and the cursor at column 78, a count of 5 writes 2 copies, so a huge count
    // from the host cannot build a huge string either.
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

// TTY and VT52 keys ignore the modifiers. Under ANSI, AnsiBbsKeyBytes() has the first say; keys it
// does not cover are handled like VT100 ones, where libvterm produces the bytes and delivers them
// to m_output through Output().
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
    cols = std::clamp(cols, kMinCols, kMaxCols);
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
    // ESC [ r restores the full scroll region but also homes the cursor, hence the position read
    // beforehand and set again, counted from 1: row 5, column 10 becomes ESC [ 6 ; 11 H. The
    // literal is split before the 7 because \x1b7 would be read as one longer hex escape.
    WriteToScreen("\x1b[r\x1b[" + std::to_string(row + 1) + ";" + std::to_string(col + 1) + "H\x1b" "7");
    AddDamage({0, rows, 0, cols});
}

TermCell TerminalEmulator::CellAt(int row, int col) const
{
    if (col < 0 || col >= m_cols)
        return {};
    if (row >= 0)
        return m_screen.CellAt(row, col);
    // With 100 lines kept, row -1 is index 99 and row -100 is index 0; anything older is blank.
    const long index = static_cast<long>(m_scrollback.Size()) + row;
    if (index < 0)
        return {};
    return CellOfRow(m_scrollback.At(static_cast<size_t>(index)), col);
}

void TerminalEmulator::SetScrollbackLimit(size_t lines)
{
    const size_t before = m_scrollback.Size();
    m_scrollback.SetLimit(lines);
    // A new limit is reported only if it changes the number of lines kept, and then as a clearing
    // even when some lines remain.
    if (m_scrollback.Size() != before)
        m_damage.scrollbackCleared = true;
}

std::string TerminalEmulator::RowText(int row, int firstCol, int lastCol) const
{
    std::string text;
    // Length in bytes up to the last character that is not a blank. Blanks are written as spaces
    // and the tail is cut at the end, so cells a, blank, b, blank give "a b".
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
    m_scrollback.Clear();
    m_damage.scrollbackCleared = true;
    AddDamage({0, m_rows, 0, m_cols});
}

void TerminalEmulator::Reset()
{
    // libvterm's reset leaves the alternate screen to its screen; power-on is the main one.
    m_screen.ShowAltBuffer(false);
    vterm_state_reset(m_state, 1);
    m_tty.Reset();
    m_vt100.Reset();
    m_ansi.Reset();
    m_vt52.Reset();
    m_scrollback.Clear();
    m_cursorVisible = true;
    m_altScreen = false;
    // Has to follow the reset, which turns wrapping on again even for a VT52.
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

// An empty rectangle must not count: the default one sits at 0,0 and would stretch the union to
// the top left corner of the screen.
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

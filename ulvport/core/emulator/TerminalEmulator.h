// The terminal emulator: a state machine fed with the host's bytes. It keeps
// a screen of cells and a scrollback, produces the bytes the terminal sends
// back (answers to the host's queries, typed keys) and reports what changed
// on the screen since the last look, merged. No I/O: the comm object carries
// bytes in and out.
//
// libvterm reads the stream and keeps the terminal's state (cursor, modes,
// pen, answers); the cells are ours: TermScreen keeps them from the state's
// reports, and the rows that scroll off go into the Scrollback as they are.
//
// Files: TermTypes (cells, keys, damage), TermScreen + ScreenCell (the screen's
// cells), StreamAdapter + Tty/Vt100/AnsiBbs/Vt52
// adapters (one emulation's stream -> libvterm's), RepeatGuard (REP, kept
// from libvterm), Cp437, Utf8, Scrollback, KeyEncoder (keys -> bytes),
// TermSelection (text of a selection).
#pragma once

#include "ulvport/core/emulator/AnsiBbsAdapter.h"
#include "ulvport/core/emulator/Scrollback.h"
#include "ulvport/core/emulator/StreamAdapter.h"
#include "ulvport/core/emulator/TermScreen.h"
#include "ulvport/core/emulator/TermTypes.h"
#include "ulvport/core/emulator/Vt52Adapter.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

struct VTerm;
struct VTermState;

namespace ulvport {

class TerminalEmulator {
public:
    static constexpr int kDefaultRows = 24;
    static constexpr int kDefaultCols = 80;
    static constexpr size_t kDefaultScrollback = 1000;
    static constexpr int kMaxRows = 500;
    static constexpr int kMaxCols = 1000;
    // libvterm gives a double-width line half the columns: one column would
    // leave it none, and libvterm then writes outside its own tables.
    static constexpr int kMinCols = 2;

    explicit TerminalEmulator(int rows = kDefaultRows, int cols = kDefaultCols);
    ~TerminalEmulator();
    TerminalEmulator(const TerminalEmulator&) = delete;
    TerminalEmulator& operator=(const TerminalEmulator&) = delete;

    void SetEmulation(Emulation emulation);
    Emulation GetEmulation() const { return m_emulation; }

    // Bytes from the host, in any pieces.
    void Feed(const uint8_t* data, size_t len);
    void Feed(std::string_view bytes) { Feed(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()); }

    // Text the program shows itself (the start banner): it colours itself
    // with SGR sequences (ESC [ n ; ... m) whatever the emulation; the rest
    // of it is read as the host's bytes are.
    void ShowLocalText(std::string_view text);

    // Bytes for the host: answers and keys, in the order they arose.
    std::string TakeOutput();
    bool HasOutput() const { return !m_output.empty(); }

    void PressKey(TermKey key, unsigned modifiers = ModNone);
    void TypeChar(char32_t ch, unsigned modifiers = ModNone);
    // Backspace sends DEL (true, the default) or BS.
    void SetBackspaceSendsDelete(bool del) { m_backspaceDelete = del; }
    bool BackspaceSendsDelete() const { return m_backspaceDelete; }

    int Rows() const { return m_rows; }
    int Cols() const { return m_cols; }
    void Resize(int rows, int cols);

    // Rows 0..Rows()-1 are the screen; -1 is the newest scrollback line,
    // -ScrollbackLines() the oldest. Out-of-range cells are blank.
    TermCell CellAt(int row, int col) const;
    int ScrollbackLines() const { return static_cast<int>(m_scrollback.Size()); }
    void SetScrollbackLimit(size_t lines);
    size_t ScrollbackLimit() const { return m_scrollback.Limit(); }
    // A row, or its cells firstCol..lastCol-1, as UTF-8 text, blanks at the end left out.
    std::string RowText(int row) const { return RowText(row, 0, m_cols); }
    std::string RowText(int row, int firstCol, int lastCol) const;

    TermPos Cursor() const;
    bool CursorVisible() const { return m_cursorVisible; }
    bool AltScreenActive() const { return m_altScreen; }

    // Screen and scrollback emptied, cursor home, colours and modes kept.
    void Clear();
    // Everything back to power-on state except the emulation.
    void Reset();

    TermDamage TakeDamage();

private:
    StreamAdapter& CurrentAdapter();
    void WriteToScreen(const std::string& bytes);
    void Repeat(const std::string& character, int count);
    void EnterEmulationModes();
    void Emit(std::string_view bytes) { m_output.append(bytes); }
    void AddDamage(const TermRect& rect) { m_damage.rect = m_damage.rect.United(rect); }

    friend struct EmulatorCallbacks;  // libvterm's callbacks, in the .cpp

    VTerm* m_vterm = nullptr;
    VTermState* m_state = nullptr;
    int m_rows;
    int m_cols;
    Emulation m_emulation = Emulation::Ansi;
    TtyAdapter m_tty;
    Vt100Adapter m_vt100;
    AnsiBbsAdapter m_ansi;
    Vt52Adapter m_vt52;
    AdapterOutput m_translated;
    Scrollback m_scrollback{kDefaultScrollback};
    TermDamage m_damage;
    TermScreen m_screen{m_rows, m_cols, m_scrollback, m_damage};
    std::string m_output;
    bool m_backspaceDelete = true;
    bool m_cursorVisible = true;
    bool m_altScreen = false;
};

}  // namespace ulvport

// Any host bytes through the terminal emulator. The first byte picks the
// emulation and the piece size; a 0xFF byte in the stream is a command
// (key press, resize, clear, emulation change, local text) taken from the
// byte after it. After every piece the cursor must be on the screen and
// every cell readable.
//
// The same pieces also go through the adapters alone into libvterm's own
// parser, without its state layer: it must never read a REP or more than 16
// arguments, and never be left inside an escape between two translations.
// A REP that would hang libvterm is found that way as a crash, whatever the
// glyph before it, instead of as a timeout.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "tests/ulvport/emulator/LibvtermParserProbe.h"
#include "ulvport/core/emulator/TermSelection.h"
#include "ulvport/core/emulator/TerminalEmulator.h"

namespace {

void Check(bool ok)
{
    if (!ok)
        std::abort();
}

void CheckScreen(const ulvport::TerminalEmulator& emulator, bool withScrollback)
{
    const ulvport::TermPos cursor = emulator.Cursor();
    Check(cursor.row >= 0 && cursor.row < emulator.Rows());
    Check(cursor.col >= 0 && cursor.col < emulator.Cols());
    Check(emulator.ScrollbackLines() <= static_cast<int>(emulator.ScrollbackLimit()));
    for (int row = withScrollback ? -emulator.ScrollbackLines() : 0; row < emulator.Rows(); ++row) {
        for (int col = 0; col < emulator.Cols(); ++col)
            Check(emulator.CellAt(row, col).width <= 2);
    }
}

void CheckAdapters(const ulvtest::AdapterStreamCheck& adapters)
{
    if (adapters.Failure().empty())
        return;
    std::fprintf(stderr, "adapter output: %s\n", adapters.Failure().c_str());
    std::abort();
}

ulvport::Emulation EmulationOf(uint8_t what) { return static_cast<ulvport::Emulation>(1 + what % 4); }

// Returns true when the next piece is the program's own text.
bool Command(ulvport::TerminalEmulator& emulator, ulvtest::AdapterStreamCheck& adapters, uint8_t what)
{
    switch (what % 7) {
    case 0: emulator.PressKey(static_cast<ulvport::TermKey>(what / 7 % 45), what & 7); break;
    case 1: emulator.Resize(1 + what / 7 % 30, 1 + what % 90); break;
    case 2: emulator.Clear(); break;
    case 3:
        emulator.SetEmulation(EmulationOf(what / 7));
        adapters.SetEmulation(EmulationOf(what / 7));
        break;
    case 4: emulator.TypeChar(static_cast<char32_t>(what) * 37u, what & 7); break;
    case 5: emulator.SetScrollbackLimit(what / 7); break;
    default: return true;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    ulvport::TerminalEmulator emulator(12, 40);
    emulator.SetEmulation(EmulationOf(data[0]));
    ulvtest::AdapterStreamCheck adapters(EmulationOf(data[0]));
    const size_t piece = 1 + data[0] / 4 % 32;
    bool localText = false;
    size_t at = 1;
    while (at < size) {
        if (data[at] == 0xFF && at + 1 < size) {
            localText = Command(emulator, adapters, data[at + 1]);
            at += 2;
            continue;
        }
        size_t end = at + 1;  // at least one byte: a trailing 0xFF is data
        while (end < size && end - at < piece && data[end] != 0xFF)
            ++end;
        const std::string_view bytes(reinterpret_cast<const char*>(data + at), end - at);
        if (localText) {
            // In VT100 and ANSI local text is read as the host's bytes are.
            const ulvport::Emulation emulation = emulator.GetEmulation();
            if (emulation == ulvport::Emulation::Vt100 || emulation == ulvport::Emulation::Ansi) {
                adapters.Feed(bytes);
                CheckAdapters(adapters);
            }
            emulator.ShowLocalText(bytes);
            localText = false;
        } else {
            adapters.Feed(bytes);
            CheckAdapters(adapters);
            emulator.Feed(bytes);
        }
        at = end;
        CheckScreen(emulator, false);
        emulator.TakeOutput();
        emulator.TakeDamage();
    }
    CheckScreen(emulator, true);
    ulvport::TermSelection selection;
    selection.Start({-emulator.ScrollbackLines(), 0});
    selection.Extend({emulator.Rows() - 1, emulator.Cols()});
    Check(selection.Text(emulator).size() >= static_cast<size_t>(emulator.Rows()) * 2);
    return 0;
}

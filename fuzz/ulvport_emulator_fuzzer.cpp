// Any host bytes through the terminal emulator. The first byte picks the
// emulation and the piece size; a 0xFF byte in the stream is a command
// (key press, resize, clear, emulation change) taken from the byte after it.
// After every piece the cursor must be on the screen and every cell readable.

#include <cstdint>
#include <cstdlib>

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

void Command(ulvport::TerminalEmulator& emulator, uint8_t what)
{
    switch (what % 6) {
    case 0: emulator.PressKey(static_cast<ulvport::TermKey>(what / 6 % 45), what & 7); break;
    case 1: emulator.Resize(1 + what / 6 % 30, 1 + what % 90); break;
    case 2: emulator.Clear(); break;
    case 3: emulator.SetEmulation(static_cast<ulvport::Emulation>(1 + what / 6 % 4)); break;
    case 4: emulator.TypeChar(static_cast<char32_t>(what) * 37u, what & 7); break;
    default: emulator.SetScrollbackLimit(what / 6); break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    ulvport::TerminalEmulator emulator(12, 40);
    emulator.SetEmulation(static_cast<ulvport::Emulation>(1 + data[0] % 4));
    const size_t piece = 1 + data[0] / 4 % 32;
    size_t at = 1;
    while (at < size) {
        if (data[at] == 0xFF && at + 1 < size) {
            Command(emulator, data[at + 1]);
            at += 2;
            continue;
        }
        size_t end = at + 1;  // at least one byte: a trailing 0xFF is data
        while (end < size && end - at < piece && data[end] != 0xFF)
            ++end;
        emulator.Feed(data + at, end - at);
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

#pragma once
// Turns the bytes a host sends into the text lines a screen would show:
// escape sequences (CSI, OSC and the other strings, ESC plus a character,
// VT52's ESC Y row column) are dropped, carriage return goes back to the
// start of the line so what follows overwrites it, backspace steps back one
// character, line feed ends the line. The state lives in the object, so a
// sequence split across reads is recognised whole.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace ulvport {

class CaptureTextFilter {
public:
    // A line longer than this is written out in pieces of this many characters.
    static constexpr size_t kMaxLineCharacters = 16 * 1024;

    // VT52 reads ESC Y with two more bytes, and no CSI; ESC < leaves it.
    void SetVt52(bool vt52) { m_vt52 = vt52; }
    bool Vt52() const { return m_vt52; }

    // Appends every line completed by these bytes to `lines`, each ending in "\n".
    void Feed(const uint8_t* data, size_t count, std::string& lines);
    // Appends the line begun but not ended (without a line end), and forgets it.
    void Finish(std::string& lines);

private:
    enum class State {
        Ground,
        Escape,            // after ESC
        EscapeIntermediate,  // ESC, then 0x20..0x2F: up to a final byte
        Csi,               // ESC [ ...: up to a final byte 0x40..0x7E
        String,            // OSC, DCS, SOS, PM, APC: up to BEL or ESC backslash
        StringEscape,      // ESC inside a string
        Vt52Row,           // ESC Y: the row byte
        Vt52Column,        // ESC Y row: the column byte
    };

    void Ground(uint8_t byte, std::string& lines);
    void Control(uint8_t byte, std::string& lines);
    void Put(uint8_t byte, std::string& lines);
    void EndLine(std::string& lines);

    State m_state = State::Ground;
    bool m_vt52 = false;
    // The line so far, one UTF-8 character (or stray byte) per cell.
    std::vector<std::string> m_cells;
    size_t m_column = 0;
};

}  // namespace ulvport

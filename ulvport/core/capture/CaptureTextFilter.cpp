/*
 * Runs host bytes through a state machine that lets only visible characters and cursor-moving
 * controls reach a line of cells. Feed picks the state for each byte; Ground, Control and Put
 * change m_cells and m_column, and EndLine or Finish turns the cells into text. The column never
 * passes the end of the cells, so Put either overwrites a cell or adds exactly one.
 */
#include "ulvport/core/capture/CaptureTextFilter.h"

namespace ulvport {

namespace {

constexpr uint8_t kEsc = 0x1b;
constexpr uint8_t kBel = 0x07;
constexpr uint8_t kBs = 0x08;
constexpr uint8_t kTab = 0x09;
constexpr uint8_t kLf = 0x0a;
constexpr uint8_t kVt = 0x0b;
constexpr uint8_t kFf = 0x0c;
constexpr uint8_t kCr = 0x0d;
constexpr uint8_t kCan = 0x18;
constexpr uint8_t kSub = 0x1a;
constexpr uint8_t kDel = 0x7f;
constexpr size_t kTabWidth = 8;

bool IsControl(uint8_t byte) { return byte < 0x20; }
bool IsContinuation(uint8_t byte) { return (byte & 0xc0) == 0x80; }

// How many bytes the UTF-8 character that begins with `lead` takes (1 for a stray byte).
size_t Utf8Length(uint8_t lead)
{
    if ((lead & 0xe0) == 0xc0)
        return 2;
    if ((lead & 0xf0) == 0xe0)
        return 3;
    if ((lead & 0xf8) == 0xf0)
        return 4;
    return 1;
}

}  // namespace

void CaptureTextFilter::Feed(const uint8_t* data, size_t count, std::string& lines)
{
    for (size_t i = 0; i < count; ++i) {
        const uint8_t byte = data[i];
        // Cancel ends any sequence; ESC starts a new one, except inside a string.
        if (byte == kCan || byte == kSub) {
            m_state = State::Ground;
            continue;
        }
        switch (m_state) {
        case State::Ground:
            Ground(byte, lines);
            break;
        // Any byte but the backslash also ends the string, and is then read as the byte after a
        // fresh ESC: a string cut short by ESC [ goes straight on into a CSI sequence.
        case State::StringEscape:
            if (byte == '\\') {
                m_state = State::Ground;
                break;
            }
            m_state = State::Escape;
            [[fallthrough]];
        case State::Escape:
            if (byte == kEsc)
                break;
            // Controls inside a sequence act at once and leave the state alone, so a line feed
            // between ESC and [ ends the line and the sequence is still recognised.
            if (IsControl(byte)) {
                Control(byte, lines);
                break;
            }
            // Set first, so that a two-byte escape matching no branch below, such as ESC 7, is
            // complete and vanishes.
            m_state = State::Ground;
            if (m_vt52) {
                if (byte == 'Y')
                    m_state = State::Vt52Row;
                else if (byte == '<')
                    m_vt52 = false;
            } else if (byte == '[') {
                m_state = State::Csi;
            } else if (byte == ']' || byte == 'P' || byte == 'X' || byte == '^' || byte == '_') {
                m_state = State::String;
            } else if (byte >= 0x20 && byte <= 0x2f) {
                m_state = State::EscapeIntermediate;
            }
            break;
        // The two states differ in where final bytes begin. In ESC ( B the B ends the sequence,
        // being 0x30 or above; in ESC [ 1 ; 3 1 m the digits and the semicolon are below 0x40, so
        // only the m ends it.
        case State::EscapeIntermediate:
        case State::Csi:
            if (byte == kEsc)
                m_state = State::Escape;
            else if (IsControl(byte))
                Control(byte, lines);
            else if (byte < (m_state == State::Csi ? 0x40 : 0x30))
                ;  // parameters (CSI only) and intermediates
            else
                m_state = State::Ground;
            break;
        case State::String:
            if (byte == kBel)
                m_state = State::Ground;
            else if (byte == kEsc)
                m_state = State::StringEscape;
            break;
        // The row and column bytes are swallowed without a look at their value, since they are
        // positions and would otherwise show up as text.
        case State::Vt52Row:
            m_state = State::Vt52Column;
            break;
        case State::Vt52Column:
            m_state = State::Ground;
            break;
        }
    }
}

void CaptureTextFilter::Ground(uint8_t byte, std::string& lines)
{
    if (byte == kEsc)
        m_state = State::Escape;
    else if (IsControl(byte))
        Control(byte, lines);
    else if (byte != kDel)
        Put(byte, lines);
}

void CaptureTextFilter::Control(uint8_t byte, std::string& lines)
{
    switch (byte) {
    // Only the column moves; the cells stay. "abc", a carriage return and "X" give "Xbc".
    case kCr:
        m_column = 0;
        break;
    case kLf:
    case kVt:
    case kFf:
        EndLine(lines);
        break;
    case kBs:
        if (m_column > 0)
            --m_column;
        break;
    // Writes at least one blank, then goes on to the next multiple of 8: from column 3 it writes
    // five, from column 8 it writes eight.
    case kTab:
        do
            Put(' ', lines);
        while (m_column % kTabWidth != 0 && m_column < kMaxLineCharacters);
        break;
    default:
        break;  // bell, shifts, flow control: nothing to see
    }
}

// A continuation byte joins the cell before it while that cell is shorter than its first byte
// announces, so E2 82 AC fills one cell and moves the column once. One that fits nowhere gets a
// cell of its own.
void CaptureTextFilter::Put(uint8_t byte, std::string& lines)
{
    if (IsContinuation(byte) && m_column > 0) {
        std::string& previous = m_cells[m_column - 1];
        if (previous.size() < Utf8Length(static_cast<uint8_t>(previous[0]))) {
            previous.push_back(static_cast<char>(byte));
            return;
        }
    }
    if (m_column >= kMaxLineCharacters)
        EndLine(lines);
    if (m_column < m_cells.size())
        m_cells[m_column].assign(1, static_cast<char>(byte));
    else
        m_cells.emplace_back(1, static_cast<char>(byte));
    ++m_column;
}

void CaptureTextFilter::EndLine(std::string& lines)
{
    Finish(lines);
    lines.push_back('\n');
}

// Writes all the cells, even those right of the column after a carriage return or backspace. The
// sequence state is left as it is, so an escape sequence in progress carries on after the line
// end.
void CaptureTextFilter::Finish(std::string& lines)
{
    size_t end = m_cells.size();
    while (end > 0 && m_cells[end - 1] == " ")
        --end;  // the screen shows no blanks after the last character
    for (size_t i = 0; i < end; ++i)
        lines += m_cells[i];
    m_cells.clear();
    m_column = 0;
}

}  // namespace ulvport

#include "LibvtermParserProbe.h"

#include <vterm.h>

#include <algorithm>
#include <cstdio>

namespace ulvtest {

namespace {

LibvtermParserProbe& Self(void* user) { return *static_cast<LibvtermParserProbe*>(user); }

std::string Printable(std::string_view bytes)
{
    std::string out;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F) {
            out.push_back(c);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", byte);
            out += hex;
        }
    }
    return out;
}

// Text runs to the next control, as libvterm's own state layer takes it.
int OnText(const char* bytes, size_t len, void* user)
{
    size_t n = 0;
    while (n < len && static_cast<unsigned char>(bytes[n]) >= 0x20 && bytes[n] != 0x7F)
        ++n;
    n = n == 0 ? 1 : n;
    Self(user).NoteText({bytes, n});
    return static_cast<int>(n);
}

int OnControl(unsigned char control, void* user)
{
    char text[16];
    std::snprintf(text, sizeof text, "ctl %02x", control);
    Self(user).Note(text);
    return 1;
}

int OnEscape(const char* bytes, size_t len, void* user)
{
    Self(user).Note("esc " + Printable({bytes, len}));
    return 1;
}

int OnCsi(const char* leader, const long args[], int argcount, const char* intermed, char command, void* user)
{
    const bool noLeader = leader == nullptr || leader[0] == 0;
    const bool noIntermed = intermed == nullptr || intermed[0] == 0;
    std::string event = "csi ";
    event += leader ? leader : "";
    for (int i = 0; i < argcount && i < 4; ++i) {
        const long arg = CSI_ARG(args[i]);
        event += (i ? ";" : "") + (arg == CSI_ARG_MISSING ? std::string() : std::to_string(arg));
    }
    event += intermed ? intermed : "";
    event.push_back(command);
    Self(user).Note(Printable(event));
    Self(user).NoteSequence(command == 'b' && noLeader && noIntermed, argcount);
    return 1;
}

int OnOsc(const char* command, size_t len, void* user)
{
    Self(user).Note("osc " + Printable({command, len}));
    return 1;
}

int OnDcs(const char* command, size_t len, void* user)
{
    Self(user).Note("dcs " + Printable({command, len}));
    return 1;
}

constexpr VTermParserCallbacks kCallbacks = {OnText, OnControl, OnEscape, OnCsi, OnOsc, OnDcs, nullptr};
constexpr size_t kRecentKept = 400;

}  // namespace

LibvtermParserProbe::LibvtermParserProbe()
{
    m_vterm = vterm_new(24, 80);
    vterm_set_utf8(m_vterm, 1);
    vterm_parser_set_callbacks(m_vterm, &kCallbacks, this);
}

LibvtermParserProbe::~LibvtermParserProbe() { vterm_free(m_vterm); }

void LibvtermParserProbe::Write(std::string_view bytes)
{
    if (!bytes.empty())
        vterm_input_write(m_vterm, bytes.data(), bytes.size());
}

bool LibvtermParserProbe::BetweenSequences()
{
    m_lastText.clear();
    Write("Z");
    return m_lastText == "Z";
}

void LibvtermParserProbe::Note(const std::string& event)
{
    m_lastText.clear();
    m_recent += "[" + event + "]";
    if (m_recent.size() > kRecentKept)
        m_recent.erase(0, m_recent.size() - kRecentKept);
}

void LibvtermParserProbe::NoteSequence(bool repeat, int arguments)
{
    m_repeats += repeat ? 1 : 0;
    m_mostArguments = std::max(m_mostArguments, arguments);
}

void LibvtermParserProbe::NoteText(std::string_view text)
{
    Note("text " + Printable(text));
    m_lastText.assign(text);
}

ulvport::StreamAdapter& AdapterStreamCheck::Adapter()
{
    switch (m_emulation) {
    case ulvport::Emulation::Tty: return m_tty;
    case ulvport::Emulation::Ansi: return m_ansi;
    case ulvport::Emulation::Vt52: return m_vt52;
    case ulvport::Emulation::Vt100: break;
    }
    return m_vt100;
}

void AdapterStreamCheck::SetEmulation(ulvport::Emulation emulation)
{
    if (emulation == m_emulation)
        return;
    m_emulation = emulation;
    m_tty.Reset();
    m_vt100.Reset();
    m_ansi.Reset();
    m_vt52.Reset();
}

void AdapterStreamCheck::Feed(std::string_view bytes)
{
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    size_t done = 0;
    while (done < bytes.size()) {
        ulvport::AdapterOutput out;
        done += Adapter().Translate(data + done, bytes.size() - done, out);
        m_probe.Write(out.toScreen);
        if (out.repeatCount > 0)
            m_probe.Write(out.repeatText);
        if (out.leaveForVt100)
            SetEmulation(ulvport::Emulation::Vt100);
        if (!m_failure.empty())
            continue;
        if (m_probe.Repeats() > 0)
            m_failure = "libvterm read a REP";
        else if (m_probe.MostArguments() > 16)
            m_failure = "libvterm read more than 16 arguments";
        else if (!m_probe.BetweenSequences())
            m_failure = "libvterm was left inside a sequence";
        if (!m_failure.empty())
            m_failure += " after " + std::to_string(done) + " bytes of a piece; it read: " + m_probe.Recent();
    }
}

}  // namespace ulvtest

// libvterm's own parser, without its state layer, reading the bytes an
// adapter hands on: what libvterm would make of them, recorded instead of
// carried out (a REP it would loop on is only counted). Tests and the
// emulator fuzzer use it to check the adapters' output.
#pragma once

#include "ulvport/core/emulator/AnsiBbsAdapter.h"
#include "ulvport/core/emulator/StreamAdapter.h"
#include "ulvport/core/emulator/TermTypes.h"
#include "ulvport/core/emulator/Vt52Adapter.h"

#include <cstddef>
#include <string>
#include <string_view>

struct VTerm;

namespace ulvtest {

class LibvtermParserProbe {
public:
    LibvtermParserProbe();
    ~LibvtermParserProbe();
    LibvtermParserProbe(const LibvtermParserProbe&) = delete;
    LibvtermParserProbe& operator=(const LibvtermParserProbe&) = delete;

    void Write(std::string_view bytes);
    // Whether the parser stands between sequences, where a letter is text:
    // checked by writing one, which leaves that state as it was.
    bool BetweenSequences();

    // CSI b without leader or intermediate bytes: a REP libvterm would carry out.
    int Repeats() const { return m_repeats; }
    int MostArguments() const { return m_mostArguments; }
    // The last things the parser read, for failure messages.
    const std::string& Recent() const { return m_recent; }

    // The parser's callbacks (a C interface in the .cpp) report through these.
    void Note(const std::string& event);
    void NoteSequence(bool repeat, int arguments);
    void NoteText(std::string_view text);

private:
    VTerm* m_vterm = nullptr;
    int m_repeats = 0;
    int m_mostArguments = 0;
    std::string m_recent;
    std::string m_lastText;
};

// Feeds host bytes in pieces through the adapters, as the emulator does
// (REP carried out as text, VT52's switch to ANSI mode), into a probe, and
// checks after every translation that the probe stands between sequences.
class AdapterStreamCheck {
public:
    explicit AdapterStreamCheck(ulvport::Emulation emulation) : m_emulation(emulation) {}

    void Feed(std::string_view bytes);
    // As the emulator changes emulation: every adapter forgets what it was reading.
    void SetEmulation(ulvport::Emulation emulation);
    // Empty while every check held; otherwise the first failure.
    const std::string& Failure() const { return m_failure; }
    const LibvtermParserProbe& Probe() const { return m_probe; }

private:
    ulvport::StreamAdapter& Adapter();

    ulvport::Emulation m_emulation;
    ulvport::TtyAdapter m_tty;
    ulvport::Vt100Adapter m_vt100;
    ulvport::AnsiBbsAdapter m_ansi;
    ulvport::Vt52Adapter m_vt52;
    LibvtermParserProbe m_probe;
    std::string m_failure;
};

}  // namespace ulvtest

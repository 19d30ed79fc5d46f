#pragma once
// Finds a ZMODEM sender's first header (ZRQINIT, "**" ZDLE "B" and fourteen
// hex digits with a good CRC-16) in what the terminal receives, across any
// split of the reads, so a download can start as soon as a sender begins.
// Bytes that may be the start of a header are held back until the header is
// complete or turns out to be something else; then they are handed on for
// the screen, in order and unchanged. Pads ("*") that end a read are shown at
// once, so a "*" the user types echoes; from a ZDLE on, a possible header is
// held across reads until it completes, fails, or the caller releases it.

#include <cstddef>
#include <cstdint>
#include <string>

namespace ulvport::zmodem {

class ZmodemStartDetector {
public:
    struct Scan {
        size_t used = 0;           // input bytes taken by this call
        std::string show;          // bytes for the screen, in order
        bool headerFound = false;  // a valid ZRQINIT ends at `used`
        // When found: the header bytes the screen has not been shown, and the
        // part after the ZDLE, which a receiver that has read the ZDLE takes.
        std::string header;
        std::string headerAfterZdle;
    };

    // Scans up to `count` bytes; stops right after a header it found, so the
    // rest of the input is the caller's to route.
    Scan Feed(const uint8_t* data, size_t count);
    // The bytes held back (for the screen); the watch starts over.
    std::string Release();
    // Bytes are held across reads: the caller owes a Release if nothing follows.
    bool Holding() const { return !m_held.empty(); }

private:
    enum class State { Idle, OnePad, TwoPads, AfterZdle, HexDigits };

    // A byte that cannot continue the header: what was held goes to the screen
    // and the byte is looked at again as a possible start.
    void Mismatch(uint8_t byte, std::string& show);
    void Start(uint8_t byte, std::string& show);
    bool HeaderChecks() const;

    State m_state = State::Idle;
    std::string m_held;      // not yet shown
    int m_padsShown = 0;     // pads of this header already on the screen
    uint8_t m_raw[7] = {};   // type, four flag bytes, CRC
    int m_digits = 0;
};

} // namespace ulvport::zmodem

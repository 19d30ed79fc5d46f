#pragma once
// The relay's line log (line_relay.py --log): one line per chunk that went
// through, with its time, direction, size and the ZMODEM headers it held;
// and where the time of one fetch went, phase by phase.

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace linelog {

struct Chunk {
    double time = 0;  // CLOCK_MONOTONIC seconds, as steady_clock reads them here
    bool up = false;
    long bytes = 0;
    std::string marks;
};

inline std::vector<Chunk> Read(const std::string& path, double from)
{
    std::vector<Chunk> chunks;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        Chunk c;
        std::string direction;
        fields >> c.time >> direction >> c.bytes >> c.marks;
        c.up = direction == "up";
        if (c.time >= from)
            chunks.push_back(c);
    }
    return chunks;
}

// A fetch from the click (`clicked`) to the page on screen (`shown`).
struct FetchPhases {
    double clicked = 0, shown = 0;
    double typed = 0, zrqinit = 0, zfin = 0, removalEnd = 0;
    long upBefore = 0, downBefore = 0, transferBytes = 0, removalBytes = 0;
    bool Complete() const { return zrqinit > 0 && zfin > 0; }
};

inline FetchPhases PhasesOf(const std::vector<Chunk>& chunks, double clicked, double shown)
{
    FetchPhases p;
    p.clicked = p.typed = clicked;
    p.shown = shown;
    for (const Chunk& c : chunks) {
        if (p.zrqinit == 0 && c.marks.find("ZRQINIT") != std::string::npos)
            p.zrqinit = c.time;
        if (p.zrqinit == 0) {
            (c.up ? p.upBefore : p.downBefore) += c.bytes;
            if (c.up)
                p.typed = c.time;
            continue;
        }
        if (p.zfin == 0) {
            if (!c.up)
                p.transferBytes += c.bytes;
            if (c.marks.find("ZFIN") != std::string::npos && !c.up)
                p.zfin = c.time;
            continue;
        }
        if (c.up && c.time <= shown) {
            p.removalBytes += c.bytes;
            p.removalEnd = c.time;
        }
    }
    return p;
}

inline void PrintPhases(const FetchPhases& p, long payloadBytes)
{
    const double afterSession = p.removalEnd > 0 ? p.removalEnd : p.zfin;
    std::printf("  typing the command (%ld bytes up): %.2f s\n", p.upBefore, p.typed - p.clicked);
    std::printf("  echo and host work until ZRQINIT (%ld bytes down: echo, prompt, sz's \"rz\"): %.2f s\n",
                p.downBefore, p.zrqinit - p.typed);
    std::printf("  ZMODEM transfer to ZFIN (%ld bytes down, %.1f%% over the payload): %.2f s\n", p.transferBytes,
                100.0 * (p.transferBytes - payloadBytes) / payloadBytes, p.zfin - p.zrqinit);
    std::printf("  end of the session: our ZFIN answer and any removal lines (%ld bytes up): %.2f s\n", p.removalBytes,
                afterSession - p.zfin);
    std::printf("  open, parse, lay out and paint: %.2f s\n", p.shown - afterSession);
}

}  // namespace linelog

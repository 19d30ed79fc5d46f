#include "browse/core/NcsaMapFile.h"

#include "retrieval/core/AddressText.h"
#include "retrieval/core/LinkResolver.h"

const char* const kMapFileNotOpenedFormat = "Couldn't open configuration file: %s";
const char* const kMissingYMessage = "Missing Y Coordinate";
const char* const kNoDefaultMessage = "No default specified.";

namespace {

constexpr std::size_t kMaxLineLength = 255;
constexpr std::size_t kMaxPairs = 99;
constexpr int kMaxDigits = 9;
constexpr char kLineEndByte = 4;

bool IsWhite(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// One line of a map file, taken apart.
struct MapLine {
    std::string type;
    std::string target;
    std::vector<MapPoint> pairs;
    bool missingY = false;
};

class LineScanner {
public:
    explicit LineScanner(const std::string& line) : m_line(line) {}

    std::string Word()
    {
        while (m_at < m_line.size() && IsWhite(m_line[m_at]))
            ++m_at;
        const std::size_t start = m_at;
        while (m_at < m_line.size() && !IsWhite(m_line[m_at]))
            ++m_at;
        return m_line.substr(start, m_at - start);
    }

    void SkipSeparators()
    {
        while (m_at < m_line.size() && (IsWhite(m_line[m_at]) || m_line[m_at] == ','))
            ++m_at;
    }

    bool AtDigit() const { return m_at < m_line.size() && IsAsciiDigit(m_line[m_at]); }

    // An unsigned number of at most nine digits; further digits are skipped.
    double Number()
    {
        long value = 0;
        for (int digits = 0; AtDigit(); ++m_at, ++digits)
            if (digits < kMaxDigits)
                value = value * 10 + (m_line[m_at] - '0');
        return static_cast<double>(value);
    }

private:
    const std::string& m_line;
    std::size_t m_at = 0;
};

MapLine ParseMapLine(const std::string& text)
{
    MapLine line;
    LineScanner scan(text);
    line.type = scan.Word();
    line.target = scan.Word();
    while (line.pairs.size() < kMaxPairs) {
        scan.SkipSeparators();
        if (!scan.AtDigit())
            break;
        MapPoint pair;
        pair.x = scan.Number();
        scan.SkipSeparators();
        if (!scan.AtDigit()) {
            line.missingY = true;
            break;
        }
        pair.y = scan.Number();
        line.pairs.push_back(pair);
    }
    return line;
}

double SquaredDistance(MapPoint a, MapPoint b) { return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y); }

// Whether a rect, circle or poly line holds the point. A line with fewer
// pairs than its shape needs holds nothing.
bool ShapeHolds(const MapLine& line, MapPoint point)
{
    const std::vector<MapPoint>& p = line.pairs;
    if (line.type == "poly")
        return !p.empty() && PointInPolygon(p, point);
    if (line.type == "circle")
        return p.size() >= 2 && SquaredDistance(p[0], point) <= SquaredDistance(p[0], p[1]);
    if (line.type == "rect")
        return p.size() >= 2 && p[0].x <= point.x && point.x <= p[1].x && p[0].y <= point.y && point.y <= p[1].y;
    return false;
}

bool DriveLetterPath(const std::string& text)
{
    return text.size() >= 3 && IsAsciiLetter(text[0]) && text[1] == ':' && (text[2] == '/' || text[2] == '\\');
}

} // namespace

bool ReadMapLine(std::istream& in, std::string& line)
{
    line.clear();
    bool full = false;
    for (int c = in.get(); c != std::char_traits<char>::eof(); c = in.get()) {
        if (c == '\n' || c == kLineEndByte)
            return true;
        if (c == '\r' && in.peek() == '\n') {
            in.get();
            return true;
        }
        full = full || line.size() >= kMaxLineLength;
        if (!full)
            line += static_cast<char>(c);
    }
    return false;
}

bool PointInPolygon(const std::vector<MapPoint>& corners, MapPoint point)
{
    if (corners.empty())
        return false;
    int crossings = 0;
    const MapPoint* from = &corners.back();
    for (const MapPoint& to : corners) {
        const bool fromAbove = from->y >= point.y;
        const bool toAbove = to.y >= point.y;
        if (fromAbove != toAbove) {
            if (from->x >= point.x && to.x >= point.x)
                ++crossings;
            else if (from->x >= point.x || to.x >= point.x) {
                const double x = from->x - (from->y - point.y) * (to.x - from->x) / (to.y - from->y);
                if (x >= point.x)
                    ++crossings;
            }
        }
        from = &to;
    }
    return crossings % 2 == 1;
}

MapMatch MatchMapFile(std::istream& in, MapPoint point)
{
    std::string fallback;
    int pointLines = 0;
    double nearest = 0;
    std::string text;
    while (ReadMapLine(in, text)) {
        if (text.empty() || text[0] == '#')
            continue;
        const MapLine line = ParseMapLine(text);
        if (line.missingY)
            return {MapMatchEnd::MissingY, {}};
        if (line.type == "default") {
            if (pointLines == 0)
                fallback = line.target;
            continue;
        }
        if (line.type == "point") {
            if (line.pairs.empty())
                continue;
            const double d = SquaredDistance(line.pairs[0], point);
            if (pointLines == 0 || d < nearest) {
                nearest = d;
                fallback = line.target;
            }
            ++pointLines;
            continue;
        }
        if (ShapeHolds(line, point))
            return {MapMatchEnd::Target, line.target};
    }
    if (fallback.empty())
        return {MapMatchEnd::NoDefault, {}};
    return {MapMatchEnd::Target, fallback};
}

std::string MapTargetAddress(const std::string& target, const std::string& mapPath)
{
    if (DriveLetterPath(target))
        return "file:///" + target;
    if (!target.empty() && target[0] == '/')
        return "file://" + target;
    if (target.find("://") != std::string::npos)
        return target.substr(0, kMaxAddressLength);
    return ResolveLink(target, "file://" + mapPath);
}

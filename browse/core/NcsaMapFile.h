#pragma once
// Local image maps: a map file in the NCSA format, read line by line and
// matched against a click position inside the image.
//
//   # a comment
//   default   page.htm
//   rect      left.htm    0,0 50,50      (left, top; right, bottom)
//   circle    round.htm   80,20 80,30    (centre; a point on the edge)
//   poly      shape.htm   0,60 40,60 20,90
//   point     near.htm    120,40
//
// The first rect, circle or poly that holds the point wins; otherwise the
// nearest point line, otherwise the last default given before any point line.

#include <istream>
#include <string>
#include <vector>

struct MapPoint {
    double x = 0;
    double y = 0;
};

enum class MapMatchEnd {
    Target,         // `target` is the line's target
    MissingY,       // a pair lacks its second number
    NoDefault,      // nothing matched and there was no fallback
};

struct MapMatch {
    MapMatchEnd end = MapMatchEnd::NoDefault;
    std::string target;
};

// Reads the lines of a map file: a line ends at a line feed or at a byte 4,
// a carriage return before a line feed is dropped, a line keeps at most 255
// characters (the rest of it is skipped), and a last line without its end is
// not read. False when no further line is there.
bool ReadMapLine(std::istream& in, std::string& line);

// The map's answer for the point (x, y).
MapMatch MatchMapFile(std::istream& in, MapPoint point);

// The crossing rule for "poly": edges crossing the horizontal line through
// the point at or right of it, an odd count inside. A corner on that line
// counts as above it.
bool PointInPolygon(const std::vector<MapPoint>& corners, MapPoint point);

// The address of a map's target: "file:///" before a path with a drive
// letter, "file://" before an absolute path, an address with "://" as it is
// (cut to 255), anything else resolved against the map file's own address
// ("file://" + `mapPath`). Not yet normalised.
std::string MapTargetAddress(const std::string& target, const std::string& mapPath);

extern const char* const kMapFileNotOpenedFormat;  // "Couldn't open configuration file: %s"
extern const char* const kMissingYMessage;         // "Missing Y Coordinate"
extern const char* const kNoDefaultMessage;        // "No default specified."

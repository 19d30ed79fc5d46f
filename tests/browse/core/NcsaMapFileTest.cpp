// Local image maps: the worked cases of the NCSA format as a table (shapes,
// bounds, ties, default, the polygon's border), the line rules and the
// targets' addresses.

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "browse/core/NcsaMapFile.h"

namespace {

struct MapCase {
    const char* name;
    std::string map;
    MapPoint click;
    MapMatchEnd end;
    std::string target;
};

std::ostream& operator<<(std::ostream& out, const MapCase& c) { return out << c.name; }

class MapMatching : public ::testing::TestWithParam<MapCase> {};

TEST_P(MapMatching, GivesTheTargetOfTheRules)
{
    std::istringstream in(GetParam().map);
    const MapMatch match = MatchMapFile(in, GetParam().click);
    EXPECT_EQ(match.end, GetParam().end);
    EXPECT_EQ(match.target, GetParam().target);
}

const char* const kRectAndDefault = "rect t.htm 0,0 10,10\ndefault d.htm\n";
const char* const kTwoPoints = "point a.htm 0,0\npoint b.htm 10,0\n";
const char* const kCircle = "circle c.htm 10,10 10,15\ndefault d.htm\n";
const char* const kSquare = "poly p.htm 0,0 10,0 10,10 0,10\ndefault d.htm\n";

INSTANTIATE_TEST_SUITE_P(
    WorkedCases, MapMatching,
    ::testing::Values(
        MapCase{"RectBothBoundsInclusive", kRectAndDefault, {10, 10}, MapMatchEnd::Target, "t.htm"},
        MapCase{"RectCorner", kRectAndDefault, {0, 0}, MapMatchEnd::Target, "t.htm"},
        MapCase{"PastTheRectIsDefault", kRectAndDefault, {11, 10}, MapMatchEnd::Target, "d.htm"},
        MapCase{"RectFromLowerRightNeverMatches", "rect r.htm 10,10 0,0\ndefault d.htm\n", {5, 5},
                MapMatchEnd::Target, "d.htm"},
        MapCase{"NearerPointWins", kTwoPoints, {8, 3}, MapMatchEnd::Target, "b.htm"},
        MapCase{"EqualDistanceKeepsTheFirst", kTwoPoints, {5, 9}, MapMatchEnd::Target, "a.htm"},
        MapCase{"DefaultAfterAPointHasNoEffect", "point a.htm 0,0\ndefault d.htm\n", {50, 50}, MapMatchEnd::Target,
                "a.htm"},
        MapCase{"APointReplacesAnEarlierDefault", "default d.htm\npoint a.htm 0,0\n", {50, 50}, MapMatchEnd::Target,
                "a.htm"},
        MapCase{"LaterDefaultReplacesEarlier", "default d1.htm\ndefault d2.htm\n", {1, 1}, MapMatchEnd::Target,
                "d2.htm"},
        MapCase{"CircleEdgeDistance25IsInside", kCircle, {13, 14}, MapMatchEnd::Target, "c.htm"},
        MapCase{"CircleDistance32IsOutside", kCircle, {14, 14}, MapMatchEnd::Target, "d.htm"},
        MapCase{"PolyInside", kSquare, {5, 5}, MapMatchEnd::Target, "p.htm"},
        MapCase{"PolyOutside", kSquare, {15, 5}, MapMatchEnd::Target, "d.htm"},
        MapCase{"PolyRightBorderInside", kSquare, {10, 5}, MapMatchEnd::Target, "p.htm"},
        MapCase{"PolyLowerBorderInside", kSquare, {5, 10}, MapMatchEnd::Target, "p.htm"},
        MapCase{"PolyLeftBorderOutside", kSquare, {0, 5}, MapMatchEnd::Target, "d.htm"},
        MapCase{"PolyUpperBorderOutside", kSquare, {5, 0}, MapMatchEnd::Target, "d.htm"},
        MapCase{"FirstMatchingShapeWins", "rect a.htm 0,0 10,10\nrect b.htm 0,0 20,20\n", {5, 5},
                MapMatchEnd::Target, "a.htm"},
        MapCase{"ShapesBeatANearerPoint", "point p.htm 5,5\nrect r.htm 0,0 10,10\n", {5, 5}, MapMatchEnd::Target,
                "r.htm"},
        MapCase{"SpacesAndCommasSeparateAlike", "rect t.htm 0 0 , 10  ,,10\ndefault d.htm\n", {10, 10},
                MapMatchEnd::Target, "t.htm"},
        MapCase{"AMinusSignEndsThePairs", "rect r.htm -1,0 10,10\ndefault d.htm\n", {5, 5}, MapMatchEnd::Target,
                "d.htm"},
        MapCase{"ADecimalPointEndsThePairs", "rect r.htm 0,0 10,10.5 99,99\ndefault d.htm\n", {10, 10},
                MapMatchEnd::Target, "r.htm"},
        MapCase{"ADecimalPointInsideAPairLeavesNoY", "point p.htm 3.5,4\n", {1, 1}, MapMatchEnd::MissingY, ""},
        MapCase{"MissingY", "rect r.htm 0,0 10\ndefault d.htm\n", {1, 1}, MapMatchEnd::MissingY, ""},
        MapCase{"NineDigitsAtMost", "rect r.htm 0,0 1234567899,10\ndefault d.htm\n", {123456790, 5},
                MapMatchEnd::Target, "d.htm"},
        MapCase{"CommentsAndUnknownTypesAreSkipped", "# rect x.htm 0,0 99,99\n\nspot s.htm 0,0 99,99\ndefault d.htm\n",
                {5, 5}, MapMatchEnd::Target, "d.htm"},
        MapCase{"TypeWordsAreLowerCase", "RECT r.htm 0,0 10,10\ndefault d.htm\n", {5, 5}, MapMatchEnd::Target,
                "d.htm"},
        MapCase{"NothingMatchedAndNoDefault", "rect r.htm 0,0 1,1\n", {5, 5}, MapMatchEnd::NoDefault, ""},
        MapCase{"AnUnendedLastLineIsNotRead", "rect r.htm 0,0 10,10\ndefault d.htm", {50, 50},
                MapMatchEnd::NoDefault, ""},
        MapCase{"CrLfAndCode4EndLines", "rect r.htm 0,0 10,10\r\ndefault d.htm\x04", {50, 50}, MapMatchEnd::Target,
                "d.htm"},
        MapCase{"TargetsWithSlashesStayWhole", "default /maps/x/y.htm\n", {0, 0}, MapMatchEnd::Target,
                "/maps/x/y.htm"}),
    [](const ::testing::TestParamInfo<MapCase>& param) { return std::string(param.param.name); });

TEST(MapLines, ALongLineKeeps255CharactersAndTheRestIsSkipped)
{
    const std::string longTarget(300, 'a');
    std::istringstream in("default " + longTarget + "\nrect r.htm 0,0 9,9\n");
    std::string line;
    ASSERT_TRUE(ReadMapLine(in, line));
    EXPECT_EQ(line.size(), 255u);
    ASSERT_TRUE(ReadMapLine(in, line));
    EXPECT_EQ(line, "rect r.htm 0,0 9,9");
    EXPECT_FALSE(ReadMapLine(in, line));
}

TEST(MapLines, NinetyNinePairsAreUsedAtMost)
{
    // A polygon whose hundredth corner would close it around the point.
    std::string poly = "poly p.htm";
    for (int i = 0; i < 99; ++i)
        poly += " 0,0";
    std::istringstream in(poly + " 10,0 10,10 0,10\ndefault d.htm\n");
    EXPECT_EQ(MatchMapFile(in, {5, 5}).target, "d.htm");
    std::istringstream square("poly p.htm 0,0 10,0 10,10 0,10\n");
    EXPECT_EQ(MatchMapFile(square, {5, 5}).target, "p.htm");
}

TEST(PointInPolygon, ATriangleAndAConcaveShape)
{
    const std::vector<MapPoint> triangle = {{0, 0}, {20, 0}, {10, 20}};
    EXPECT_TRUE(PointInPolygon(triangle, {10, 5}));
    EXPECT_FALSE(PointInPolygon(triangle, {1, 15}));
    // A "U": the notch between its arms is outside.
    const std::vector<MapPoint> u = {{0, 0}, {30, 0}, {30, 30}, {20, 30}, {20, 10}, {10, 10}, {10, 30}, {0, 30}};
    EXPECT_TRUE(PointInPolygon(u, {5, 20}));
    EXPECT_FALSE(PointInPolygon(u, {15, 20}));
    EXPECT_TRUE(PointInPolygon(u, {25, 20}));
    EXPECT_FALSE(PointInPolygon({}, {0, 0}));
}

struct TargetCase {
    std::string target;
    std::string mapPath;
    std::string address;
};

class MapTargets : public ::testing::TestWithParam<TargetCase> {};

TEST_P(MapTargets, BecomeAddresses)
{
    EXPECT_EQ(MapTargetAddress(GetParam().target, GetParam().mapPath), GetParam().address);
}

INSTANTIATE_TEST_SUITE_P(
    Table, MapTargets,
    ::testing::Values(TargetCase{"c:/maps/a.htm", "/m/x.map", "file:///c:/maps/a.htm"},
                      TargetCase{"c:\\maps\\a.htm", "/m/x.map", "file:///c:\\maps\\a.htm"},
                      TargetCase{"b.htm", "/c:/m/x.map", "file:///c:/m/b.htm"},
                      TargetCase{"b.htm", "/home/u/maps/x.map", "file:///home/u/maps/b.htm"},
                      TargetCase{"../top.htm", "/home/u/maps/x.map", "file:///home/u/maps/../top.htm"},
                      TargetCase{"/srv/pages/p.htm", "/home/u/x.map", "file:///srv/pages/p.htm"},
                      TargetCase{"http://h/p.htm", "/home/u/x.map", "http://h/p.htm"}));

} // namespace

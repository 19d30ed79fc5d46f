// The galloping break search answers what a scan of every break point from
// the start answers, on the recording device and on the real fonts, and
// measures far fewer prefixes on long runs.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <string>
#include <vector>

#include "display/PainterDevice.h"
#include "display/core/LineBreak.h"
#include "display/core/RecordingDevice.h"

namespace {

// The scan the search replaces: every break point in order, stopping at the
// first that overflows or at the run's last byte.
LineBreak ScanEveryPoint(std::string_view text, std::size_t pos, int available, DrawDevice& dc, TextEncoding enc)
{
    LineBreak out{pos, pos};
    for (std::size_t i = pos; i < text.size(); ++i) {
        if (text[i] != ' ' && i != text.size() - 1) continue;
        out.scanEnd = i;
        if (dc.GetTextExtent(DeviceText{text.substr(pos, i - pos + 1), enc}) > available || i == text.size() - 1)
            break;
        out.breakAt = i;
    }
    return out;
}

struct Run {
    std::string text;
    TextEncoding encoding;
};

std::vector<Run> Runs()
{
    std::string longRun;
    for (int i = 0; i < 60; ++i) longRun += "word" + std::to_string(i) + (i % 7 == 0 ? " AVAWAY Ta. " : " ");
    longRun.pop_back();
    return {
        {"A sentence of the guide with", TextEncoding::Utf8},
        {"in it, as documentation pages have. A sentence of the guide with", TextEncoding::Utf8},
        {" leading space and a trailing one ", TextEncoding::Utf8},
        {"oneverylongwordwithoutanyspaceatallthatcannotfitonanylineofthewindow", TextEncoding::Utf8},
        {"x", TextEncoding::Utf8},
        {"x y", TextEncoding::Utf8},
        {"caf\xC3\xA9 na\xC3\xAFve \xE2\x80\x94 r\xC3\xA9sum\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E text", TextEncoding::Utf8},
        {"caf\xE9 na\xEFve \x97 r\xE9sum\xE9 \x93quoted\x94 text", TextEncoding::Windows1252},
        {"WAVE To Yo AV LT fi fl ffi kerning pairs and ligatures at every break", TextEncoding::Utf8},
        {longRun, TextEncoding::Utf8},
    };
}

LogFont Font(const char* face, std::int16_t height, std::int16_t weight, std::uint8_t italic)
{
    LogFont f;
    f.faceName = face;
    f.height = height;
    f.weight = weight;
    f.italic = italic;
    return f;
}

void ExpectSameAsScan(DrawDevice& dc, const char* deviceName)
{
    const LogFont fonts[] = {Font("Times New Roman", -16, 400, 0), Font("Times New Roman", -12, 700, 1),
                             Font("Arial", -19, 400, 0), Font("Courier New", -13, 400, 0)};
    const int widths[] = {-5, 0, 1, 7, 30, 64, 100, 173, 250, 400, 600, 5000};
    std::vector<std::size_t> points;
    int cases = 0;
    for (const LogFont& font : fonts) {
        dc.SelectFont(font);
        for (const Run& run : Runs()) {
            const std::string_view text = run.text;
            BreakPoints(text, 0, points);
            // Every start the flow uses: the run's start and after each break.
            std::vector<std::size_t> starts{0};
            for (std::size_t p : points)
                if (p + 1 < text.size()) starts.push_back(p + 1);
            for (std::size_t pos : starts) {
                for (int available : widths) {
                    const LineBreak expected = ScanEveryPoint(text, pos, available, dc, run.encoding);
                    const LineBreak found = FindLineBreak(points, pos, available, [&](std::size_t end) {
                        return dc.GetTextExtent(DeviceText{text.substr(pos, end - pos + 1), run.encoding});
                    });
                    ASSERT_EQ(found.breakAt, expected.breakAt)
                        << deviceName << " " << font.faceName << " '" << run.text << "' from " << pos << " in "
                        << available;
                    ASSERT_EQ(found.scanEnd, expected.scanEnd)
                        << deviceName << " " << font.faceName << " '" << run.text << "' from " << pos << " in "
                        << available;
                    ++cases;
                }
            }
        }
    }
    EXPECT_GT(cases, 1000);
}

TEST(LineBreak, TheSearchFindsWhatTheScanOfEveryPointFindsOnTheRecordingDevice)
{
    RecordingDevice dc;
    ExpectSameAsScan(dc, "recording");
}

TEST(LineBreak, TheSearchFindsWhatTheScanOfEveryPointFindsWithTheRealFonts)
{
    QImage target(640, 480, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&target);
    PainterDevice dc(painter, target);
    ExpectSameAsScan(dc, "real fonts");
}

TEST(LineBreak, ALongRunIsBrokenWithAFewMeasures)
{
    std::string text;
    for (int i = 0; i < 500; ++i) text += "word ";
    text.pop_back();
    std::vector<std::size_t> points;
    BreakPoints(text, 0, points);
    ASSERT_EQ(points.size(), 500u);
    for (int wordsThatFit : {0, 1, 2, 13, 100, 480}) {
        int measures = 0;
        // Five units a word and its space.
        const LineBreak found = FindLineBreak(points, 0, 5 * wordsThatFit + 2, [&](std::size_t end) {
            ++measures;
            return static_cast<int>(end + 1);
        });
        EXPECT_EQ(found.breakAt, wordsThatFit == 0 ? 0u : points[wordsThatFit - 1]);
        EXPECT_EQ(found.scanEnd, points[wordsThatFit]);
        EXPECT_LE(measures, 20) << wordsThatFit << " words";
    }
}

TEST(LineBreak, BreakPointsAreTheSpacesThenTheLastByteOnce)
{
    std::vector<std::size_t> points;
    BreakPoints("ab cd ", 0, points);
    EXPECT_EQ(points, (std::vector<std::size_t>{2, 5}));
    BreakPoints("ab cd ef", 3, points);
    EXPECT_EQ(points, (std::vector<std::size_t>{5, 7}));
    BreakPoints("", 0, points);
    EXPECT_TRUE(points.empty());
}

} // namespace

// The page fonts: heights at view creation, printer scaling and restoring,
// and the font commands with their prompts and control re-fonting.
#include <gtest/gtest.h>

#include <map>

#include "state/core/AppSettings.h"
#include "display/core/FontCommands.h"
#include "display/core/PageLayout.h"

namespace {

TEST(PageFonts, DefaultsOnA96DpiScreen)
{
    FontTable table = AppSettings::DefaultFonts();
    PageLayout layout(table);
    layout.CreateFonts(96);
    EXPECT_EQ(layout.m_screenDpi, 96);
    EXPECT_EQ(layout.FontObject(FontSlot::Normal).Record().height, -12);
    EXPECT_EQ(layout.FontObject(FontSlot::Header1).Record().height, -26);
    EXPECT_EQ(layout.FontObject(FontSlot::Header6).Record().height, -14);
    EXPECT_EQ(layout.FontObject(FontSlot::Header6).Record().italic, 1);
    EXPECT_EQ(layout.FontObject(FontSlot::Header5).Record().weight, 700);
    EXPECT_EQ(layout.FontObject(FontSlot::FixedWidth).Record().faceName, "Terminal");
    // The records themselves now hold pixel heights; the point sizes stay.
    EXPECT_EQ(table[0].font.height, -12);
    EXPECT_EQ(table[0].size, 9);
    // The terminal slot belongs to the terminal window and is left alone.
    EXPECT_EQ(table[static_cast<int>(FontSlot::Terminal)].font.height, 9);
}

TEST(PageFonts, AHeightAlreadyInPixelsIsLeftAlone)
{
    FontTable table = AppSettings::DefaultFonts();
    table[0].font.height = -20;
    PageLayout layout(table);
    layout.CreateFonts(120);
    EXPECT_EQ(layout.FontObject(FontSlot::Normal).Record().height, -20);
    EXPECT_EQ(layout.FontObject(FontSlot::Header1).Record().height, 120 * -20 / 72);
}

TEST(PageFonts, PrinterScalingAndRestoring)
{
    struct Case {
        std::int16_t screenHeight;
        int printerDpi;
        std::int16_t printed;
    };
    // 1200 dpi is the resolution of the PDF printer: 21 points (-28 on the
    // screen) and more take products beyond 16 bits.
    for (const Case c : {Case{-16, 300, -50}, Case{-12, 600, -75}, Case{-28, 1200, -350},
                         Case{-29, 1200, -362}, Case{-32, 1200, -400}, Case{-200, 1200, -2500}}) {
        FontTable table = AppSettings::DefaultFonts();
        table[0].font.height = c.screenHeight;
        PageLayout layout(table);
        layout.CreateFonts(96);
        layout.UsePrinterFonts(c.printerDpi);
        EXPECT_EQ(layout.FontObject(FontSlot::Normal).Record().height, c.printed) << c.printerDpi;
        layout.UseScreenFonts();
        EXPECT_EQ(layout.FontObject(FontSlot::Normal).Record().height, c.screenHeight);
    }
    EXPECT_EQ(PixelHeightForPoints(96, 12), -16);
}

class FakeChooser : public PageFontChooser {
public:
    std::optional<ChosenFont> answer;
    std::string prompt;
    LogFont initial;
    std::optional<ChosenFont> Choose(const LogFont& start, std::string_view text) override
    {
        initial = start;
        prompt = std::string(text);
        return answer;
    }
};

class FakeControls : public ChildControlHost {
public:
    std::map<int, bool> shown;
    std::map<int, std::string> fonts;
    int invalidated = 0;
    void MoveControl(int, int, int, int, int) override {}
    void ShowControl(int id, bool show) override { shown[id] = show; }
    void SetControlFont(int id, const LogFont& font) override { fonts[id] = font.faceName; }
    void InvalidateView() override { ++invalidated; }
};

struct FontCommandFixture {
    FontTable table = AppSettings::DefaultFonts();
    PageLayout layout{table};
    FakeChooser chooser;
    FakeControls controls;
    FontCommandFixture()
    {
        layout.CreateFonts(96);
        layout.m_relayoutPending = 0;
        layout.m_editCount = 2;
        layout.m_editKind[0] = kEditKindField;
        layout.m_editKind[1] = kEditKindTextArea;
        layout.m_buttonCount = 1;
        layout.m_listCount = 1;
        ChosenFont chosen;
        chosen.font = table[0].font;
        chosen.font.faceName = "Liberation Sans";
        chosen.font.height = -19;
        chosen.pointSizeTenths = 145;
        chooser.answer = chosen;
    }
};

TEST(FontCommands, PromptsAsTheUserReadsThem)
{
    std::map<int, std::string> prompts;
    for (const FontCommand& c : kFontCommands) prompts[c.id] = c.prompt;
    EXPECT_EQ(prompts[32781], "Choose font for normal text");
    EXPECT_EQ(prompts[32785], "choose font for header2");
    EXPECT_EQ(prompts[32789], "Choose font for header6");
    EXPECT_EQ(prompts[32782], "Choose font for preformatted text");
    EXPECT_EQ(FindFontCommand(32782)->slot, FontSlot::FixedWidth);
    EXPECT_EQ(FindFontCommand(32700), nullptr);
}

TEST(FontCommands, CancelChangesNothing)
{
    FontCommandFixture f;
    f.chooser.answer.reset();
    const FontSetting before = f.table[3];
    EXPECT_TRUE(RunFontCommand(f.layout, 32784, f.chooser, f.controls));
    EXPECT_EQ(f.chooser.prompt, "Choose font for header1");
    EXPECT_EQ(f.chooser.initial.height, -26);
    EXPECT_EQ(f.table[3], before);
    EXPECT_EQ(f.layout.m_relayoutPending, 0);
    EXPECT_TRUE(f.controls.shown.empty());
    EXPECT_EQ(f.controls.invalidated, 0);
}

TEST(FontCommands, ANewNormalFontRefontsFieldsButtonsAndListsButNotTextAreas)
{
    FontCommandFixture f;
    EXPECT_TRUE(RunFontCommand(f.layout, 32781, f.chooser, f.controls));
    EXPECT_EQ(f.table[0].font.faceName, "Liberation Sans");
    EXPECT_EQ(f.table[0].size, 14);
    EXPECT_EQ(f.layout.FontObject(FontSlot::Normal).Record().height, -19);
    EXPECT_EQ(f.layout.m_relayoutPending, 1);
    // Every created control is hidden until the layout places it again.
    EXPECT_EQ(f.controls.shown, (std::map<int, bool>{{10000, false}, {10001, false}, {10080, false}, {10205, false}}));
    EXPECT_EQ(f.controls.fonts,
              (std::map<int, std::string>{{10000, "Liberation Sans"}, {10080, "Liberation Sans"}, {10205, "Liberation Sans"}}));
    EXPECT_EQ(f.controls.invalidated, 1);
}

TEST(FontCommands, ANewPreformattedFontRefontsOnlyTextAreas)
{
    FontCommandFixture f;
    EXPECT_TRUE(RunFontCommand(f.layout, 32782, f.chooser, f.controls));
    EXPECT_EQ(f.controls.fonts, (std::map<int, std::string>{{10001, "Liberation Sans"}}));
    EXPECT_EQ(f.table[1].font.faceName, "Liberation Sans");
}

TEST(FontCommands, AFontThatCannotBeMadeDoesNothingFurther)
{
    FontCommandFixture f;
    f.chooser.answer->font.faceName.clear();
    EXPECT_TRUE(RunFontCommand(f.layout, 32786, f.chooser, f.controls));
    EXPECT_FALSE(f.layout.FontObject(FontSlot::Header3).Exists());
    EXPECT_EQ(f.layout.m_relayoutPending, 0);
    EXPECT_TRUE(f.controls.shown.empty());
}

} // namespace

// The page window as a user first sees it: the homepage laid out with its
// GIF and BMP pictures and its form, grabbed to a PNG for a person to look at.
#include <QCoreApplication>
#include <QDir>
#include <QImage>

#include "PageWindowHarness.h"
#include "app/CMainFrame.h"
#include "app/CPagoraApp.h"
#include "app/core/AppState.h"
#include "display/CPagoraView.h"
#include "document/CPagoraDoc.h"

TEST_F(PageWindowTest, TheHomepageShowsItsPicturesAndFormAndIsGrabbedToPng)
{
    QDir().mkpath(HomePath("home"));
    WriteGif(HomePath("home/picture.gif"));
    WriteBmp(HomePath("home/picture.bmp"));
    CMainFrame* frame = Start(Fixture("homepage.htm"));
    ASSERT_NE(Doc(), nullptr);
    Paint();

    const HtmlImage* gif = Doc()->Page().m_firstImage;
    ASSERT_NE(gif, nullptr);
    ASSERT_NE(gif->bitmap, nullptr);
    EXPECT_EQ(gif->width, 48);
    EXPECT_EQ(gif->height, 32);
    ASSERT_NE(gif->next, nullptr);
    ASSERT_NE(gif->next->bitmap, nullptr);
    EXPECT_EQ(gif->next->width, 40);
    EXPECT_EQ(gif->next->height, 24);
    EXPECT_EQ(View()->Layout().m_editCount, 3);   // name, age, notes
    EXPECT_EQ(View()->Layout().m_buttonCount, 5); // check box, two radios, submit, reset
    EXPECT_EQ(View()->Layout().m_listCount, 1);
    EXPECT_TRUE(View()->Forms().Control(10000)->isVisible());
    EXPECT_GE(View()->Forms().Control(10000)->x(), 0) << "the layout moved the field to its box";

    const QString artifacts = qEnvironmentVariable("ULV_BINARY_DIR") + "/artifacts";
    QDir().mkpath(artifacts);
    frame->resize(1024, 768);
    QCoreApplication::processEvents();
    const QImage shot = frame->grab().toImage();
    ASSERT_TRUE(shot.save(artifacts + "/page-window.png"));
    int blue = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            if (c.blue() > 200 && c.red() < 60 && c.green() < 60)
                ++blue;
        }
    EXPECT_GT(blue, 100) << "link text";
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join("|").toStdString();
}

// Forms and image maps with the real program on the simulated account: a
// search form by GET, posts through ulvagent around the 160-character piece
// size, a hostile form that must run nothing, a server-side ISMAP click, and
// a site kept in the hot list and opened from it again.

#include <QAbstractButton>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <algorithm>
#include <fstream>
#include <iterator>

#include "app/CMainFrame.h"
#include "app/CPagoraApp.h"
#include "app/HotListCommands.h"
#include "app/HotSitesDialog.h"
#include "display/CPagoraView.h"
#include "display/core/dib/CPageDibFile.h"
#include "document/CPagoraDoc.h"
#include "document/core/HtmlElement.h"
#include "resources/CommandIds.h"
#include "tests/e2e/app/BrowserHarness.h"

namespace {

// Keeps a picture of `widget` in the build's artifacts folder.
void SaveShot(QWidget* widget, const QString& name)
{
    const QString artifacts = qEnvironmentVariable("ULV_BINARY_DIR") + "/artifacts";
    QDir().mkpath(artifacts);
    EXPECT_TRUE(widget->grab().save(artifacts + "/" + name));
}

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

bool AnyLineHas(const std::vector<std::string>& lines, const std::string& text)
{
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& line) { return line.find(text) != std::string::npos; });
}

class FormsOnAccount : public BrowserOnAccount {
protected:
    void TearDown() override
    {
        HotSitesRunner() = nullptr;
        BrowserOnAccount::TearDown();
    }

    void Open(const std::string& path, const std::string& title)
    {
        OpenRemote(SiteUrl(path));
        WaitUntilIdle();
        ASSERT_EQ(Title(), title) << m_messages.join("|").toStdString();
        Paint();
    }

    QLineEdit* Field(int n = 0) const
    {
        return qobject_cast<QLineEdit*>(View()->Forms().Control(kFirstEditId + n));
    }

    // Presses the page's push button labelled `label`.
    void Press(const QString& label)
    {
        for (int id = kFirstButtonId; id < kFirstButtonId + View()->Layout().m_buttonCount; ++id)
            if (auto* button = qobject_cast<QPushButton*>(View()->Forms().Control(id)); button && button->text() == label) {
                Watchdog watchdog;
                button->click();
                WaitUntilIdle();
                return;
            }
        ADD_FAILURE() << "no button " << label.toStdString();
    }

    // Clicks the picture of the `n`th ISMAP image at the offset (dx, dy).
    void ClickImage(int n, int dx, int dy)
    {
        HtmlImage* image = Doc()->Page().m_firstImage;
        for (int i = 0; image && i < n; ++i)
            image = image->next;
        ASSERT_NE(image, nullptr);
        ASSERT_EQ(image->isMap, 1);
        ASSERT_TRUE(image->bitmap && image->bitmap->HasBits()) << "the picture has arrived";
        ClickAt(QPoint(image->x + dx, image->y + dy));
        WaitUntilIdle();
    }
};

TEST_F(FormsOnAccount, ASearchByGetShowsItsAnswerUnderTheActionWithoutTheQuery)
{
    Start();
    LogIn();
    Open("/search.htm", "Search the Site");
    ASSERT_NE(Field(), nullptr);
    Field()->setText("a b&c");
    SaveShot(m_app->MainWindow(), "form-search-page.png");
    TakeStatuses();
    Press("Search");
    ASSERT_EQ(Title(), "Search Results") << m_messages.join("|").toStdString();
    Paint();
    SaveShot(m_app->MainWindow(), "form-search-answer.png");
    EXPECT_EQ(TheApp().currentAddress, SiteUrl("/cgi-bin/search.cgi"));
    EXPECT_NE(ReadAll(CacheFile("post0.htm")).find("You searched for: a b&amp;c"), std::string::npos);
    const std::vector<std::string> statuses = TakeStatuses();
    EXPECT_NE(std::find(statuses.begin(), statuses.end(),
                        "Downloading HTML file: " + SiteUrl("/cgi-bin/search.cgi") + " ... "),
              statuses.end());
    // Answers of forms never enter the index.
    EXPECT_FALSE(AnyLineHas(IndexLines(), "post0.htm"));
    EXPECT_FALSE(AnyLineHas(IndexLines(), "search.cgi"));
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join("|").toStdString();
}

TEST_F(FormsOnAccount, PostsOf159160And161CharactersReachTheServerWhole)
{
    Start();
    TheApp().settings.hostProgram = HostProgram::ulvagent;
    LogIn();
    int answer = 0;
    for (std::size_t length : {159u, 160u, 161u}) {
        Open("/postform.htm", "A Long Form");
        ASSERT_NE(Field(), nullptr);
        // "c=", the z's and the encoded "!" make the form data.
        const std::string zs(length - 5, 'z');
        const std::string data = "c=" + zs + "%21";
        ASSERT_EQ(data.size(), length);
        Field()->setText(QString::fromStdString(zs + "!"));
        Press("Post");
        ASSERT_EQ(Title(), "Echo") << length << " " << m_messages.join("|").toStdString();
        EXPECT_EQ(TheApp().currentAddress, SiteUrl("/cgi-bin/echo.cgi"));
        const std::string file = "post" + std::to_string(answer++) + ".htm";
        EXPECT_NE(ReadAll(CacheFile(file)).find("POST=" + data + "<"), std::string::npos)
            << length << ": " << ReadAll(CacheFile(file));
    }
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join("|").toStdString();
}

TEST_F(FormsOnAccount, AHostileFormSentByGetAndByPostLeavesNoMarkerOnTheHost)
{
    Start();
    TheApp().settings.hostProgram = HostProgram::ulvagent;
    LogIn();
    for (const char* method : {"get", "post"}) {
        Open(std::string("/hostile/form-") + method + ".htm", "Hostile Form");
        Press("Send");
        ASSERT_EQ(Title(), "Echo") << method << " " << m_messages.join("|").toStdString();
        const std::string echoed = ReadAll(CacheFile(std::string("post") + (method[0] == 'g' ? "0" : "1") + ".htm"));
        // The server got the page's names and values as they were written
        // (its echo of a GET decodes all but the plus signs).
        const std::string sent = method[0] == 'g'
                                     ? "t=&quot;\r\n`touch+MARKER-4`&amp;`touch+MARKER-1`=$(touch+MARKER-2)&amp;"
                                       "&quot;;touch+MARKER-3;&quot;=!\\<"
                                     : "t=%22%0D%0A%60touch+MARKER%2D4%60&amp;%60touch+MARKER%2D1%60="
                                       "%24%28touch+MARKER%2D2%29&amp;%22%3Btouch+MARKER%2D3%3B%22=%21%5C<";
        EXPECT_NE(echoed.find(sent), std::string::npos) << echoed;
    }
    EXPECT_TRUE(MarkerFiles().empty()) << MarkerFiles().front();
    Open("/page2.htm", "Page Two");
}

TEST_F(FormsOnAccount, AServerSideMapClickSendsThePositionAndShowsTheAnswer)
{
    Start();
    LogIn();
    Open("/map.htm", "Image Maps");
    TakeStatuses();
    ClickImage(1, 5, 7);
    ASSERT_EQ(Title(), "Echo") << m_messages.join("|").toStdString();
    const std::string address = SiteUrl("/cgi-bin/echo.cgi") + "?5,7";
    EXPECT_EQ(TheApp().currentAddress, address);
    EXPECT_NE(ReadAll(CacheFile("imap0.htm")).find("QUERY=5,7"), std::string::npos);
    EXPECT_TRUE(AnyLineHas(IndexLines(), address + " imap0.htm"));
    const std::vector<std::string> statuses = TakeStatuses();
    EXPECT_NE(std::find(statuses.begin(), statuses.end(), "Downloading HTML file: " + address + " ... "),
              statuses.end());

    // The site's own map answers by its map file; every click is sent again.
    Open("/map.htm", "Image Maps");
    ClickImage(0, 90, 20);
    EXPECT_EQ(Title(), "Page Three");
    EXPECT_EQ(TheApp().currentAddress, SiteUrl("/cgi-bin/imagemap.cgi/maps/site.map") + "?90,20");
    Open("/map.htm", "Image Maps");
    ClickImage(0, 90, 20);
    EXPECT_EQ(Title(), "Page Three");
    EXPECT_TRUE(std::filesystem::exists(CacheFile("imap2.htm")));
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join("|").toStdString();
}

TEST_F(FormsOnAccount, ALocalMapOpensItsLocalTargetOrFetchesItsRemoteOne)
{
    const QString maps = HomePath("maps");
    QDir().mkpath(maps);
    QImage picture(120, 80, QImage::Format_RGB888);
    picture.fill(Qt::darkGreen);
    ASSERT_TRUE(picture.save(maps + "/map.bmp", "BMP"));
    const auto write = [&](const QString& name, const std::string& text) {
        std::ofstream(QString(maps + "/" + name).toStdString(), std::ios::binary) << text;
    };
    write("nav.map", "rect left.htm 0,0 59,79\nrect " + SiteUrl("/page2.htm") + " 60,0 119,79\n");
    write("left.htm", "<html><head><title>The Left Half</title></head><body>left</body></html>\n");
    const QByteArray homepage =
        "<html><head><title>Maps at Home</title></head><body><a href=\"" + maps.toUtf8() +
        "/nav.map\"><img src=\"" + maps.toUtf8() + "/map.bmp\" ismap></a></body></html>\n";
    Start(homepage);
    LogIn();
    WaitUntilIdle();
    ASSERT_EQ(Title(), "Maps at Home");
    Paint();
    ClickImage(0, 30, 40);
    EXPECT_EQ(Title(), "The Left Half");
    EXPECT_EQ(TheApp().currentAddress, "file://" + maps.toStdString() + "/left.htm");

    ASSERT_TRUE(m_app->SendCommand(Cmd::Previous));
    WaitUntilIdle();
    ASSERT_EQ(Title(), "Maps at Home");
    Paint();
    ClickImage(0, 90, 40);
    EXPECT_EQ(Title(), "Page Two");
    EXPECT_EQ(TheApp().currentAddress, SiteUrl("/page2.htm"));
    EXPECT_TRUE(AnyLineHas(IndexLines(), SiteUrl("/page2.htm") + " page2.htm"));
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join("|").toStdString();
}

TEST_F(FormsOnAccount, ASiteAddedToTheHotListOpensAgainFromTheHotSitesDialog)
{
    Start();
    LogIn();
    Open("/page2.htm", "Page Two");
    HotSitesRunner() = [](HotSitesDialog& dialog) { dialog.Add(); };
    ASSERT_TRUE(m_app->SendCommand(Cmd::HotSite));
    EXPECT_EQ(ReadAll(TheApp().HomeFile("hotlist.lst")), SiteUrl("/page2.htm") + " Page Two\n");

    Open("/index.htm", "Ulvane Test Site");
    HotSitesRunner() = [](HotSitesDialog& dialog) {
        ASSERT_EQ(dialog.Sites()->count(), 1);
        dialog.Sites()->setCurrentRow(0);
        dialog.show();
        SaveShot(&dialog, "hot-sites-dialog.png");
        dialog.Goto();
    };
    {
        Watchdog watchdog;
        ASSERT_TRUE(m_app->SendCommand(Cmd::HotSite));
    }
    WaitUntilIdle();
    EXPECT_EQ(Title(), "Page Two");
    EXPECT_EQ(TheApp().currentAddress, SiteUrl("/page2.htm"));
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join("|").toStdString();
}

} // namespace

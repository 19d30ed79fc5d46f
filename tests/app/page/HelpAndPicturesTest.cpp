#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QTest>
#include <QToolBar>
#include <gtest/gtest.h>

#include <set>

#include "PageWindowHarness.h"
#include "app/CMainFrame.h"
#include "app/CPagoraApp.h"
#include "app/HelpPage.h"
#include "app/core/AppState.h"
#include "display/CPagoraView.h"
#include "document/CPagoraDoc.h"
#include "framework/MessageBox.h"
#include "resources/CommandIds.h"
#include "resources/HelpText.h"
#include "resources/ProjectIcons.h"

namespace {

using Layout = FrameServices::ToolbarLayout;

class RunningProgram : public PageWindowTest {
protected:
    void SetUp() override
    {
        PageWindowTest::SetUp();
        m_frame = Start();
        ASSERT_NE(m_frame, nullptr);
    }
    QString HelpFile() const { return HomePath(QString("home/") + kHelpPageFile); }
    static QString Artifacts()
    {
        const QString dir = qEnvironmentVariable("ULV_BINARY_DIR") + "/artifacts";
        QDir().mkpath(dir);
        return dir;
    }

    CMainFrame* m_frame = nullptr;
};

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool HasInk(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 128)
                return true;
    return false;
}

QStringList PictureNames()
{
    QStringList names;
    for (const QString& file : QDir(":/icons").entryList({"*.svg"}, QDir::Files))
        names << QFileInfo(file).completeBaseName();
    return names;
}

bool IsOneOfOurs(const QImage& shown)
{
    for (const QString& name : PictureNames())
        if (ToolbarPicture(name).pixmap(kToolbarPictureSize).toImage().convertToFormat(QImage::Format_ARGB32) == shown)
            return true;
    return false;
}

QStringList HelpMenuTexts(QMenuBar* bar)
{
    for (QAction* top : bar->actions())
        if (top->text() == "&Help" && top->menu()) {
            QStringList texts;
            for (QAction* item : top->menu()->actions())
                texts << item->text();
            return texts;
        }
    return {};
}

} // namespace

TEST_F(RunningProgram, EveryToolbarButtonShowsItsOwnPictureNeverTheThemes)
{
    // A theme that answers every name would win if it were asked.
    QIcon::setThemeName("hicolor");
    const Layout layouts[] = {Layout::StartUp, Layout::PageView, Layout::TerminalView, Layout::PhoneBookView};
    const char* names[] = {"startup", "page", "terminal", "phonebook"};
    std::set<QString> seen;
    QImage sheet(1000, 4 * 44, QImage::Format_ARGB32);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    for (int i = 0; i < 4; ++i) {
        m_frame->ShowToolbarLayout(layouts[i]);
        m_frame->resize(1000, 400);
        QCoreApplication::processEvents();
        for (QAction* action : m_frame->ToolBar()->actions()) {
            if (action->data().toInt() == 0)
                continue;
            const QIcon icon = action->icon();
            ASSERT_FALSE(icon.isNull()) << action->toolTip().toStdString();
            const QImage shown = icon.pixmap(kToolbarPictureSize).toImage().convertToFormat(QImage::Format_ARGB32);
            EXPECT_EQ(shown.size(), kToolbarPictureSize) << action->toolTip().toStdString();
            EXPECT_TRUE(HasInk(shown)) << action->toolTip().toStdString();
            EXPECT_TRUE(IsOneOfOurs(shown)) << action->toolTip().toStdString() << " shows a picture not ours";
            seen.insert(action->toolTip());
        }
        const QImage bar = m_frame->ToolBar()->grab().toImage();
        bar.save(Artifacts() + "/toolbar-" + names[i] + ".png");
        painter.drawImage(0, i * 44, bar);
    }
    painter.end();
    sheet.save(Artifacts() + "/toolbar-pictures.png");
    EXPECT_GE(seen.size(), 19u) << "buttons with a picture of their own";
}

TEST_F(RunningProgram, PicturesHaveAHighDpiFormAndTheProgramItsIcon)
{
    const QIcon icon = ToolbarPicture("home");
    const QPixmap twice = icon.pixmap(kToolbarPictureSize, 2.0);
    EXPECT_EQ(twice.size(), kToolbarPictureSize * 2);
    EXPECT_TRUE(ToolbarPicture("no-such-picture").isNull());
    // For a person to look at: every drawing, at toolbar size and doubled.
    const QStringList names = PictureNames();
    EXPECT_GE(names.size(), 20);
    QImage sheet(names.size() * 70, 110, QImage::Format_ARGB32);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    for (int i = 0; i < names.size(); ++i) {
        const QString& name = names[i];
        painter.drawPixmap(i * 70 + 19, 4, ToolbarPicture(name).pixmap(kToolbarPictureSize));
        painter.drawImage(i * 70 + 3, 40, RenderPicture(name, kToolbarPictureSize * 2));
    }
    painter.end();
    sheet.save(Artifacts() + "/pictures-1x-2x.png");

    const QImage big = RenderPicture("ulvane", QSize(256, 256));
    ASSERT_FALSE(big.isNull());
    EXPECT_TRUE(HasInk(big));
    EXPECT_FALSE(QApplication::windowIcon().isNull());
}

TEST_F(RunningProgram, UlvaneHelpOpensTheShippedPageInThePageWindow)
{
    EXPECT_EQ(HelpMenuTexts(m_frame->menuBar()).value(0), "Ulvane &Help");
    ASSERT_TRUE(m_app->SendCommand(FwCmd::HelpIndex));
    QCoreApplication::processEvents();
    EXPECT_EQ(ReadAll(HelpFile()), HelpPageText());
    EXPECT_EQ(TheApp().currentAddress, "file://" + HelpFile().toStdString());
    CPagoraDoc* doc = TheApp().currentDocument;
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->Page().m_title, "Ulvane Help");
    EXPECT_EQ(HelpMenuTexts(m_frame->menuBar()).value(0), "Ulvane &Help") << "the page window's menu too";
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join("|").toStdString();

    m_frame->resize(1024, 700);
    m_frame->grab().save(Artifacts() + "/help-page.png");
}

TEST_F(RunningProgram, EveryLinkOfTheHelpPageLeadsToOneOfItsSections)
{
    ASSERT_TRUE(OpenHelpPage());
    CPagoraDoc* doc = TheApp().currentDocument;
    ASSERT_NE(doc, nullptr);
    std::set<std::string> targets;
    std::vector<std::string> links;
    for (const HtmlAnchor* a = doc->Page().m_firstAnchor; a; a = a->next) {
        const std::string name(a->name.view());
        if (!name.empty() && name.front() == '#')
            links.push_back(name.substr(1));
        else if (!name.empty())
            targets.insert(name);
    }
    EXPECT_GE(links.size(), 10u);
    for (const std::string& link : links)
        EXPECT_TRUE(targets.count(link)) << "#" << link << " leads nowhere";
    for (const char* section : {"top", "connecting", "agent", "browsing", "terminal", "files"})
        EXPECT_TRUE(targets.count(section)) << section;
}

TEST_F(RunningProgram, HelpFileLeftStaleIsWrittenAgainAndHelpWaitsWhileBusy)
{
    QFile stale(HelpFile());
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write("<title>Old help</title>");
    stale.close();
    ASSERT_TRUE(OpenHelpPage());
    EXPECT_EQ(ReadAll(HelpFile()), HelpPageText());
    EXPECT_EQ(TheApp().currentDocument->Page().m_title, "Ulvane Help");

    TheApp().busy = true;
    EXPECT_FALSE(OpenHelpPage());
    CmdUI ui{FwCmd::HelpIndex};
    EXPECT_TRUE(m_app->HandleUpdate(ui));
    EXPECT_FALSE(ui.enabled);
    TheApp().busy = false;
}

TEST_F(RunningProgram, ClickOnAContentsLineScrollsToItsSectionAndBackToTheTop)
{
    ASSERT_TRUE(OpenHelpPage());
    Paint();
    CPagoraView* view = View();
    ASSERT_NE(view, nullptr);
    auto anchorNamed = [&](const std::string& name) -> const HtmlAnchor* {
        for (const HtmlAnchor* a = Doc()->Page().m_firstAnchor; a; a = a->next)
            if (a->name.view() == name)
                return a;
        return nullptr;
    };
    const HtmlAnchor* toFiles = anchorNamed("#files");
    const HtmlAnchor* files = anchorNamed("files");
    ASSERT_TRUE(toFiles && files);
    const QPoint link((toFiles->left + toFiles->right) / 2, (toFiles->top + toFiles->bottom) / 2);
    QTest::mouseClick(view->Canvas(), Qt::LeftButton, Qt::NoModifier, link);
    QCoreApplication::processEvents();
    EXPECT_GT(view->Layout().m_vScrollPos, 0);
    EXPECT_EQ(CurrentPath(), HelpFile().toStdString()) << "the same page, scrolled";
    Paint();
    // The section's heading now sits near the top of the window.
    EXPECT_GE(files->top, 0);
    EXPECT_LT(files->top, 60);
}

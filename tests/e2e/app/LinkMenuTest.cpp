// The link menu of a right click on the real page window, with the pages
// from the simulated account.

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QFile>
#include <QFileDialog>
#include <QListWidget>
#include <QMenu>
#include <QTimer>

#include "app/CPagoraApp.h"
#include "browse/LinkMenu.h"
#include "display/CPagoraView.h"
#include "document/CPagoraDoc.h"
#include "retrieval/ui/BatchDownloadDialog.h"
#include "tests/e2e/app/BrowserHarness.h"

namespace {

class LinkMenuOnAccount : public BrowserOnAccount {
protected:
    // A right click as the platform delivers it: the press, then the
    // context-menu request at the same point.
    QMenu* RightClickMenu(const std::string& href)
    {
        const QPoint point = LinkPoint(href);
        EXPECT_GE(point.x(), 0) << href;
        ClickAt(point, true);
        QContextMenuEvent request(QContextMenuEvent::Mouse, point, View()->Canvas()->mapToGlobal(point));
        QApplication::sendEvent(View()->Canvas(), &request);
        return qobject_cast<QMenu*>(QApplication::activePopupWidget());
    }

    static QAction* Item(QMenu* menu, const char* text)
    {
        for (QAction* action : menu->actions())
            if (action->text() == text)
                return action;
        return nullptr;
    }

    // Chooses `text` as the user does: the menu closes, the item runs.
    void Choose(QMenu* menu, const char* text)
    {
        QAction* item = Item(menu, text);
        ASSERT_NE(item, nullptr) << text;
        ASSERT_TRUE(item->isEnabled()) << text;
        menu->close();
        item->trigger();
        Watchdog watchdog;
        PumpEventsFor(std::chrono::milliseconds(50));
        WaitUntilIdle();
    }
};

// The main window with the menu drawn where it opened, for a person to look at.
void SaveShot(QMenu* menu, const QString& name)
{
    QWidget* window = menu->parentWidget()->window();
    QImage shot = window->grab().toImage();
    {
        QPainter painter(&shot);
        painter.drawPixmap(window->mapFromGlobal(menu->pos()), menu->grab());
    }
    const QString dir = qEnvironmentVariable("ULV_BINARY_DIR") + "/artifacts";
    QDir().mkpath(dir);
    EXPECT_TRUE(shot.save(dir + "/" + name));
}

QString ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString("(none)");
}

} // namespace

TEST_F(LinkMenuOnAccount, OffersItsItemsCopiesTheAddressAndAddsToTheBatch)
{
    ASSERT_NO_FATAL_FAILURE(OpenTheSiteIndexThroughUlvagent());
    QMenu* menu = RightClickMenu("page2.htm");
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(TheApp().pickedLink, SiteUrl("/page2.htm")) << "the right click still picks the link";
    QStringList texts;
    for (QAction* action : menu->actions())
        texts << action->text();
    EXPECT_EQ(texts, (QStringList{kLinkMenuOpen, kLinkMenuAddToBatch, kLinkMenuCopyAddress, kLinkMenuSaveTarget}))
        << "no hot list file yet";
    SaveShot(menu, "link-menu.png");
    Choose(menu, kLinkMenuCopyAddress);
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), SiteUrl("/page2.htm"));

    Choose(RightClickMenu("/sub/page3.htm"), kLinkMenuAddToBatch);
    BatchDownloadDialog* batch = ExistingBatchDownload();
    ASSERT_NE(batch, nullptr);
    EXPECT_TRUE(batch->isVisible());
    EXPECT_EQ(batch->Addresses(), (std::vector<std::string>{SiteUrl("/sub/page3.htm")}));
    EXPECT_TRUE(TheApp().pickedLink.empty());

    // A mail link: today's "@#@" pick, its text to copy, nothing to save.
    menu = RightClickMenu("mailto:someone@example.org");
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(TheApp().pickedLink, "@#@");
    EXPECT_FALSE(Item(menu, kLinkMenuSaveTarget)->isEnabled());
    Choose(menu, kLinkMenuAddToBatch);
    EXPECT_EQ(m_messages.value(0), "Not a valid internet address.");
    EXPECT_EQ(batch->Addresses().size(), 1u);
    batch->hide();

    // Outside links there is no menu and the pick is emptied.
    ClickAt(QPoint(2, 2), true);
    QContextMenuEvent request(QContextMenuEvent::Mouse, QPoint(2, 2), View()->Canvas()->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(View()->Canvas(), &request);
    EXPECT_TRUE(TheApp().pickedLink.empty());
    EXPECT_EQ(qobject_cast<QMenu*>(QApplication::activePopupWidget()), nullptr);
}

TEST_F(LinkMenuOnAccount, OpenFollowsTheLinkAndTheHotListTakesItWhenThereIsOne)
{
    ASSERT_NO_FATAL_FAILURE(OpenTheSiteIndexThroughUlvagent());
    const QString hotList = HomePath("home/hotlist.lst");
    {
        QFile file(hotList);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    QMenu* menu = RightClickMenu("page2.htm");
    ASSERT_NE(menu, nullptr);
    Choose(menu, kLinkMenuAddToHotList);
    EXPECT_EQ(ReadAll(hotList).toStdString(), SiteUrl("/page2.htm") + " Page two (relative)\n");
    // Twice: still one line.
    Choose(RightClickMenu("page2.htm"), kLinkMenuAddToHotList);
    EXPECT_EQ(ReadAll(hotList).count('\n'), 1);

    Choose(RightClickMenu("page2.htm"), kLinkMenuOpen);
    EXPECT_EQ(Title(), "Page Two");
    EXPECT_EQ(TheApp().currentAddress, SiteUrl("/page2.htm"));
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join("|").toStdString();
}

TEST_F(LinkMenuOnAccount, SaveTargetAsFetchesIntoTheCacheAndCopiesToTheChosenFile)
{
    ASSERT_NO_FATAL_FAILURE(OpenTheSiteIndexThroughUlvagent());
    const QString target = HomePath("saved-page3.htm");
    QString caption;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        caption = dialog->windowTitle();
        dialog->selectFile(target);
        QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
        answer.stop();
    });
    answer.start(0);
    Choose(RightClickMenu("/sub/page3.htm"), kLinkMenuSaveTarget);
    answer.stop();
    EXPECT_EQ(caption, kSaveTargetCaption);
    const std::vector<std::string> index = IndexLines();
    EXPECT_NE(std::find(index.begin(), index.end(), SiteUrl("/sub/page3.htm") + " page3.htm"), index.end());
    const QString cached = ReadAll(QString::fromStdString(CacheFile("page3.htm")));
    EXPECT_TRUE(cached.contains("<html")) << cached.toStdString();
    EXPECT_EQ(ReadAll(target), cached);
    EXPECT_EQ(Title(), "Ulvane Test Site") << "the page on display stays";
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join("|").toStdString();
}

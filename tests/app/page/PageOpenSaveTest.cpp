// Opening page files (names from the history, the address fallback, the
// status text), the two saves with their proposals, refusals and messages,
// and the page window's refusal to close.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QCheckBox>
#include <QComboBox>

#include "PageWindowHarness.h"
#include "app/CMainFrame.h"
#include "app/CPagoraApp.h"
#include "app/core/AppState.h"
#include "display/CPagoraView.h"
#include "document/CPagoraDoc.h"
#include "framework/FwApplication.h"
#include "framework/FwChildFrame.h"
#include "framework/FwDocTemplate.h"
#include "resources/CommandIds.h"

namespace {

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void Settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void AnswerSaveWith(CPagoraApp& app, const QString& path, QString* proposal = nullptr)
{
    app.PageWindow().document.chooseSaveName = [path, proposal](const QString& offered) -> std::optional<QString> {
        if (proposal)
            *proposal = offered;
        if (path.isEmpty())
            return std::nullopt;
        return path;
    };
}

} // namespace

TEST_F(PageWindowTest, OpeningTakesNamesFromTheHistoryOrFallsBackToTheAddress)
{
    Start("<html><body>home</body></html>");
    const QString untitled = WritePage("pages/untitled.htm", "<p>No title here");
    ASSERT_TRUE(OpenLocalFile(untitled));
    const std::string address = "file://" + untitled.toStdString();
    EXPECT_EQ(TheApp().currentAddress, address);
    EXPECT_EQ(Doc()->Page().m_title, address) << "a page without a title is called by its address";
    EXPECT_EQ(m_app->MainWindow()->StatusText().toStdString(), "Reading file: " + untitled.toStdString() + " ... ");

    ASSERT_TRUE(OpenLocalFile(WritePage("pages/other.htm", "<title>Other</title>x")));
    // A navigation that names another address still finds the file's history entry.
    TheApp().currentAddress = "http://example.org/elsewhere.htm";
    FwDocument* reopened = m_app->TemplateAt(0)->OpenDocumentFile(untitled);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(TheApp().currentAddress, address);
    EXPECT_EQ(static_cast<CPagoraDoc*>(reopened)->Page().m_title, address);
    reopened->OnCloseDocument();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // An unknown file opened with no address takes its path as address and title.
    const QString fresh = WritePage("pages/fresh.htm", "<b>fresh</b>");
    TheApp().currentAddress.clear();
    FwDocument* doc = m_app->TemplateAt(0)->OpenDocumentFile(fresh);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(TheApp().currentAddress, fresh.toStdString());
    EXPECT_EQ(static_cast<CPagoraDoc*>(doc)->Page().m_title, fresh.toStdString());
}

TEST_F(PageWindowTest, OpenLocalOfAMissingFileKeepsThePageAndItsAddress)
{
    Start("<title>Home</title>home");
    const std::string address = TheApp().currentAddress;
    EXPECT_FALSE(OpenLocalFile(HomePath("pages/none.htm")));
    EXPECT_EQ(TheApp().currentAddress, address);
    EXPECT_EQ(Doc()->Page().m_title, "Home");
    EXPECT_EQ(QDir::currentPath(), QDir(HomePath("cache")).canonicalPath());
}

TEST_F(PageWindowTest, SaveAsAsciiWritesThePlainTextRenderingWithTheControlsAsTyped)
{
    Start("<title>Home</title>home");
    const QString page = WritePage("pages/every.htm", Fixture("everything.htm"));
    ASSERT_TRUE(OpenLocalFile(page));
    CPagoraView* view = View();
    ASSERT_NE(view, nullptr);
    HtmlInput* text = Doc()->Page().m_firstForm->firstInput;
    ASSERT_GT(text->controlId, 0);
    auto* field = qobject_cast<QLineEdit*>(view->Forms().Control(text->controlId));
    ASSERT_NE(field, nullptr);
    const QString thirty = "abcdefghijklmnopqrstuvwxyz0123";
    field->setText(thirty);
    HtmlInput* second = text->next->next->next->next->next;  // the unchecked check box
    qobject_cast<QCheckBox*>(view->Forms().Control(second->controlId))->setChecked(true);

    QString proposal;
    const QString target = HomePath("out/every.txt");
    QDir().mkpath(HomePath("out"));
    AnswerSaveWith(*m_app, target, &proposal);
    FwApp()->SendCommand(FwCmd::FileSaveAs);
    EXPECT_EQ(proposal, HomePath("pages/every.txt"));
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join("|").toStdString();
    EXPECT_EQ(QDir::currentPath(), QDir(HomePath("cache")).canonicalPath());

    const QByteArray written = ReadAll(target);
    // The address line, then the page as the fixture has it.
    const QByteArray expected = "file://" + page.toUtf8() + "\r\n" + Fixture("everything.txt");
    EXPECT_EQ(written.toStdString(), expected.toStdString());
    EXPECT_TRUE(written.contains(" [" + thirty.toUtf8() + "] "));
    EXPECT_EQ(text->curValue.str(), thirty.left(20).toStdString());
    EXPECT_TRUE(written.contains("\r\n" + QByteArray(80, '-') + "\r\n"));
}

TEST_F(PageWindowTest, SaveAsHtmlNamesCachedImagesByTheirCacheFilesAndCopiesThemElsewhere)
{
    Start("<title>Home</title>home");
    const QString cache = HomePath("cache");
    WriteGif(cache + "/html7.gif");
    WriteGif(cache + "/html8.gif");
    {
        QFile index(cache + "/index");
        ASSERT_TRUE(index.open(QIODevice::WriteOnly));
        index.write("http://example.org/pics/one.gif html7.gif\nhttp://example.org/two.gif html8.gif\n");
    }
    const QByteArray source =
        "<html><title>Cached</title>\n"
        "<p>one <img src=\"pics/one.gif\" alt=\"1\"> and <img src=pics/one.gif> again\n"
        "<img \n"
        "  src = /two.gif\n"
        "  alt=two>tail\n"
        "<IMG SRC=\"missing.gif\">\n"
        "</html>\n";
    WritePage("cache/html6.htm", source);
    TheApp().currentAddress = "http://example.org/page.htm";
    FwDocument* remembered = Doc();
    FwDocument* doc = m_app->TemplateAt(0)->OpenDocumentFile(cache + "/html6.htm");
    ASSERT_NE(doc, nullptr);
    remembered->OnCloseDocument();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The cached pictures were loaded with the page.
    ASSERT_NE(Doc()->Page().m_firstImage->bitmap, nullptr);

    QString proposal;
    const QString elsewhere = HomePath("saved/copy.htm");
    QDir().mkpath(HomePath("saved"));
    AnswerSaveWith(*m_app, elsewhere, &proposal);
    FwApp()->SendCommand(33830);
    EXPECT_EQ(proposal, cache + "/html6.htm");
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join("|").toStdString();
    const QByteArray saved = ReadAll(elsewhere);
    EXPECT_TRUE(saved.contains("<img src=\"html7.gif\" alt=\"1\"> and <img src=pics/one.gif> again\n"))
        << saved.toStdString();
    EXPECT_TRUE(saved.contains("<img \n  src=\"html8.gif\"\n  alt=two>tail\n")) << saved.toStdString();
    EXPECT_TRUE(saved.contains("<IMG SRC=\"missing.gif\">"));
    EXPECT_TRUE(QFile::exists(HomePath("saved/html7.gif")));
    EXPECT_TRUE(QFile::exists(HomePath("saved/html8.gif")));
    EXPECT_EQ(QDir::currentPath(), QDir(cache).canonicalPath());

    // Into the cache itself: nothing to copy, nothing left over.
    const QStringList before = QDir(cache).entryList(QDir::Files);
    AnswerSaveWith(*m_app, cache + "/html9.htm");
    FwApp()->SendCommand(33830);
    QStringList after = QDir(cache).entryList(QDir::Files);
    after.removeAll("html9.htm");
    EXPECT_EQ(after, before);
    EXPECT_TRUE(ReadAll(cache + "/html9.htm").contains("src=\"html7.gif\""));
}

TEST_F(PageWindowTest, SavesRefuseTheOwnFileAndReportCancel)
{
    Start("<title>Home</title>home");
    const QString page = WritePage("pages/own.htm", "<title>Own</title>text");
    ASSERT_TRUE(OpenLocalFile(page));
    AnswerSaveWith(*m_app, page);
    FwApp()->SendCommand(33830);
    FwApp()->SendCommand(FwCmd::FileSaveAs);
    EXPECT_EQ(m_messages, (QStringList{"Save as HTML failed.", "Save as ASCII failed."}));
    EXPECT_EQ(ReadAll(page), "<title>Own</title>text");

    m_messages.clear();
    AnswerSaveWith(*m_app, QString());  // cancel
    FwApp()->SendCommand(FwCmd::FileSaveAs);
    AnswerSaveWith(*m_app, HomePath("no/such/dir/x.htm"));
    FwApp()->SendCommand(33830);
    EXPECT_EQ(m_messages, (QStringList{"Save as ASCII failed.", "Save as HTML failed."}));
    EXPECT_FALSE(QFile::exists(HomePath("no/such/dir/x.htm")));
}

TEST_F(PageWindowTest, ThePageWindowRefusesToClose)
{
    CMainFrame* frame = Start("<title>Home</title>home");
    FwChildFrame* child = View()->ParentFrame();
    ASSERT_NE(child, nullptr);
    child->close();
    QCoreApplication::processEvents();
    EXPECT_EQ(m_messages, QStringList{"Html Document window is not supposed to be closed!"});
    EXPECT_NE(Doc(), nullptr);
    EXPECT_EQ(frame->Children().size(), 2u);
}

TEST_F(PageWindowTest, ReloadReadsALocalPageAgainWithoutASecondHistoryEntry)
{
    Start("<title>Home</title>home");
    const QString page = WritePage("pages/edit.htm", "<title>Before</title>old text");
    ASSERT_TRUE(OpenLocalFile(page));
    const int count = TheApp().history.count();
    const bool useLocalCache = TheApp().settings.useLocalCache;
    WritePage("pages/edit.htm", "<title>Before</title>new text<form action=x><input name=a></form>");
    FwApp()->SendCommand(Cmd::Reload);
    Settle();
    EXPECT_EQ(Doc()->PathName(), page);
    EXPECT_TRUE(Doc()->Source().contains("new text"));
    EXPECT_EQ(TheApp().history.count(), count);
    EXPECT_FALSE(TheApp().reloading);
    EXPECT_EQ(TheApp().settings.useLocalCache, useLocalCache);
    EXPECT_EQ(View()->Layout().m_editCount, 1) << "the reread page has its own controls";
}

TEST_F(PageWindowTest, OpenLocalReportsAMissingCacheDirectory)
{
    Start("<title>Home</title>home");
    const QString page = WritePage("pages/a.htm", "<title>A</title>a");
    QDir(HomePath("cache")).removeRecursively();
    EXPECT_TRUE(OpenLocalFile(page));
    EXPECT_EQ(m_messages, QStringList{"Can't find program's cache directory !"});
    // The saves report it in their own words.
    m_messages.clear();
    AnswerSaveWith(*m_app, HomePath("pages/a-copy.htm"));
    FwApp()->SendCommand(33830);
    EXPECT_EQ(m_messages, QStringList{"Can't find Ulvane cache directory !"});
    EXPECT_TRUE(QFile::exists(HomePath("pages/a-copy.htm")));
}

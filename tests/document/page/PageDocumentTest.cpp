// The page document with a context of the test's own: what the open reads
// and records, the slot of the page on display, and the saves, which take
// the cache directory from the session and leave the current directory alone.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "document/CPagoraDoc.h"
#include "framework/MessageBox.h"
#include "tests/support/RecordingFrame.h"

namespace {

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class PageDocumentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_session.homeDir = m_home.path().toStdString();
        ASSERT_TRUE(QDir().mkpath(Cache()));
        m_services.addresses.cacheLookup = [](const std::string& address) -> std::optional<std::string> {
            if (address == "http://example.org/pic.gif")
                return "html7.gif";
            return std::nullopt;
        };
        SetMessageBoxResponder([this](const QString& text, MbButtons) {
            m_messages << text;
            return IDOK;
        });
        m_before = std::filesystem::current_path();
    }
    void TearDown() override
    {
        SetMessageBoxResponder({});
        std::filesystem::current_path(m_before);
    }

    QString Cache() const { return m_home.path() + "/cache"; }
    QString Write(const QString& name, const QByteArray& bytes) const
    {
        const QString path = m_home.path() + "/" + name;
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    std::unique_ptr<CPagoraDoc> Make()
    {
        return std::make_unique<CPagoraDoc>(
            DocumentContext{m_session, m_settings, m_history, m_frame, m_currentDocument, m_services});
    }
    // As the page template opens a file: the read, then the document's path.
    static bool Open(CPagoraDoc& doc, const QString& path)
    {
        if (!doc.OnOpenDocument(path))
            return false;
        doc.SetPathName(path);
        return true;
    }
    void AnswerSaveWith(const QString& path)
    {
        m_services.chooseSaveName = [path](const QString&) -> std::optional<QString> { return path; };
    }

    QTemporaryDir m_home;
    SessionState m_session;
    AppSettings m_settings;
    PageHistory m_history;
    RecordingFrame m_frame;
    CPagoraDoc* m_currentDocument = nullptr;
    PageDocumentServices m_services;
    QStringList m_messages;
    std::filesystem::path m_before;
};

} // namespace

TEST_F(PageDocumentTest, OpeningNamesThePageAndRecordsItInTheGivenHistoryAndStatusBar)
{
    const QString path = Write("pages/a.htm", "<title>Alpha</title>text");
    m_session.currentAddress = "file://" + path.toStdString();
    auto doc = Make();
    ASSERT_TRUE(doc->OnOpenDocument(path));
    EXPECT_EQ(doc->Page().m_title, "Alpha");
    EXPECT_EQ(m_frame.statuses, (std::vector<std::string>{"Reading file: " + path.toStdString() + " ... "}));
    ASSERT_NE(m_history.CurrentEntry(), nullptr);
    EXPECT_EQ(m_history.CurrentEntry()->title, "Alpha");
    EXPECT_EQ(m_history.CurrentEntry()->address, "file://" + path.toStdString());

    // A reload reads the file again without a second entry.
    m_session.reloading = true;
    ASSERT_TRUE(doc->OnOpenDocument(path));
    EXPECT_EQ(m_history.count(), 1);

    // A failed open keeps the address of the page on display.
    m_session.reloading = false;
    auto missing = Make();
    EXPECT_FALSE(missing->OnOpenDocument(m_home.path() + "/pages/none.htm"));
    EXPECT_EQ(m_session.currentAddress, "file://" + path.toStdString());
}

TEST_F(PageDocumentTest, AClosingDocumentEmptiesTheSlotOnlyWhenItIsThePageOnDisplay)
{
    auto shown = Make();
    auto other = Make();
    m_currentDocument = shown.get();
    other.reset();
    EXPECT_EQ(m_currentDocument, shown.get());
    shown.reset();
    EXPECT_EQ(m_currentDocument, nullptr);
}

TEST_F(PageDocumentTest, SaveAsHtmlCopiesCachedImagesFromTheSessionsCacheAndLeavesTheCurrentDirectory)
{
    QFile::copy(Write("pic.gif", "GIF89a"), Cache() + "/html7.gif");
    const QString page = Write("cache/html6.htm", "<img src=\"pic.gif\">\n");
    m_session.currentAddress = "http://example.org/page.htm";
    m_services.addresses.resolveLink = [](std::string_view link, std::string_view) {
        return "http://example.org/" + std::string(link);
    };
    auto doc = Make();
    ASSERT_TRUE(Open(*doc, page));

    QTemporaryDir elsewhere;
    std::filesystem::current_path(elsewhere.path().toStdString());
    const QString target = m_home.path() + "/saved/copy.htm";
    QDir().mkpath(m_home.path() + "/saved");
    AnswerSaveWith(target);
    EXPECT_TRUE(doc->SaveAsHtml());
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join("|").toStdString();
    EXPECT_EQ(ReadAll(target), "<img src=\"html7.gif\">\n");
    EXPECT_EQ(ReadAll(m_home.path() + "/saved/html7.gif"), "GIF89a");
    EXPECT_EQ(QDir::currentPath().toStdString(), QDir(elsewhere.path()).canonicalPath().toStdString());
}

TEST_F(PageDocumentTest, ASaveWithTheCacheDirectoryGoneSaysSo)
{
    const QString page = Write("pages/p.htm", "<title>P</title>text");
    auto doc = Make();
    ASSERT_TRUE(Open(*doc, page));
    ASSERT_TRUE(QDir(Cache()).removeRecursively());
    AnswerSaveWith(m_home.path() + "/p.txt");
    EXPECT_TRUE(doc->SaveAsAscii());
    EXPECT_EQ(m_messages, QStringList{"Can't find Ulvane cache directory !"});
    EXPECT_TRUE(ReadAll(m_home.path() + "/p.txt").startsWith(page.toUtf8() + "\r\n"));
}

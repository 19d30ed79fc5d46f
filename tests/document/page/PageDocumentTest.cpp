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

namespace {

class RecordingFrame final : public FrameServices {
public:
    void SetStatusText(const std::string& text) override { statusTexts.push_back(text); }
    void ShowToolbarLayout(ToolbarLayout) override {}
    void AddAddressTitle(const std::string&) override {}
    void RemoveAddressTitle(const std::string&) override {}
    void ClearAddressList() override {}

    std::vector<std::string> statusTexts;
};

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class PageDocumentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        session_.homeDir = home_.path().toStdString();
        ASSERT_TRUE(QDir().mkpath(Cache()));
        services_.addresses.cacheLookup = [](const std::string& address) -> std::optional<std::string> {
            if (address == "http://example.org/pic.gif")
                return "html7.gif";
            return std::nullopt;
        };
        SetMessageBoxResponder([this](const QString& text, MbButtons) {
            messages_ << text;
            return IDOK;
        });
        before_ = std::filesystem::current_path();
    }
    void TearDown() override
    {
        SetMessageBoxResponder({});
        std::filesystem::current_path(before_);
    }

    QString Cache() const { return home_.path() + "/cache"; }
    QString Write(const QString& name, const QByteArray& bytes) const
    {
        const QString path = home_.path() + "/" + name;
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    std::unique_ptr<CPagoraDoc> Make()
    {
        return std::make_unique<CPagoraDoc>(
            DocumentContext{session_, settings_, history_, frame_, currentDocument_, services_});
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
        services_.chooseSaveName = [path](const QString&) -> std::optional<QString> { return path; };
    }

    QTemporaryDir home_;
    SessionState session_;
    AppSettings settings_;
    PageHistory history_;
    RecordingFrame frame_;
    CPagoraDoc* currentDocument_ = nullptr;
    PageDocumentServices services_;
    QStringList messages_;
    std::filesystem::path before_;
};

} // namespace

TEST_F(PageDocumentTest, OpeningNamesThePageAndRecordsItInTheGivenHistoryAndStatusBar)
{
    const QString path = Write("pages/a.htm", "<title>Alpha</title>text");
    session_.currentAddress = "file://" + path.toStdString();
    auto doc = Make();
    ASSERT_TRUE(doc->OnOpenDocument(path));
    EXPECT_EQ(doc->Page().m_title, "Alpha");
    EXPECT_EQ(frame_.statusTexts, (std::vector<std::string>{"Reading file: " + path.toStdString() + " ... "}));
    ASSERT_NE(history_.CurrentEntry(), nullptr);
    EXPECT_EQ(history_.CurrentEntry()->title, "Alpha");
    EXPECT_EQ(history_.CurrentEntry()->address, "file://" + path.toStdString());

    // A reload reads the file again without a second entry.
    session_.reloading = true;
    ASSERT_TRUE(doc->OnOpenDocument(path));
    EXPECT_EQ(history_.count(), 1);

    // A failed open keeps the address of the page on display.
    session_.reloading = false;
    auto missing = Make();
    EXPECT_FALSE(missing->OnOpenDocument(home_.path() + "/pages/none.htm"));
    EXPECT_EQ(session_.currentAddress, "file://" + path.toStdString());
}

TEST_F(PageDocumentTest, AClosingDocumentEmptiesTheSlotOnlyWhenItIsThePageOnDisplay)
{
    auto shown = Make();
    auto other = Make();
    currentDocument_ = shown.get();
    other.reset();
    EXPECT_EQ(currentDocument_, shown.get());
    shown.reset();
    EXPECT_EQ(currentDocument_, nullptr);
}

TEST_F(PageDocumentTest, SaveAsHtmlCopiesCachedImagesFromTheSessionsCacheAndLeavesTheCurrentDirectory)
{
    QFile::copy(Write("pic.gif", "GIF89a"), Cache() + "/html7.gif");
    const QString page = Write("cache/html6.htm", "<img src=\"pic.gif\">\n");
    session_.currentAddress = "http://example.org/page.htm";
    services_.addresses.resolveLink = [](std::string_view link, std::string_view) {
        return "http://example.org/" + std::string(link);
    };
    auto doc = Make();
    ASSERT_TRUE(Open(*doc, page));

    QTemporaryDir elsewhere;
    std::filesystem::current_path(elsewhere.path().toStdString());
    const QString target = home_.path() + "/saved/copy.htm";
    QDir().mkpath(home_.path() + "/saved");
    AnswerSaveWith(target);
    EXPECT_TRUE(doc->SaveAsHtml());
    EXPECT_TRUE(messages_.isEmpty()) << messages_.join("|").toStdString();
    EXPECT_EQ(ReadAll(target), "<img src=\"html7.gif\">\n");
    EXPECT_EQ(ReadAll(home_.path() + "/saved/html7.gif"), "GIF89a");
    EXPECT_EQ(QDir::currentPath().toStdString(), QDir(elsewhere.path()).canonicalPath().toStdString());
}

TEST_F(PageDocumentTest, ASaveWithTheCacheDirectoryGoneSaysSo)
{
    const QString page = Write("pages/p.htm", "<title>P</title>text");
    auto doc = Make();
    ASSERT_TRUE(Open(*doc, page));
    ASSERT_TRUE(QDir(Cache()).removeRecursively());
    AnswerSaveWith(home_.path() + "/p.txt");
    EXPECT_TRUE(doc->SaveAsAscii());
    EXPECT_EQ(messages_, QStringList{"Can't find Ulvane cache directory !"});
    EXPECT_TRUE(ReadAll(home_.path() + "/p.txt").startsWith(page.toUtf8() + "\r\n"));
}

// A page of today in the page window: HTML5 in KOI8-R with a style sheet,
// scripts, navigation, a table, references and an inline SVG icon. Shown,
// grabbed to build/artifacts/page-of-today.png, saved as ASCII (UTF-8, no
// style or script text) and as HTML (the page's own bytes).
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>

#include "PageWindowHarness.h"
#include "app/CMainFrame.h"
#include "app/CPagoraApp.h"
#include "app/core/AppState.h"
#include "display/CPagoraView.h"
#include "document/CPagoraDoc.h"
#include "framework/FwApplication.h"
#include "resources/CommandIds.h"

namespace {

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void AnswerSaveWith(CPagoraApp& app, const QString& path)
{
    app.PageWindow().document.chooseSaveName = [path](const QString&) -> std::optional<QString> { return path; };
}

std::string PageText(const PageModel& model)
{
    std::string text;
    for (const HtmlElement* e = model.m_firstElement; e; e = e->next)
        if (e->type == ELEM_TEXT)
            text += e->text.str();
    return text;
}

const char* const kNeverShown[] = {"@media", "full-width-table {", "document.write", "console.log", "var docs",
                                   "icon", "written by a script"};

} // namespace

TEST_F(PageWindowTest, APageOfTodayReadsAsItsAuthorsMeant)
{
    CMainFrame* frame = Start("<title>Home</title>home");
    const QByteArray bytes = Fixture("today.htm");
    ASSERT_FALSE(bytes.isEmpty());
    const QString page = WritePage("cache/html1.htm", bytes);
    ASSERT_TRUE(OpenLocalFile(page));
    frame->resize(1024, 768);
    QCoreApplication::processEvents();
    Paint();

    const PageModel& model = Doc()->Page();
    EXPECT_EQ(model.m_encoding, "KOI8-R");
    EXPECT_EQ(model.m_title, "4. More Control Flow Tools \xE2\x80\x94 Ulvane test page");
    const std::string text = PageText(model);
    for (const char* hidden : kNeverShown)
        EXPECT_EQ(text.find(hidden), std::string::npos) << hidden;
    EXPECT_NE(text.find("caf\xC3\xA9"), std::string::npos);
    EXPECT_NE(text.find("It\xE2\x80\x99s"), std::string::npos);
    EXPECT_NE(text.find("\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82"), std::string::npos);  // Привет
    EXPECT_NE(text.find("Scripts are off"), std::string::npos);
    EXPECT_EQ(Doc()->Source(), bytes) << "the page's bytes stay as the host sent them";

    // The heading inside <a name> is a target, not a link; the real links answer.
    const HtmlAnchor* target = model.m_firstAnchor->next->next->next;
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->name.str(), "control-flow");
    EXPECT_EQ(View()->Layout().HitTestLink(Doc()->Page(), target->left + 20, target->top + 10), std::nullopt);

    const QString artifacts = qEnvironmentVariable("ULV_BINARY_DIR") + "/artifacts";
    QDir().mkpath(artifacts);
    const QImage shot = frame->grab().toImage();
    ASSERT_TRUE(shot.save(artifacts + "/page-of-today.png"));
    EXPECT_GT(PixelsNear(shot, QColor(0, 0, 255), 40), 100) << "link text";
    EXPECT_GT(PixelsNear(shot, QColor(0xC0, 0, 0), 40), 5) << "the red font";

    // Save as ASCII: UTF-8 text, no style sheet, no script.
    QDir().mkpath(HomePath("out"));
    AnswerSaveWith(*m_app, HomePath("out/today.txt"));
    FwApp()->SendCommand(FwCmd::FileSaveAs);
    const QByteArray ascii = ReadAll(HomePath("out/today.txt"));
    ASSERT_FALSE(ascii.isEmpty());
    for (const char* hidden : kNeverShown)
        EXPECT_FALSE(ascii.contains(hidden)) << hidden;
    EXPECT_TRUE(ascii.contains("caf\xC3\xA9 of ideas \xE2\x80\x94 see loops, functions")) << ascii.toStdString();
    EXPECT_TRUE(ascii.contains("\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82, \xD0\xBC\xD0\xB8\xD1\x80"));
    EXPECT_TRUE(ascii.contains("\xC2\xA9 2026, \xE2\x80\x94 and <tags> as text."));
    EXPECT_TRUE(ascii.contains("underlined, struck out")) << "runs joined as the source has them";
    EXPECT_TRUE(ascii.contains("inserted and red text.")) << "a font element keeps the spaces around it";
    EXPECT_TRUE(ascii.contains("Statement\tMeaning\tSince\r\nif\tchoose a branch\t1.0\r\n")) << "rows are lines";
    EXPECT_FALSE(ascii.contains("&#")) << ascii.toStdString();

    // Save as HTML: the page's own bytes.
    AnswerSaveWith(*m_app, HomePath("out/today.htm"));
    FwApp()->SendCommand(Cmd::SaveAsHtml);
    EXPECT_EQ(ReadAll(HomePath("out/today.htm")), bytes);
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join("|").toStdString();
}

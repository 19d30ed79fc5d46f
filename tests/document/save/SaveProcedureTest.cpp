#include <gtest/gtest.h>

#include <algorithm>

#include "document/core/HtmlParser.h"
#include "document/core/PageModel.h"
#include "document/core/save/FormControlState.h"
#include "document/core/save/SaveProcedure.h"
#include "tests/document/save/SaveTestSupport.h"
#include "tests/support/RenameTrace.h"

namespace {

void SaveOverAnOldCopy(const std::string& dir)
{
    const auto write = [](std::ostream& out) { return static_cast<bool>(out << "text\n"); };
    WriteFileReplacing(dir + "/page.txt", write);
    WriteFileReplacing(dir + "/page.txt", write);
}
const rename_trace::TracedAction kSaveOverAnOldCopy("save-over-an-old-copy", SaveOverAnOldCopy);

namespace fs = std::filesystem;

std::vector<std::string> Names(const std::string& directory)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(SaveProcedure, ProposalIsTheOwnPathWithTxtForAscii)
{
    const std::vector<std::pair<std::string, std::string>> proposals = {
        {ProposeSaveName("html3.htm", false), "html3.txt"},
        {ProposeSaveName("/home/u/page.html", false), "/home/u/page.htxt"},
        {ProposeSaveName("/home/u/notes.c", false), "/home/u/notetxt"},
        {ProposeSaveName("ab", false), "txt"},
        {ProposeSaveName("html3.htm", true), "html3.htm"},
    };
    for (const auto& [proposed, expected] : proposals)
        EXPECT_EQ(proposed, expected);
}

TEST(SaveProcedure, DocumentsOwnFileIsRefusedUnderAnyName)
{
    ScratchHome home;
    home.Write("cache/html3.htm", "<p>page");
    home.Write("cache/other.htm", "<p>other");
    const std::string own = home.File("cache/html3.htm");

    const std::vector<bool> refused = {
        IsDocumentOwnFile(own, own),
        IsDocumentOwnFile(home.File("cache/./html3.htm"), own),
        IsDocumentOwnFile(home.File("cache/other.htm"), own),
        IsDocumentOwnFile(home.File("cache/new.htm"), own),
    };
    EXPECT_EQ(refused, (std::vector<bool>{true, true, false, false}));
}

TEST(SaveProcedure, WriteReplacesTheTargetAndLeavesNothingElse)
{
    ScratchHome home;
    home.Write("out/page.txt", "old contents");
    fs::permissions(home.File("out/page.txt"), fs::perms::owner_read | fs::perms::owner_write);

    const bool saved = WriteFileReplacing(home.File("out/page.txt"), [](std::ostream& out) {
        out << "new contents";
        return true;
    });

    EXPECT_EQ(std::make_tuple(saved, Names(home.File("out")), home.Read("out/page.txt"),
                              fs::status(home.File("out/page.txt")).permissions()),
              std::make_tuple(true, std::vector<std::string>{"page.txt"}, std::string("new contents"),
                              fs::perms::owner_read | fs::perms::owner_write));
}

TEST(SaveProcedure, FailedWriteRemovesTheHalfWrittenFile)
{
    ScratchHome home;
    home.Write("out/kept.txt", "old contents");
    const auto failHalfWay = [](std::ostream& out) {
        out << "half of it";
        return false;
    };

    const bool newFile = WriteFileReplacing(home.File("out/new.txt"), failHalfWay);
    const bool existing = WriteFileReplacing(home.File("out/kept.txt"), failHalfWay);
    const bool noFolder = WriteFileReplacing(home.File("missing/new.txt"), failHalfWay);

    EXPECT_EQ(std::make_tuple(newFile, existing, noFolder, Names(home.File("out")), home.Read("out/kept.txt")),
              std::make_tuple(false, false, false, std::vector<std::string>{"kept.txt"},
                              std::string("old contents")));
}

class NoControls : public FormControlState {
public:
    std::string ControlText(int) const override { return {}; }
    bool IsChecked(int) const override { return false; }
    int SelectedIndex(int) const override { return -1; }
};

TEST(SaveProcedure, AsciiSaveWritesTheRenderingToTheTarget)
{
    ScratchHome home;
    const std::string html = "<h1>Title</h1>Text";
    PageModel model;
    ParsePage(model, html.data(), html.size());

    ASSERT_TRUE(SavePageText(model, "http://example.org/", NoControls(), home.File("page.txt")));

    EXPECT_EQ(home.Read("page.txt"), "http://example.org/\r\n\r\n\r\nTitle\r\n\r\nText");
}

TEST(SaveProcedure, MessagesOfTheSaveCommands)
{
    EXPECT_EQ(std::vector<std::string>({kSaveHtmlFailedMessage, kSaveAsciiFailedMessage, kNoCacheDirectoryMessage,
                                        kPageWindowCloseRefusal}),
              (std::vector<std::string>{"Save as HTML failed.", "Save as ASCII failed.",
                                        "Can't find Ulvane cache directory !",
                                        "Html Document window is not supposed to be closed!"}));
}

TEST(SaveProcedure, TheSavedFileIsOnTheDiskBeforeItReplacesTheOld)
{
    testsupport::ScratchDir dir;
    rename_trace::ExpectEverySourceSyncedBeforeItsRename("save-over-an-old-copy", dir.path());
}

}  // namespace

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "setup/DoneBox.h"
#include "setup/SetupDirDialog.h"
#include "setup/SetupWindow.h"
#include "setup/core/StartList.h"
#include "tests/setup/SetupTestFiles.h"

namespace ulv::setup {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;
using test::WriteFile;

bool WaitFor(const std::function<bool()>& condition)
{
    QDeadlineTimer deadline(20000);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(2);
    }
    return true;
}

QStringList LabelTexts(const QWidget& widget)
{
    QStringList texts;
    for (const QLabel* label : widget.findChildren<QLabel*>())
        texts << label->text();
    return texts;
}

// A start directory holding setup.lst and the files it names, a window on
// that list, and the installation directory below the same scratch directory.
class SetupWindowTest : public testing::Test {
protected:
    void MakeDisk(const std::string& listText)
    {
        fs::create_directory(disk());
        WriteFile(disk() + "/setup.lst", listText);
        std::optional<SetupList> list = LoadSetupList(disk());
        ASSERT_TRUE(list);
        m_window.emplace(std::move(*list));
        m_window->setCopyPeriodForTests(1);
        QObject::connect(&*m_window, &SetupWindow::statusTextChanged, [this](const QString& text) {
            m_statusLog.push_back({text.toStdString(), InstalledFiles()});
        });
        m_window->show();
    }

    SetupDirDialog* WaitForDirDialog()
    {
        SetupDirDialog* dialog = nullptr;
        WaitFor([&] { return (dialog = m_window->findChild<SetupDirDialog*>()) && dialog->isVisible(); });
        return dialog;
    }

    void InstallInto(const std::string& typedDir)
    {
        SetupDirDialog* dialog = WaitForDirDialog();
        ASSERT_TRUE(dialog);
        dialog->dirField()->setText(QString::fromStdString(typedDir));
        QTest::mouseClick(dialog->findChild<QPushButton*>("ok"), Qt::LeftButton);
    }

    DoneBox* WaitForDoneBox()
    {
        DoneBox* box = nullptr;
        WaitFor([&] { return (box = m_window->findChild<DoneBox*>()) && box->isVisible(); });
        return box;
    }

    std::string disk() const { return m_scratch.File("disk"); }
    std::string inst() const { return m_scratch.File("inst"); }

    // The names of the files found in the installation directory, in a fixed order.
    std::vector<std::string> InstalledFiles() const
    {
        std::vector<std::string> names;
        std::error_code ec;
        for (const auto& entry : fs::recursive_directory_iterator(inst(), ec)) {
            if (entry.is_regular_file())
                names.push_back(fs::relative(entry.path(), inst()).string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    struct StatusEntry {
        std::string text;
        std::vector<std::string> installedBefore;  // what was there when the text was shown
    };

    test::ScratchDir m_scratch;
    std::optional<SetupWindow> m_window;
    std::vector<StatusEntry> m_statusLog;
};

TEST_F(SetupWindowTest, MainWindowIsTheSetupWindow)
{
    MakeDisk("");
    EXPECT_EQ(m_window->objectName(), "Setup");
    EXPECT_EQ(m_window->windowTitle(), "Ulvane's Setup Program");
    EXPECT_EQ(m_window->statusText(), "");
    EXPECT_EQ(m_window->copyPeriodMs(), 1);
}

TEST_F(SetupWindowTest, ListWithCommentEmptyLineAndThreeFilesCopiesExactlyThoseThree)
{
    const std::string big = test::PatternBytes(200 * 1024);
    MakeDisk(
        "# the test disk\n"
        "\n"
        "DEFAULT_INSTALL_DIR: /nowhere/ulvane\n"
        "COPY_FILE: /ulvane /bin/ulvane\n"
        "COPY_FILE: \\homepage.htm \\home\\homepage.htm\n"
        "COPY_FILE: /ulvagent /home/ulvagent\n");
    WriteFile(disk() + "/ulvane", big);
    WriteFile(disk() + "/homepage.htm", "<title>Home</title>\n");
    WriteFile(disk() + "/ulvagent", "#!/bin/sh\n");
    WriteFile(disk() + "/not-listed", "x");

    SetupDirDialog* dialog = WaitForDirDialog();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->dirField()->text(), "/nowhere/ulvane");
    EXPECT_EQ(LabelTexts(*dialog),
              QStringList({"Welcome to Ulvane !", "Ulvane will be installed into following Dir:"}));
    InstallInto(inst());
    ASSERT_TRUE(WaitForDoneBox());

    const std::vector<StatusEntry> expected = {
        {"Copying " + disk() + "/ulvane ...", {}},
        {"Copying " + disk() + "/homepage.htm ...", {"bin/ulvane"}},
        {"Copying " + disk() + "/ulvagent ...", {"bin/ulvane", "home/homepage.htm"}},
        {"Ulvane Install Done !", {"bin/ulvane", "home/homepage.htm", "home/ulvagent"}},
    };
    ASSERT_EQ(m_statusLog.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(m_statusLog[i].text, expected[i].text) << i;
        EXPECT_EQ(m_statusLog[i].installedBefore, expected[i].installedBefore) << i;
    }
    EXPECT_EQ(InstalledFiles().size(), 3u);
    EXPECT_TRUE(ReadFile(inst() + "/bin/ulvane") == big);
    EXPECT_EQ(ReadFile(inst() + "/home/homepage.htm"), "<title>Home</title>\n");
    for (const char* dir : {"bin", "home", "download"})
        EXPECT_TRUE(fs::is_directory(inst() + "/" + dir)) << dir;
    EXPECT_FALSE(m_window->copyTimerActive());
}

TEST_F(SetupWindowTest, TypedDirectoryEndingInSeparatorGetsNoSecond)
{
    MakeDisk("DEFAULT_INSTALL_DIR: /x\n");
    InstallInto(inst() + "/");
    EXPECT_EQ(m_window->installDir(), inst() + "/");
}

TEST_F(SetupWindowTest, TypedDirectoryGetsOneClosingSeparator)
{
    MakeDisk("");
    InstallInto(inst());
    EXPECT_EQ(m_window->installDir(), inst() + "/");
}

TEST_F(SetupWindowTest, NoDefaultDirGivesAnEmptyField)
{
    MakeDisk("# nothing\nCOPY_FILE: /a /home/a\n");
    SetupDirDialog* dialog = WaitForDirDialog();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->dirField()->text(), "");
    EXPECT_EQ(dialog->dirField()->objectName(), "edit1000");
}

TEST_F(SetupWindowTest, EmptyFieldAndEscapeKeepTheDialogOpen)
{
    MakeDisk("");
    SetupDirDialog* dialog = WaitForDirDialog();
    ASSERT_TRUE(dialog);
    QTest::keyClick(dialog, Qt::Key_Escape);
    QTest::mouseClick(dialog->findChild<QPushButton*>("ok"), Qt::LeftButton);
    QTest::qWait(20);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(m_window->copyTimerActive());
    EXPECT_EQ(m_window->findChild<DoneBox*>(), nullptr);
}

TEST_F(SetupWindowTest, NoCopyLineIsDoneOnTheFirstTickAndDoneBoxEndsTheProgram)
{
    MakeDisk("DEFAULT_INSTALL_DIR: /x\n");
    QSignalSpy quit(&*m_window, &SetupWindow::quitRequested);
    InstallInto(inst() + "/a/b");
    DoneBox* box = WaitForDoneBox();
    ASSERT_TRUE(box);
    ASSERT_EQ(m_statusLog.size(), 1u);
    EXPECT_EQ(m_statusLog[0].text, "Ulvane Install Done !");
    for (const char* dir : {"a", "a/b", "a/b/bin", "a/b/home", "a/b/download"})
        EXPECT_TRUE(fs::is_directory(inst() + "/" + dir)) << dir;
    EXPECT_EQ(LabelTexts(*box), QStringList({"Welcome to Ulvane!", "Use Window File Manager to Run It !"}));
    EXPECT_EQ(quit.count(), 0);
    QTest::mouseClick(box->findChild<QPushButton*>("ok"), Qt::LeftButton);
    ASSERT_EQ(quit.count(), 1);
    EXPECT_EQ(quit.at(0).at(0).toInt(), 0);
}

TEST_F(SetupWindowTest, FilesThatCannotBeCopiedAreSkippedAndTheRestGoOn)
{
    MakeDisk(
        "COPY_FILE: /first /home/first\n"
        "COPY_FILE: /missing /home/missing\n"
        "COPY_FILE: /first /nodir/first\n"
        "COPY_FILE: /first /../escaped\n"
        "COPY_FILE: /first home/escaped\n"
        "COPY_FILE: /last /bin/last\n");
    WriteFile(disk() + "/first", "1");
    WriteFile(disk() + "/last", "2");
    InstallInto(inst());
    ASSERT_TRUE(WaitForDoneBox());
    EXPECT_EQ(InstalledFiles(), std::vector<std::string>({"bin/last", "home/first"}));
    EXPECT_FALSE(fs::exists(m_scratch.File("escaped")));
    EXPECT_FALSE(fs::exists(m_scratch.File("insthome")));
    EXPECT_EQ(m_statusLog.size(), 7u);
    EXPECT_EQ(m_statusLog.back().text, "Ulvane Install Done !");
}

TEST_F(SetupWindowTest, ProgramKeepsItsOneSecondPeriod)
{
    fs::create_directory(disk());
    SetupWindow window(SetupList{});
    EXPECT_EQ(window.copyPeriodMs(), SetupWindow::kCopyPeriodMs);
    EXPECT_EQ(SetupWindow::kCopyPeriodMs, 1000);
    EXPECT_EQ(SetupWindow::kCopyTimerId, 99);
}

TEST_F(SetupWindowTest, StatusLineIsPaintedCentred)
{
    MakeDisk("");
    m_window->resize(600, 300);
    InstallInto(inst());
    ASSERT_TRUE(WaitForDoneBox());
    const QImage image = m_window->grab().toImage();
    int left = image.width(), right = -1, top = image.height(), bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) < 128) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    ASSERT_GE(right, 0) << "nothing painted";
    EXPECT_NEAR((left + right) / 2.0, image.width() / 2.0, 4);
    EXPECT_NEAR((top + bottom) / 2.0, image.height() / 2.0, 4);
    EXPECT_LT(bottom - top, 40) << "one line";
    EXPECT_EQ(image.pixelColor(2, 2), QColor(Qt::white));
}

}  // namespace
}  // namespace ulv::setup

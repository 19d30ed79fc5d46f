// The phone book window in the running program: its file, its list, the
// Edit Phone Book dialog and dialling an entry through the modem simulator.

#include <QAbstractButton>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QFile>
#include <QListWidget>
#include <QTimer>

#include "ModalDialogs.h"
#include "ModemLine.h"
#include "TerminalAppFixture.h"
#include "app/CMainFrame.h"
#include "app/CommInstance.h"
#include "app/core/AppState.h"
#include "comm/CPhBookView.h"
#include "comm/core/phonebook/PhoneBookEntry.h"
#include "comm/dialer/DialingDialog.h"
#include "comm/phonebook/EditPhoneBookDialog.h"
#include "framework/FwChildFrame.h"
#include "resources/CommandIds.h"

namespace {

// Pictures of the windows go to build/artifacts for a person to look at.
void SaveShot(QWidget* widget, const char* name)
{
    const QString dir = qEnvironmentVariable("ULV_BINARY_DIR", ".") + "/artifacts";
    QDir().mkpath(dir);
    widget->grab().save(dir + "/" + name);
}

class PhoneBookWindow : public TerminalApp {
protected:
    CPhBookView* OpenBook()
    {
        EXPECT_TRUE(Send(Cmd::PhoneBook));
        QCoreApplication::processEvents();
        return BookView();
    }

    CPhBookView* BookView() const
    {
        for (FwChildFrame* child : m_app->MainWindow()->Children())
            if (auto* view = qobject_cast<CPhBookView*>(child->View()))
                return view;
        return nullptr;
    }

    std::vector<std::string> Shown(CPhBookView* view) const
    {
        std::vector<std::string> lines;
        for (int row = 0; row < view->List()->count(); ++row)
            lines.push_back(view->List()->item(row)->text().toStdString());
        return lines;
    }

    // Fills the Edit Phone Book dialog when it comes up and presses OK.
    static void AnswerEdit(const char* name, const char* phone, std::vector<int> buttons)
    {
        WhenModal<EditPhoneBookDialog>([name, phone, buttons](EditPhoneBookDialog* dialog) {
            dialog->NameEdit()->setText(name);
            dialog->PhoneEdit()->setText(phone);
            for (int id : buttons)
                dialog->Button(id)->setChecked(true);
            dialog->accept();
        });
    }
};

TEST_F(PhoneBookWindow, ANewFileHasTwelveEmptyLinesAndOpensOnce)
{
    WritePorts("exec:cat");
    Start();
    CPhBookView* view = OpenBook();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(TheApp().phoneBookOpen);
    const QByteArray file = ReadFile(HomePath("home/phonebk.lst"));
    EXPECT_EQ(file.count('\n'), 12);
    EXPECT_TRUE(file.startsWith(".1.                                       default   8-N-1     VT100\n"));
    EXPECT_TRUE(file.contains("\n10.                                       default   8-N-1     VT100\n"));
    ASSERT_EQ(view->List()->count(), 12);
    EXPECT_EQ(view->List()->currentRow(), 0);
    EXPECT_FALSE(view->ParentFrame()->isMaximized());
    EXPECT_EQ(m_app->MainWindow()->CurrentLayout(), FrameServices::ToolbarLayout::PhoneBookView);
    EXPECT_FALSE(TheApp().terminalActive);
    EXPECT_FALSE(Update(Cmd::NextWindow).enabled);

    ASSERT_TRUE(Send(Cmd::PhoneBook));
    EXPECT_EQ(BookView(), view) << "a second Phone Book does nothing";
}

TEST_F(PhoneBookWindow, InsertModifyCancelDeleteAndSave)
{
    WritePorts("exec:cat");
    Start();
    CPhBookView* view = OpenBook();
    ASSERT_NE(view, nullptr);

    AnswerEdit("Shell account", "555-0100", {142, 150, 153, 155, 160});
    ASSERT_TRUE(Send(Cmd::PhoneBookInsert));
    const std::string entry = phonebook::ComposeEntry(1, {"Shell account", "555-0100", "38400", "7-E-1", "ANSI"});
    EXPECT_EQ(Shown(view)[0], entry);
    EXPECT_EQ(view->List()->count(), 12);

    WhenModal<EditPhoneBookDialog>([](EditPhoneBookDialog* dialog) {
        dialog->PhoneEdit()->setText("555-9999");
        dialog->reject();
    });
    ASSERT_TRUE(Send(Cmd::PhoneBookModify));
    EXPECT_EQ(Shown(view)[0], entry) << "Cancel changes nothing";

    view->List()->setCurrentRow(4);
    ASSERT_TRUE(Send(Cmd::PhoneBookDelete));
    EXPECT_EQ(m_messages.value(0), "Can't Delete An Empty Record !");
    ASSERT_TRUE(Send(Cmd::PhoneBookDial));
    EXPECT_EQ(m_messages.value(1), "Invalid Phone Number !");

    ASSERT_TRUE(Send(Cmd::PhoneBookSave));
    EXPECT_TRUE(ReadFile(HomePath("home/phonebk.lst")).startsWith(QByteArray::fromStdString(entry + "\n")));
    EXPECT_FALSE(QFile::exists(HomePath("home/phonebk.lst.tmp")));
}

TEST_F(PhoneBookWindow, APhoneWithAWrongCharacterIsEmptiedAndTheDialogStays)
{
    EditPhoneBookDialog dialog(phonebook::SplitEntry(phonebook::EmptyLine(1)));
    dialog.show();
    SaveShot(&dialog, "edit-phone-book-dialog.png");
    EXPECT_TRUE(dialog.Button(135)->isChecked());
    EXPECT_TRUE(dialog.Button(151)->isChecked());
    EXPECT_TRUE(dialog.Button(154)->isChecked());
    EXPECT_TRUE(dialog.Button(162)->isChecked());
    dialog.accept();
    EXPECT_TRUE(dialog.isVisible()) << "an empty phone keeps the dialog open";
    dialog.PhoneEdit()->setText("555 0100");
    dialog.accept();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(dialog.PhoneEdit()->text().isEmpty());
    dialog.PhoneEdit()->setText("555-0100,,*70#");
    dialog.accept();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.Fields().framing, "8-N-1");
}

TEST_F(PhoneBookWindow, DialingAnEntryReachesTheLoginPrompt)
{
    // Busy at the first call, as in the demo: the dialer redials.
    WritePorts(ModemLine(m_home.path()) + " --number 5550100=busy;connect:1");
    const std::string entry = phonebook::ComposeEntry(1, {"Demo account", "555-0100", "default", "7-E-1", "VT100"});
    WriteFile(HomePath("home/phonebk.lst"), QByteArray::fromStdString(entry + "\n"));
    Start();
    CPhBookView* view = OpenBook();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->List()->count(), 12);
    // Should the call never connect, the Dialing dialog is cancelled rather than left waiting.
    QTimer::singleShot(60000, qApp, [] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            dialog->reject();
    });
    SaveShot(view->ParentFrame(), "phonebook-window.png");
    QStringList firstLines;
    WhenModal<DialingDialog>([&firstLines](DialingDialog* dialog) {
        auto* watch = new QTimer(dialog);
        QObject::connect(watch, &QTimer::timeout, dialog, [dialog, watch, &firstLines] {
            const QString line = dialog->FirstLine()->text();
            if (firstLines.isEmpty() || firstLines.last() != line) {
                firstLines << line;
                if (line.endsWith("(pass #2)"))
                    SaveShot(dialog, "dialing-dialog-pass2.png");
            }
        });
        watch->start(5);
    });
    ASSERT_TRUE(Send(Cmd::PhoneBookDial));
    ASSERT_TRUE(WaitFor([] { return TheApp().connected; }, 60000)) << TheComm().RecentInput();
    EXPECT_TRUE(firstLines.contains("555-0100 (pass #2)")) << firstLines.join(" | ").toStdString();
    EXPECT_TRUE(ReadFile(m_home.path() + "/calls.json").contains("\"5550100\": 2"));
    EXPECT_FALSE(TheApp().phoneBookOpen);
    EXPECT_EQ(BookView(), nullptr);
    EXPECT_EQ(TheApp().lastPhoneNumber, "555-0100");
    // Ptys carry 8N1 only: the entry's framing is checked where the line takes it.
    EXPECT_EQ(TheComm().GetLineSettings(), "9600,e,7,1");
    ASSERT_TRUE(WaitFor([this] { return ScreenShows("login:"); }));
    SaveShot(TerminalFrame(), "terminal-after-dial.png");
    // Saved before it closed: twelve lines, the entry first.
    const QByteArray file = ReadFile(HomePath("home/phonebk.lst"));
    EXPECT_EQ(file.count('\n'), 12);
    EXPECT_TRUE(file.startsWith(QByteArray::fromStdString(entry)));
}

TEST_F(PhoneBookWindow, OpeningInitialisesTheModemAndADoubleClickDialsOrEdits)
{
    ListenForTheLine();
    const std::string entry = phonebook::ComposeEntry(1, {"Host", "555-0100", "default", "8-N-1", "VT100"});
    WriteFile(HomePath("home/phonebk.lst"), QByteArray::fromStdString(entry + "\n"));
    ASSERT_NE(Start(), nullptr);
    ASSERT_NE(AcceptLine(), nullptr);
    TheApp().settings.modemInitString = "AT&F";
    CPhBookView* view = OpenBook();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(WaitFor([this] { return LineBytes().contains("AT&F\r\n"); }));

    // A line without a number is edited.
    bool edited = false;
    WhenModal<EditPhoneBookDialog>([&edited](EditPhoneBookDialog* dialog) {
        edited = true;
        dialog->reject();
    });
    emit view->List()->itemDoubleClicked(view->List()->item(3));
    EXPECT_TRUE(edited);

    // A line with one dials: the line is hung up and opened again, which
    // here fails, so the phone book stays open and nothing is saved.
    WriteFile(HomePath("home/ports"), "com2 tcp:127.0.0.1:1\n");
    const QByteArray before = ReadFile(HomePath("home/phonebk.lst"));
    emit view->List()->itemDoubleClicked(view->List()->item(0));
    ASSERT_TRUE(WaitFor([this] { return !m_messages.isEmpty(); }));
    EXPECT_EQ(m_messages.value(0), "Can't open modem port, please close this phone book\nwindow and use "
                                    "\"Communication --> Com Port Setup\" menu\nto setup the modem port !");
    EXPECT_EQ(BookView(), view);
    EXPECT_TRUE(TheApp().phoneBookOpen);
    EXPECT_EQ(ReadFile(HomePath("home/phonebk.lst")), before);
}

} // namespace

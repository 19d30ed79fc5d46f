#include "comm/CPhBookView.h"

#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "comm/CPhBookDoc.h"
#include "comm/phonebook/EditPhoneBookDialog.h"
#include "framework/FwApplication.h"
#include "framework/FwChildFrame.h"
#include "framework/MessageBox.h"
#include "resources/CommandIds.h"
#include "ulvport/CCommXfrTrm.h"

namespace {

constexpr const char* kHeader = "    Name              Phone number        Baud      Port      Terminal";
constexpr int kHangUpPauseMs = 300;
constexpr std::size_t kMaxNumberKept = 27;

void Alert(const char* text, QWidget* parent)
{
    FwMessageBox(text, MbButtons::Ok, MbIcon::Warning, parent, "Alert");
}

struct FormButton {
    int controlId;
    int command;
    const char* text;
};

constexpr FormButton kButtons[] = {
    {210, Cmd::PhoneBookDial, "&Dial..."},     {211, Cmd::PhoneBookInsert, "&Insert..."},
    {212, Cmd::PhoneBookModify, "&Modify..."}, {213, Cmd::PhoneBookDelete, "D&elete"},
    {214, Cmd::PhoneBookSave, "&Save"},        {215, Cmd::PhoneBookClose, "&Close"},
};

} // namespace

CPhBookView::CPhBookView(const CommContext& context, QWidget* parent) : FwView(parent), m_context(context)
{
    setObjectName("CPhBookView");
    m_header = new QLabel(kHeader, this);
    m_header->setProperty("controlId", 217);
    m_list = new QListWidget(this);
    m_list->setProperty("controlId", 216);
    auto* buttons = new QHBoxLayout;
    for (const FormButton& form : kButtons) {
        auto* button = new QPushButton(form.text, this);
        button->setProperty("controlId", form.controlId);
        const int command = form.command;
        connect(button, &QPushButton::clicked, this, [this, command] { HandleCommand(command); });
        buttons->addWidget(button);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_header);
    layout->addWidget(m_list, 1);
    layout->addLayout(buttons);
    connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) {
        if (Book() && row >= 0)
            Book()->Select(row);
    });
    connect(m_list, &QListWidget::itemDoubleClicked, this, &CPhBookView::OnDoubleClick);
    BindCommands();
}

CPhBookDoc* CPhBookView::GetDocument() const { return static_cast<CPhBookDoc*>(Document()); }

phonebook::PhoneBookList* CPhBookView::Book() const
{
    return GetDocument() ? &GetDocument()->List() : nullptr;
}

void CPhBookView::BindCommands()
{
    OnCommand(Cmd::PhoneBookDial, [this] { OnDial(); });
    OnCommand(Cmd::PhoneBookInsert, [this] { OnInsert(); });
    OnCommand(Cmd::PhoneBookModify, [this] { OnModify(); });
    OnCommand(Cmd::PhoneBookDelete, [this] { OnDelete(); });
    OnCommand(Cmd::PhoneBookSave, [this] { OnSave(); });
    OnCommand(Cmd::PhoneBookClose, [this] { OnClose(); });
}

void CPhBookView::OnInitialUpdate()
{
    if (FwChildFrame* frame = ParentFrame())
        frame->showNormal();
    CommObject& comm = m_context.comm;
    comm.SetPortOpen(1);
    const std::string& init = m_context.settings.modemInitString;
    comm.SendBytes(init.empty() ? std::string("ATZ\r\n") : init + "\r\n");

    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    m_header->setFont(fixed);
    m_list->setFont(fixed);
    Refill();
}

void CPhBookView::OnActivateView(bool activate)
{
    if (!activate)
        return;
    m_context.frame.ShowToolbarLayout(FrameServices::ToolbarLayout::PhoneBookView);
    m_context.session.terminalActive = false;
    m_list->setFocus();
}

void CPhBookView::Refill()
{
    phonebook::PhoneBookList* book = Book();
    if (!book)
        return;
    const QSignalBlocker quiet(m_list);
    m_list->clear();
    for (const std::string& line : book->Lines())
        m_list->addItem(QString::fromStdString(line));
    m_list->setCurrentRow(book->Selected());
}

phonebook::EditLine CPhBookView::EditorFor(int position)
{
    return [this, position](std::string& line) {
        EditPhoneBookDialog dialog(phonebook::SplitEntry(line), this);
        dialog.DoModal();
        const phonebook::EntryFields fields = dialog.Fields();
        if (fields.phone.empty())
            return false;
        line = phonebook::ComposeEntry(position, fields);
        return true;
    };
}

void CPhBookView::OnInsert()
{
    phonebook::PhoneBookList* book = Book();
    if (!book)
        return;
    const int position = book->SelectedIsUsed() ? book->Selected() + 1 : book->Used() + 1;
    if (book->Insert(EditorFor(position)) == phonebook::EditResult::Refused)
        Alert("The phone book is full: it holds 50 entries at most !", this);
    Refill();
}

void CPhBookView::OnModify()
{
    phonebook::PhoneBookList* book = Book();
    if (!book)
        return;
    const int position = book->SelectedIsUsed() ? book->Selected() + 1 : book->Used() + 1;
    book->Modify(EditorFor(position));
    Refill();
}

void CPhBookView::OnDelete()
{
    phonebook::PhoneBookList* book = Book();
    if (!book)
        return;
    if (!book->Delete())
        Alert("Can't Delete An Empty Record !", this);
    Refill();
}

void CPhBookView::OnSave()
{
    if (CPhBookDoc* document = GetDocument())
        document->Save();
}

void CPhBookView::OnClose()
{
    // Closed from the event loop: the command that asks for it runs in this view.
    QPointer<CPhBookView> view(this);
    QTimer::singleShot(0, FwApp(), [view] {
        if (view && view->GetDocument())
            view->GetDocument()->OnCloseDocument();
    });
}

void CPhBookView::OnDial()
{
    phonebook::PhoneBookList* book = Book();
    if (!book)
        return;
    const std::string line = book->SelectedLine();
    const std::optional<std::string> number = phonebook::DialNumber(line);
    if (!number) {
        Alert("Invalid Phone Number !", this);
        return;
    }
    const std::string lineSettings = phonebook::LineSettingsText(line);
    FwApp()->SendCommand(Cmd::HangUp);
    // The modem needs a moment after dropping the line before it is opened again.
    QTimer::singleShot(kHangUpPauseMs, this,
                       [this, dial = *number, lineSettings] { ReopenAndDial(dial, lineSettings); });
}

void CPhBookView::OnDoubleClick(QListWidgetItem* item)
{
    phonebook::PhoneBookList* book = Book();
    if (!book || !item)
        return;
    book->Select(m_list->row(item));
    if (phonebook::DialNumber(book->SelectedLine()))
        OnDial();
    else
        OnModify();
}

void CPhBookView::ReopenAndDial(const std::string& number, const std::string& lineSettings)
{
    CommObject& comm = m_context.comm;
    comm.SetPortOpen(0);
    comm.SetPortNumber(m_context.settings.portNumber);
    if (!comm.SetPortOpen(1)) {
        Alert("Can't open modem port, please close this phone book\nwindow and use \"Communication --> Com Port "
              "Setup\" menu\nto setup the modem port !",
              this);
        return;
    }
    comm.SetLineSettings(lineSettings);
    OnSave();
    m_context.session.lastPhoneNumber = number.substr(0, kMaxNumberKept);
    // The phone book closes before the Dialing dialog opens.
    OnClose();
    FwApp()->PostCommand(Cmd::DialerDialog);
}

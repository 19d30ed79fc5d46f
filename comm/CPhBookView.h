#pragma once
// The phone book view: the list of entries under its header, both in the
// fixed-pitch font, and the Dial, Insert, Modify, Delete, Save and Close
// buttons and commands. Dialling hangs up, reopens the port with the entry's
// line settings, saves and closes the phone book and starts the Dialing dialog.

#include "comm/CommContext.h"
#include "comm/core/phonebook/PhoneBookList.h"
#include "framework/FwView.h"

class CPhBookDoc;
class QLabel;
class QListWidget;
class QListWidgetItem;

class CPhBookView : public FwView {
    Q_OBJECT
public:
    explicit CPhBookView(const CommContext& context, QWidget* parent = nullptr);

    CPhBookDoc* GetDocument() const;
    void OnInitialUpdate() override;
    void OnActivateView(bool activate) override;

    QListWidget* List() const { return m_list; }
    QLabel* Header() const { return m_header; }

    void OnDial();
    void OnInsert();
    void OnModify();
    void OnDelete();
    void OnSave();
    void OnClose();

private:
    void BindCommands();
    void Refill();
    void OnDoubleClick(QListWidgetItem* item);
    // After the hang-up's pause: the port opened again for the entry.
    void ReopenAndDial(const std::string& number, const std::string& lineSettings);
    phonebook::EditLine EditorFor(int position);
    phonebook::PhoneBookList* Book() const;

    CommContext m_context;
    QLabel* m_header = nullptr;
    QListWidget* m_list = nullptr;
};

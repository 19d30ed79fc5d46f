#pragma once
// "Hot Sites" (dialog 105): the titles of the hot list (115) with Add (122,
// the default button), Goto (121, also a double click on a title), Delete
// (123) and Done (2). Add and Delete change the file at once.

#include <optional>
#include <string>
#include <vector>

#include "framework/FwDialog.h"

class QListWidget;
class QPushButton;

class HotSitesDialog : public FwDialog {
    Q_OBJECT
public:
    // The page on display is `currentAddress` titled `currentTitle`.
    HotSitesDialog(std::string hotListPath, std::string currentAddress, std::string currentTitle,
                   QWidget* parent = nullptr);

    // The address of the entry chosen with Goto (the dialog has closed), or none.
    const std::optional<std::string>& ChosenAddress() const { return m_chosen; }

    void Add();
    void Goto();
    void Delete();

    QListWidget* Sites() const { return m_sites; }
    QPushButton* Button(int id) const;
    const std::vector<std::string>& Entries() const { return m_entries; }

private:
    void Load();

    std::string m_path;
    std::string m_currentAddress;
    std::string m_currentTitle;
    std::vector<std::string> m_entries;  // the file's lines, in its order, as the list shows them
    std::optional<std::string> m_chosen;
    QListWidget* m_sites = nullptr;
};

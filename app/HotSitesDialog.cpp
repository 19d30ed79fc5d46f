#include "app/HotSitesDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/core/HotList.h"
#include "display/DisplayStrings.h"

namespace {

constexpr int kAddButton = 122;
constexpr int kGotoButton = 121;
constexpr int kDeleteButton = 123;
constexpr int kDoneButton = 2;

} // namespace

HotSitesDialog::HotSitesDialog(std::string hotListPath, std::string currentAddress, std::string currentTitle,
                               QWidget* parent)
    : FwDialog(parent),
      m_path(std::move(hotListPath)),
      m_currentAddress(std::move(currentAddress)),
      m_currentTitle(std::move(currentTitle))
{
    setWindowTitle("Hot Sites");
    setObjectName("dialog105");
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel("&Hot Sites:", this);
    layout->addWidget(label);
    m_sites = new QListWidget(this);
    m_sites->setObjectName("list115");
    m_sites->setMinimumSize(360, 200);
    label->setBuddy(m_sites);
    layout->addWidget(m_sites);

    auto* row = new QHBoxLayout;
    const std::pair<int, const char*> buttons[] = {
        {kAddButton, "Add"}, {kGotoButton, "Goto"}, {kDeleteButton, "Delete"}, {kDoneButton, "Done"}};
    for (const auto& [id, text] : buttons) {
        auto* button = new QPushButton(text, this);
        button->setObjectName("button" + QString::number(id));
        row->addWidget(button);
    }
    layout->addLayout(row);
    Button(kAddButton)->setDefault(true);
    connect(Button(kAddButton), &QPushButton::clicked, this, &HotSitesDialog::Add);
    connect(Button(kGotoButton), &QPushButton::clicked, this, &HotSitesDialog::Goto);
    connect(Button(kDeleteButton), &QPushButton::clicked, this, &HotSitesDialog::Delete);
    connect(Button(kDoneButton), &QPushButton::clicked, this, &QDialog::reject);
    connect(m_sites, &QListWidget::itemDoubleClicked, this, [this] { Goto(); });
    Load();
}

QPushButton* HotSitesDialog::Button(int id) const
{
    return findChild<QPushButton*>("button" + QString::number(id));
}

void HotSitesDialog::Load()
{
    m_entries = ReadHotList(m_path);
    m_sites->clear();
    m_sites->setUpdatesEnabled(false);
    for (const std::string& entry : m_entries)
        m_sites->addItem(DisplayString(HotListTitle(entry)));
    m_sites->setUpdatesEnabled(true);
}

void HotSitesDialog::Goto()
{
    const int row = m_sites->currentRow();
    if (row < 0 || row >= static_cast<int>(m_entries.size()) || !m_sites->currentItem()->isSelected())
        return;
    m_chosen = HotListAddress(m_entries[static_cast<std::size_t>(row)]);
    accept();
}

void HotSitesDialog::Add()
{
    if (const std::optional<std::size_t> known = FindHotListEntry(m_entries, m_currentAddress)) {
        m_sites->setCurrentRow(static_cast<int>(*known));
        return;
    }
    const std::string entry = m_currentAddress + " " + m_currentTitle;
    m_entries.push_back(entry);
    m_sites->addItem(DisplayString(m_currentTitle));
    m_sites->setCurrentRow(m_sites->count() - 1);
    AppendHotListEntry(m_path, entry);
}

void HotSitesDialog::Delete()
{
    const int row = m_sites->currentRow();
    if (row < 0 || row >= static_cast<int>(m_entries.size()) || !m_sites->currentItem()->isSelected())
        return;
    delete m_sites->takeItem(row);
    m_entries.erase(m_entries.begin() + row);
    // Nothing stays selected: a second Delete needs a new choice.
    m_sites->setCurrentRow(-1);
    RewriteHotList(m_path, m_entries);
}

#include "comm/core/phonebook/PhoneBookList.h"

#include <algorithm>

namespace phonebook {

PhoneBookList::PhoneBookList() = default;

PhoneBookList PhoneBookList::FromFile(const std::string& bytes)
{
    PhoneBookList list;
    std::vector<std::string> slots;
    std::string line;
    const auto endLine = [&] {
        if (!line.empty() && slots.size() < static_cast<std::size_t>(kMaxEntries)) {
            if (line.size() > kMaxLineLength)
                line.resize(kMaxLineLength);
            if (IsUsedLine(line))
                ++list.m_used;
            slots.push_back(line);
        }
        line.clear();
    };
    for (char c : bytes) {
        if (c == '\r' || c == '\n')
            endLine();
        else
            line += c;
    }
    endLine();
    const std::size_t shown = static_cast<std::size_t>(std::max(kShownAtLeast, list.m_used));
    for (std::size_t i = 0; i < shown; ++i)
        list.m_lines.push_back(i < slots.size() ? slots[i] : EmptyLine(static_cast<int>(i) + 1));
    return list;
}

std::string PhoneBookList::NewFile()
{
    std::string file;
    for (int position = 1; position <= kShownAtLeast; ++position)
        file += EmptyLine(position) + "\n";
    return file;
}

std::string PhoneBookList::ToFile() const
{
    std::string file;
    const std::size_t written = std::min(m_lines.size(), static_cast<std::size_t>(std::max(kShownAtLeast, m_used)));
    for (std::size_t i = 0; i < written; ++i)
        file += m_lines[i] + "\n";
    return file;
}

void PhoneBookList::Select(int index)
{
    m_selected = std::clamp(index, 0, static_cast<int>(m_lines.size()) - 1);
}

void PhoneBookList::Renumber()
{
    for (std::size_t i = 0; i < m_lines.size(); ++i)
        m_lines[i] = Renumbered(m_lines[i], static_cast<int>(i) + 1);
}

EditResult PhoneBookList::EditSelected(const EditLine& edit)
{
    std::string line = m_lines[static_cast<std::size_t>(m_selected)];
    if (!edit(line))
        return EditResult::Cancelled;
    m_lines[static_cast<std::size_t>(m_selected)] = line;
    return EditResult::Changed;
}

EditResult PhoneBookList::Insert(const EditLine& edit)
{
    if (m_used >= kMaxEntries)
        return EditResult::Refused;
    if (!SelectedIsUsed()) {
        Select(m_used);
        const EditResult result = EditSelected(edit);
        if (result == EditResult::Changed)
            ++m_used;
        return result;
    }
    const auto at = m_lines.begin() + m_selected;
    m_lines.insert(at, EmptyLine(m_selected + 1));
    const EditResult result = EditSelected(edit);
    if (result != EditResult::Changed) {
        m_lines.erase(m_lines.begin() + m_selected);
        return result;
    }
    if (m_used < kShownAtLeast && m_lines.size() > static_cast<std::size_t>(kShownAtLeast))
        m_lines.erase(m_lines.begin() + kShownAtLeast);
    Renumber();
    ++m_used;
    return result;
}

EditResult PhoneBookList::Modify(const EditLine& edit)
{
    if (SelectedIsUsed())
        return EditSelected(edit);
    Select(m_used);
    const EditResult result = EditSelected(edit);
    // An entry counts once its line has a name or a number.
    if (result == EditResult::Changed)
        ++m_used;
    return result;
}

bool PhoneBookList::Delete()
{
    if (!SelectedIsUsed())
        return false;
    m_lines.erase(m_lines.begin() + m_selected);
    --m_used;
    if (m_used < kShownAtLeast && m_lines.size() < static_cast<std::size_t>(kShownAtLeast))
        m_lines.push_back(EmptyLine(kShownAtLeast));
    Renumber();
    Select(m_selected > 0 ? m_selected - 1 : 0);
    return true;
}

} // namespace phonebook

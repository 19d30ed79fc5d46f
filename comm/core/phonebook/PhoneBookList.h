#pragma once
// The phone book's lines as its window lists them: the entries first, then
// empty lines up to twelve, with the selection and the count of entries in
// use. Insert, Modify and Delete change the list; the file is read into it
// and written from it. Editing a line is the caller's: it gets the line and
// answers whether it was changed.

#include <functional>
#include <string>
#include <vector>

#include "comm/core/phonebook/PhoneBookEntry.h"

namespace phonebook {

// Edits `line` in place; false when the user cancelled.
using EditLine = std::function<bool(std::string& line)>;

enum class EditResult { Changed, Cancelled, Refused };

class PhoneBookList {
public:
    // The file's bytes: lines end at a carriage return or a line feed, empty
    // lines are skipped, lines past 149 characters are cut and lines past the
    // fiftieth dropped.
    static PhoneBookList FromFile(const std::string& bytes);
    // The twelve empty lines of a new file.
    static std::string NewFile();
    // max(12, used) lines, each ended by a line feed.
    std::string ToFile() const;

    const std::vector<std::string>& Lines() const { return m_lines; }
    int Used() const { return m_used; }
    int Selected() const { return m_selected; }
    void Select(int index);
    const std::string& SelectedLine() const { return m_lines[static_cast<std::size_t>(m_selected)]; }
    bool SelectedIsUsed() const { return m_selected < m_used; }

    // Refused when fifty entries are in use.
    EditResult Insert(const EditLine& edit);
    EditResult Modify(const EditLine& edit);
    // False when the selected line is not an entry.
    bool Delete();

private:
    PhoneBookList();
    void Renumber();
    EditResult EditSelected(const EditLine& edit);

    std::vector<std::string> m_lines;
    int m_used = 0;
    int m_selected = 0;
};

} // namespace phonebook

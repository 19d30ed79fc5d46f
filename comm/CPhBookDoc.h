#pragma once
// The phone book document: the lines of <homeDir>/home/phonebk.lst while its
// window is open. Save writes them back beside the file and renames over it.

#include <optional>

#include "comm/CommContext.h"
#include "comm/core/phonebook/PhoneBookList.h"
#include "framework/FwDocument.h"

class CPhBookDoc : public FwDocument {
public:
    explicit CPhBookDoc(const CommContext& context) : m_session(context.session) {}
    // The phone book is no longer open.
    ~CPhBookDoc() override;
    bool SerializeLoad(QIODevice& in) override;

    phonebook::PhoneBookList& List() { return *m_list; }
    // False when the file could not be written; the old one is then kept.
    bool Save();

private:
    SessionState& m_session;
    std::optional<phonebook::PhoneBookList> m_list;
};

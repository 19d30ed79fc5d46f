#pragma once
// The phone book document: <homeDir>/home/phonebk.lst while its window is open.

#include "comm/CommContext.h"
#include "framework/FwDocument.h"

class CPhBookDoc : public FwDocument {
public:
    explicit CPhBookDoc(const CommContext& context) : m_session(context.session) {}
    // The phone book is no longer open.
    ~CPhBookDoc() override;
    bool SerializeLoad(QIODevice&) override { return true; }

private:
    SessionState& m_session;
};

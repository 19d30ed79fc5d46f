#pragma once
// The phone book document: <homeDir>/home/phonebk.lst while its window is open.

#include "framework/FwDocument.h"

class CPhBookDoc : public FwDocument {
public:
    ~CPhBookDoc() override;
    bool SerializeLoad(QIODevice&) override { return true; }
};

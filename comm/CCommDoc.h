#pragma once
// The terminal document: bound to <homeDir>/home/terminal for the whole run.

#include "framework/FwDocument.h"

class CCommDoc : public FwDocument {
public:
    bool SerializeLoad(QIODevice&) override { return true; }
};

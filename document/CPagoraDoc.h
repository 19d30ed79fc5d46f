#pragma once
// The page document: the file of the page on display and its page model.

#include <QByteArray>

#include "framework/FwDocument.h"

class CPagoraDoc : public FwDocument {
public:
    CPagoraDoc();
    ~CPagoraDoc() override;

    bool SerializeLoad(QIODevice& in) override;

    const QByteArray& Source() const { return source_; }

private:
    QByteArray source_;
};

#pragma once
// The page document: the file of the page on display and its page model.

#include <QByteArray>

#include "document/core/PageModel.h"
#include "framework/FwDocument.h"

class CPagoraDoc : public FwDocument {
public:
    CPagoraDoc();
    ~CPagoraDoc() override;

    bool SerializeLoad(QIODevice& in) override;

    const QByteArray& Source() const { return source_; }
    PageModel& Page() { return page_; }
    const PageModel& Page() const { return page_; }

private:
    QByteArray source_;
    PageModel page_;
};

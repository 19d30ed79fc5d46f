#pragma once
// A page document and its real view in a child frame, without the rest of
// the program: the page template alone opens a file and makes the view.

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

#include "framework/FwDocTemplate.h"

class CPagoraDoc;
class CPagoraView;

class PageViewTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Opens `html` in a view whose canvas is `width` x `height`, painted once.
    CPagoraView* Open(const QByteArray& html, int width = 600, int height = 400);
    void Paint() const;

    QTemporaryDir dir_;
    std::unique_ptr<FwDocTemplate> template_;
    CPagoraDoc* doc_ = nullptr;
    CPagoraView* view_ = nullptr;
};

// `count` lines of text, one per line break.
QByteArray LinesPage(int count);

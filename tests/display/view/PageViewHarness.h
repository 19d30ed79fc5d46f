#pragma once
// A page document and its real view in a child frame, without the rest of
// the program: the page template alone opens a file and makes the view.

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "display/DisplayContext.h"
#include "document/DocumentContext.h"
#include "framework/FwDocTemplate.h"
#include "tests/support/RecordingFrame.h"

class CPagoraDoc;
class CPagoraView;

class PageViewTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Opens `html` in a view whose canvas is `width` x `height`, painted once.
    CPagoraView* Open(const QByteArray& html, int width = 600, int height = 400);
    void Paint() const;

    QTemporaryDir m_dir;
    // What the program would give the page document and its view.
    SessionState m_session;
    AppSettings m_settings;
    PageHistory m_history;
    RecordingFrame m_frame;
    CPagoraDoc* m_currentDocument = nullptr;
    PageDocumentServices m_documentServices;
    PageViewHooks m_viewHooks;
    ReopenAddress m_reopenAddress;
    std::unique_ptr<FwDocTemplate> m_template;
    CPagoraDoc* m_doc = nullptr;
    CPagoraView* m_view = nullptr;
};

// `count` lines of text, one per line break.
QByteArray LinesPage(int count);

/*
 * Builds a page document and its view through the page template, sizes the view to an exact canvas
 * and paints it without waiting for the window system. Set-up makes the contexts and the template,
 * each test opens its page from a temporary file, and tear-down closes the document before the
 * template goes. Tests must open a page before they paint.
 */
#include "PageViewHarness.h"

#include <QCoreApplication>
#include <QFile>

#include "display/CPagoraView.h"
#include "document/CPagoraDoc.h"
#include "framework/FwChildFrame.h"

void PageViewTest::SetUp()
{
    m_session.homeDir = m_dir.path().toStdString();
    const DocumentContext document{m_session, m_settings, m_history, m_frame, m_currentDocument, m_documentServices};
    const DisplayContext display{m_session,         m_settings,  m_history,      m_frame,
                                 m_currentDocument, m_viewHooks, m_reopenAddress};
    m_template = std::make_unique<FwDocTemplate>(
        3, "\nHTML_Doc\nHTML Document\nHTML Document (*.htm)\n.htm",
        FwDocTemplate::Factories{[document] { return new CPagoraDoc(document); }, [] { return new FwChildFrame; },
                                 [display] { return new CPagoraView(display); }});
}

void PageViewTest::TearDown()
{
    // A test that never opened a page has no document to close.
    if (m_doc)
        m_doc->OnCloseDocument();
    // Objects released with deleteLater go only when these events are delivered; repeated passes
    // also reach deletions posted during an earlier one.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_template.reset();
}

CPagoraView* PageViewTest::Open(const QByteArray& html, int width, int height)
{
    const QString path = m_dir.path() + "/page.htm";
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(html);
    file.close();
    m_session.currentAddress = "file://" + path.toStdString();
    m_doc = static_cast<CPagoraDoc*>(m_template->OpenDocumentFile(path));
    EXPECT_NE(m_doc, nullptr);
    m_view = static_cast<CPagoraView*>(m_doc->FirstView());
    FwChildFrame* frame = m_view->ParentFrame();
    frame->resize(width + 60, height + 60);
    frame->show();
    QCoreApplication::processEvents();
    // The frame's border and bars take what the canvas does not.
    const QSize extra = frame->size() - m_view->Canvas()->size();
    // If a 660 x 460 frame leaves a 640 x 420 canvas, the extra is 20 x 40, and a 600 x 400 canvas
    // needs a 620 x 440 frame.
    frame->resize(width + extra.width(), height + extra.height());
    QCoreApplication::processEvents();
    EXPECT_EQ(m_view->Canvas()->size(), QSize(width, height));
    Paint();
    return m_view;
}

void PageViewTest::Paint() const
{
    // Grabbing renders the widget at once; the picture itself is dropped.
    m_view->Canvas()->grab();
}

QByteArray LinesPage(int count)
{
    QByteArray html = "<html><head><title>Lines</title></head><body>\n";
    for (int i = 1; i <= count; ++i)
        html += "Line " + QByteArray::number(i) + " of the page, with <a href=\"l" + QByteArray::number(i) +
                ".htm\">a link</a><br>\n";
    return html + "</body></html>\n";
}

#include "PageViewHarness.h"

#include <QCoreApplication>
#include <QFile>

#include "display/CPagoraView.h"
#include "document/CPagoraDoc.h"
#include "framework/FwChildFrame.h"

void PageViewTest::SetUp()
{
    session_.homeDir = dir_.path().toStdString();
    const DocumentContext document{session_, settings_, history_, frame_, currentDocument_, documentServices_};
    const DisplayContext display{session_,         settings_,  history_,      frame_,
                                 currentDocument_, viewHooks_, reopenAddress_};
    template_ = std::make_unique<FwDocTemplate>(
        3, "\nHTML_Doc\nHTML Document\nHTML Document (*.htm)\n.htm",
        FwDocTemplate::Factories{[document] { return new CPagoraDoc(document); }, [] { return new FwChildFrame; },
                                 [display] { return new CPagoraView(display); }});
}

void PageViewTest::TearDown()
{
    if (doc_)
        doc_->OnCloseDocument();
    for (int i = 0; i < 3; ++i)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    template_.reset();
}

CPagoraView* PageViewTest::Open(const QByteArray& html, int width, int height)
{
    const QString path = dir_.path() + "/page.htm";
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(html);
    file.close();
    session_.currentAddress = "file://" + path.toStdString();
    doc_ = static_cast<CPagoraDoc*>(template_->OpenDocumentFile(path));
    EXPECT_NE(doc_, nullptr);
    view_ = static_cast<CPagoraView*>(doc_->FirstView());
    FwChildFrame* frame = view_->ParentFrame();
    frame->resize(width + 60, height + 60);
    frame->show();
    QCoreApplication::processEvents();
    // The frame's border and bars take what the canvas does not.
    const QSize extra = frame->size() - view_->Canvas()->size();
    frame->resize(width + extra.width(), height + extra.height());
    QCoreApplication::processEvents();
    EXPECT_EQ(view_->Canvas()->size(), QSize(width, height));
    Paint();
    return view_;
}

void PageViewTest::Paint() const
{
    view_->Canvas()->grab();
}

QByteArray LinesPage(int count)
{
    QByteArray html = "<html><head><title>Lines</title></head><body>\n";
    for (int i = 1; i <= count; ++i)
        html += "Line " + QByteArray::number(i) + " of the page, with <a href=\"l" + QByteArray::number(i) +
                ".htm\">a link</a><br>\n";
    return html + "</body></html>\n";
}

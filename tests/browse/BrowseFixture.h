#pragma once
// A page view on a scratch directory with a browsing context of recorders:
// the page window's openings, the message boxes and the status texts are kept.

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "browse/BrowseSetup.h"
#include "browse/LinkActivation.h"
#include "display/CPagoraView.h"
#include "display/core/dib/CPageDibFile.h"
#include "document/CPagoraDoc.h"
#include "framework/CommandTarget.h"
#include "framework/FwChildFrame.h"
#include "framework/FwApplication.h"
#include "framework/FwDocTemplate.h"
#include "framework/MessageBox.h"
#include "resources/CommandIds.h"
#include "ulvport/CCommXfrTrm.h"
#include "tests/support/RecordingFrame.h"

struct OpenedPage {
    std::string file;
    std::string address;
};

class Browse : public ::testing::Test {
protected:
    void SetUp() override
    {
        session.homeDir = dir.path().toStdString();
        handOver.openPage = [this](const std::string& file, const std::string& address, bool, bool) {
            opened.push_back({file, address});
            return true;
        };
        SetMessageBoxResponder([this](const QString& text, MbButtons) {
            messages.push_back(text.toStdString());
            return IDOK;
        });
        const DocumentContext document{session, settings, history, frame, currentDocument, documentServices};
        const DisplayContext display{session, settings, history, frame, currentDocument, viewHooks, reopen};
        application = std::make_unique<FwApplication>();
        auto pages = std::make_unique<FwDocTemplate>(
            3, "\nHTML_Doc\nHTML Document\nHTML Document (*.htm)\n.htm",
            FwDocTemplate::Factories{[document] { return new CPagoraDoc(document); },
                                     [] { return new FwChildFrame; },
                                     [display] { return new CPagoraView(display); }});
        this->pages = pages.get();
        application->AddDocTemplate(std::move(pages));
    }

    void TearDown() override
    {
        SetMessageBoxResponder({});
        if (doc)
            doc->OnCloseDocument();
        for (int i = 0; i < 3; ++i)
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        application.reset();
    }

    std::string Write(const QString& name, const QByteArray& text) const
    {
        const QString path = dir.path() + "/" + name;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return path.toStdString();
    }

    // Opens a page of one link, "next.htm", around `inside`, and shows it.
    void OpenPage(const QByteArray& inside = "the next page")
    {
        OpenHtml("page.htm", "<html><head><title>One link</title></head><body>\n<a href=\"next.htm\">" + inside +
                                 "</a>\n</body></html>\n");
        ASSERT_NE(doc->Page().m_firstAnchor, nullptr);
    }

    // Writes `html` as `name`, opens it under its local address and shows it.
    void OpenHtml(const QString& name, const QByteArray& html)
    {
        const std::string path = Write(name, html);
        session.currentAddress = "file://" + path;
        doc = static_cast<CPagoraDoc*>(pages->OpenDocumentFile(QString::fromStdString(path)));
        ASSERT_NE(doc, nullptr);
        view = static_cast<CPagoraView*>(doc->FirstView());
        view->ParentFrame()->resize(660, 460);
        view->ParentFrame()->show();
        QCoreApplication::processEvents();
        view->Canvas()->grab();
    }

    QPoint OnTheLink() const
    {
        const HtmlAnchor& a = *doc->Page().m_firstAnchor;
        return QPoint((a.left + a.right) / 2, (a.top + a.bottom) / 2);
    }

    QPoint OffTheLink() const
    {
        const HtmlAnchor& a = *doc->Page().m_firstAnchor;
        return QPoint(a.right + 40, a.bottom + 40);
    }

    std::string Address(const std::string& name) const { return "file://" + dir.path().toStdString() + "/" + name; }

    QTemporaryDir dir;
    SessionState session;
    AppSettings settings;
    PageHistory history;
    RecordingFrame frame;
    CommObject comm;
    FileHandOver handOver;
    CPagoraDoc* currentDocument = nullptr;
    ImageMapSteps imageMaps;
    BrowseContext browse{RetrievalContext{session, settings, frame, comm, handOver}, currentDocument, imageMaps};

    PageDocumentServices documentServices;
    PageViewHooks viewHooks;
    ReopenAddress reopen;
    std::unique_ptr<FwApplication> application;  // owns the page template
    FwDocTemplate* pages = nullptr;
    CPagoraDoc* doc = nullptr;
    CPagoraView* view = nullptr;
    std::vector<OpenedPage> opened;
    std::vector<std::string> messages;
};

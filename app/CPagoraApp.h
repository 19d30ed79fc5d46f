#pragma once
// The application object: start-up in its fixed order, the three document
// templates (page, phone book, terminal), the terminal window and the homepage.

#include <QCursor>
#include <memory>

#include "app/RoomContexts.h"
#include "framework/FwApplication.h"
#include "retrieval/FileHandOver.h"
#include "ulvport/CommObject.h"

class CMainFrame;
class FwDocument;

class CPagoraApp : public FwApplication {
    Q_OBJECT
public:
    CPagoraApp();
    ~CPagoraApp() override;

    // Start-up; false ends the program.
    bool InitInstance();
    // Also the handler of File New (57600).
    void OpenHomePage();
    void OpenTerminalDocument();

    CMainFrame* MainWindow() const;
    // The one comm object, from the start of InitInstance to the end of the run.
    CommObject& Comm() const { return *m_comm; }
    const QCursor& HandCursor() const { return m_handCursor; }
    // What the page documents and views read of the program, installed at start-up.
    PageWindowServices& PageWindow() { return m_pageWindow; }
    // What becomes of an opened file (tests put recorders in).
    FileHandOver& HandOver() { return m_fileHandOver; }

    // Template positions.
    static constexpr std::size_t kPageTemplate = 0;
    static constexpr std::size_t kPhoneBookTemplate = 1;
    static constexpr std::size_t kTerminalTemplate = 2;

private:
    void RegisterTemplates();
    FwDocument* OpenPageFile(const QString& path);

    std::unique_ptr<CommObject> m_comm;
    QCursor m_handCursor;
    PageWindowServices m_pageWindow;
    FileHandOver m_fileHandOver;
    // The server-side and local map steps of a click on an ISMAP image.
    ImageMapSteps m_imageMapSteps;
    // The hot list as the link menu adds to it.
    HotListAccess m_hotList;
};

CPagoraApp* PagoraApp();

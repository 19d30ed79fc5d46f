#pragma once
// The application object: start-up in its fixed order, the three document
// templates (page, phone book, terminal), the terminal window and the homepage.

#include <QCursor>
#include <memory>

#include "framework/FwApplication.h"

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

    CMainFrame* Frame() const;
    const QCursor& HandCursor() const { return handCursor_; }

    // Template positions.
    static constexpr std::size_t kPageTemplate = 0;
    static constexpr std::size_t kPhoneBookTemplate = 1;
    static constexpr std::size_t kTerminalTemplate = 2;

private:
    void RegisterTemplates();
    FwDocument* OpenPageFile(const QString& path);

    QCursor handCursor_;
};

CPagoraApp* PagoraApp();

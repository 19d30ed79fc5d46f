#pragma once
// The installer's main window: asks for the directory, then copies one listed
// file per tick of its copy timer while the status line names the next one.

#include <QBasicTimer>
#include <QString>
#include <QWidget>

#include <optional>
#include <string>

#include "setup/core/CopySequence.h"
#include "setup/core/SetupList.h"

namespace ulv::setup {

class SetupWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr int kCopyTimerId = 99;
    static constexpr int kCopyPeriodMs = 1000;
    static constexpr int kDoneCommand = 1;
    static constexpr int kSetupDirCommand = 2;

    // Posts itself the directory question; it opens once the event loop runs.
    explicit SetupWindow(SetupList list, QWidget* parent = nullptr);

    QString statusText() const { return m_statusText; }
    const std::string& installDir() const { return m_installDir; }
    bool copyTimerActive() const { return m_copyTimer.isActive(); }
    int copyPeriodMs() const { return m_copyPeriodMs; }

    // Lets tests run the copy steps faster than one a second.
    void setCopyPeriodForTests(int periodMs) { m_copyPeriodMs = periodMs; }

signals:
    void statusTextChanged(const QString& text);
    void quitRequested(int exitCode);

protected:
    void paintEvent(QPaintEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    void postCommand(int command);
    void onCommand(int command);
    void askInstallDir();
    void startInstall(const QString& typedDir);
    void copyStep();
    void setStatusText(const std::string& text);
    void showDoneBox();

    SetupList m_list;
    std::string m_installDir;
    std::optional<CopySequence> m_copies;
    QBasicTimer m_copyTimer;
    int m_copyPeriodMs = kCopyPeriodMs;
    QString m_statusText;
};

}  // namespace ulv::setup

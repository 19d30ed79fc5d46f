/*
 * Runs an installation as a chain of event loop steps. The constructor posts the directory
 * question, an accepted answer leads to startInstall, and the timer then drives copyStep until the
 * CopySequence reports that it is done. That posts the closing box, whose end emits quitRequested.
 * The file list and m_installDir are shared by these steps and must not change while copying runs.
 */
#include "setup/SetupWindow.h"

#include <QDir>
#include <QIcon>
#include <QMetaObject>
#include <QPainter>
#include <QTimerEvent>

#include <utility>
#include <vector>

#include "setup/DoneBox.h"
#include "setup/SetupDirDialog.h"
#include "setup/core/FileCopy.h"
#include "setup/core/InstallDir.h"

namespace ulv::setup {

SetupWindow::SetupWindow(SetupList list, QWidget* parent)
    : QWidget(parent), m_list(std::move(list)), m_installDir(m_list.defaultInstallDir)
{
    setObjectName(QStringLiteral("Setup"));
    setWindowTitle(QStringLiteral("Ulvane's Setup Program"));
    const QIcon icon = QIcon::fromTheme(QStringLiteral("Setup"));
    if (!icon.isNull())
        setWindowIcon(icon);
    setCursor(Qt::ArrowCursor);
    QPalette background = palette();
    background.setColor(QPalette::Window, Qt::white);
    setPalette(background);
    setAutoFillBackground(true);
    postCommand(kSetupDirCommand);
}

void SetupWindow::postCommand(int command)
{
    // The queued call runs only after control is back in the event loop, and is dropped if the
    // window is destroyed first.
    QMetaObject::invokeMethod(this, [this, command] { onCommand(command); }, Qt::QueuedConnection);
}

void SetupWindow::onCommand(int command)
{
    if (command == kSetupDirCommand)
        askInstallDir();
    else if (command == kDoneCommand)
        showDoneBox();
}

void SetupWindow::askInstallDir()
{
    auto* dialog = new SetupDirDialog(QString::fromStdString(m_installDir), this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::ApplicationModal);
    // WA_DeleteOnClose deletes through deleteLater(), so the dialog can still be read in this
    // handler.
    connect(dialog, &QDialog::accepted, this, [this, dialog] { startInstall(dialog->typedDir()); });
    dialog->show();
}

void SetupWindow::startInstall(const QString& typedDir)
{
    m_installDir = FinishInstallDir(typedDir.toStdString(), QDir::homePath().toStdString());
    // The directories are made before the timer starts, ahead of the first InstallFile.
    CreateInstallTree(m_installDir);
    std::vector<std::string> sources;
    // The paths keep the order of m_list.files, so an index from the CopySequence picks the same
    // entry there.
    for (const CopyEntry& entry : m_list.files)
        sources.push_back(entry.sourcePath);
    m_copies.emplace(std::move(sources));
    m_copyTimer.start(m_copyPeriodMs, this);
}

void SetupWindow::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_copyTimer.timerId())
        copyStep();
    else
        QWidget::timerEvent(event);
}

void SetupWindow::copyStep()
{
    if (!m_copies)
        return;
    const CopyTick tick = m_copies->Tick();
    // The first tick has no index: it only announces the first file.
    if (tick.copyIndex)
        InstallFile(m_list.files[*tick.copyIndex], m_installDir);
    setStatusText(tick.statusText);
    if (tick.done) {
        // Stopped before posting, so that no further tick can post the command again and open a
        // second box.
        m_copyTimer.stop();
        postCommand(kDoneCommand);
    }
}

void SetupWindow::setStatusText(const std::string& text)
{
    m_statusText = QString::fromStdString(text);
    // Only schedules a repaint; paintEvent reads m_statusText later, so the text has to be set
    // first.
    update();
    emit statusTextChanged(m_statusText);
}

void SetupWindow::showDoneBox()
{
    auto* box = new DoneBox(this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::ApplicationModal);
    // finished() comes for every result, so Escape ends the program's run just as OK does.
    connect(box, &QDialog::finished, this, [this] { emit quitRequested(0); });
    box->show();
}

void SetupWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(Qt::black);
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, m_statusText);
}

}  // namespace ulv::setup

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
    : QWidget(parent), list_(std::move(list)), installDir_(list_.defaultInstallDir)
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
    auto* dialog = new SetupDirDialog(QString::fromStdString(installDir_), this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::ApplicationModal);
    connect(dialog, &QDialog::accepted, this, [this, dialog] { startInstall(dialog->typedDir()); });
    dialog->show();
}

void SetupWindow::startInstall(const QString& typedDir)
{
    installDir_ = FinishInstallDir(typedDir.toStdString(), QDir::homePath().toStdString());
    CreateInstallTree(installDir_);
    std::vector<std::string> sources;
    for (const CopyEntry& entry : list_.files)
        sources.push_back(entry.sourcePath);
    copies_.emplace(std::move(sources));
    copyTimer_.start(copyPeriodMs_, this);
}

void SetupWindow::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == copyTimer_.timerId())
        copyStep();
    else
        QWidget::timerEvent(event);
}

void SetupWindow::copyStep()
{
    if (!copies_)
        return;
    const CopyTick tick = copies_->Tick();
    if (tick.copyIndex)
        InstallFile(list_.files[*tick.copyIndex], installDir_);
    setStatusText(tick.statusText);
    if (tick.done) {
        copyTimer_.stop();
        postCommand(kDoneCommand);
    }
}

void SetupWindow::setStatusText(const std::string& text)
{
    statusText_ = QString::fromStdString(text);
    update();
    emit statusTextChanged(statusText_);
}

void SetupWindow::showDoneBox()
{
    auto* box = new DoneBox(this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::ApplicationModal);
    connect(box, &QDialog::finished, this, [this] { emit quitRequested(0); });
    box->show();
}

void SetupWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(Qt::black);
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, statusText_);
}

}  // namespace ulv::setup

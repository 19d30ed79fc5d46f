#include "framework/FwDocument.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QWidget>

#include "framework/FwApplication.h"
#include "framework/FwChildFrame.h"
#include "framework/FwDocTemplate.h"
#include "framework/FwView.h"

FwDocument::~FwDocument()
{
    for (FwView* view : m_views)
        view->m_document = nullptr;
}

void FwDocument::SetTitle(const QString& title)
{
    m_title = title;
    if (FwApplication* app = FwApp())
        app->DocumentTitleChanged(this);
}

void FwDocument::SetPathName(const QString& path)
{
    m_path = path;
    SetTitle(QFileInfo(path).fileName());
}

namespace {

// Opens `path` for reading only when it is a regular file: a device may never
// end and a pipe may never answer, and merely opening either may do
// something. What was opened is checked again, in case the name changed in
// between, and the open never waits for a pipe's writer.
bool OpenRegularFile(QFile& file, const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat info {};
    if (::stat(name.constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    if (regular && ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) == 0 &&
        file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        return true;
    ::close(fd);
    return false;
}

} // namespace

bool FwDocument::OnOpenDocument(const QString& path)
{
    QFile file;
    if (!OpenRegularFile(file, path))
        return false;
    return SerializeLoad(file);
}

void FwDocument::OnCloseDocument()
{
    // Frames own their views; destroying a frame detaches its view from us.
    std::vector<FwChildFrame*> frames;
    for (FwView* view : m_views)
        if (FwChildFrame* frame = view->ParentFrame())
            frames.push_back(frame);
    for (FwChildFrame* frame : frames)
        frame->DestroyNow();
    if (m_template)
        m_template->RemoveDocument(this);
    if (FwApplication* app = FwApp())
        app->DocumentClosed(this);
    delete this;
}

void FwDocument::UpdateAllViews()
{
    for (FwView* view : m_views)
        view->update();
}

#include "document/CPagoraDoc.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QIODevice>

#include "document/core/HtmlParser.h"
#include "document/core/save/FormControlState.h"
#include "document/core/save/OpenRules.h"
#include "framework/MessageBox.h"
#include "resources/CommandIds.h"

namespace {

// The plain-text save of a page without a view: no control exists.
class NoControls final : public FormControlState {
public:
    std::string ControlText(int) const override { return {}; }
    bool IsChecked(int) const override { return false; }
    int SelectedIndex(int) const override { return -1; }
};

// A proposal without a directory starts the dialog in the cache directory.
std::optional<QString> AskSaveName(const QString& proposal, const QString& cacheDir)
{
    const QString start = proposal.isEmpty() ? cacheDir : QDir(cacheDir).absoluteFilePath(proposal);
    QFileDialog dialog(QApplication::activeWindow(), QString(), start, "HTML Document (*.htm)");
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix("htm");
    dialog.selectFile(proposal);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().first();
}

} // namespace

CPagoraDoc::CPagoraDoc(const DocumentContext& context) : m_context(context)
{
    OnCommand(Cmd::SaveAsHtml, [this] { SaveAsHtml(); });
    OnCommand(FwCmd::FileSaveAs, [this] { SaveAsAscii(); });
}

CPagoraDoc::~CPagoraDoc()
{
    if (m_context.currentDocument == this)
        m_context.currentDocument = nullptr;
}

bool CPagoraDoc::OnOpenDocument(const QString& path)
{
    SessionState& session = m_context.session;
    PageHistory& history = m_context.history;
    const std::string p = path.toStdString();
    const std::string addressBefore = session.currentAddress;
    m_page.ClearPage();
    m_page.SetTitle("");
    std::optional<PageNames> historyEntry;
    if (const auto slot = history.FindEntryByPath(p))
        historyEntry = PageNames{history.entry(*slot).title, history.entry(*slot).address};
    const PageNames names = NamesBeforeParse(p, historyEntry, {m_page.m_title, session.currentAddress});
    m_page.SetTitle(names.title);
    session.currentAddress = names.currentAddress;
    m_context.frame.SetStatusText(ReadingFileStatus(p));

    if (!FwDocument::OnOpenDocument(path)) {
        // The page on display stays, so its address does too.
        session.currentAddress = addressBefore;
        return false;
    }

    m_page.SetTitle(TitleAfterParse(m_page.m_title, session.currentAddress));
    if (ShouldRecordPage(session.reloading))
        history.RecordPage(p, m_page.m_title, session.currentAddress);
    return true;
}

bool CPagoraDoc::SerializeLoad(QIODevice& in)
{
    m_source = in.readAll();
    m_page.ClearPage();
    // A failed or partial parse still shows what was built.
    ParsePage(m_page, m_source.constData(), static_cast<std::size_t>(m_source.size()));
    LoadImagesOnDisk();
    AfterParse();
    return true;
}

void CPagoraDoc::LoadImagesOnDisk()
{
    const PageDocumentServices& services = m_context.services;
    const std::vector<DiskImage> images =
        FindImagesOnDisk(m_page, m_context.session.currentAddress, services.addresses);
    if (!services.loadImage)
        return;
    for (const DiskImage& image : images)
        services.loadImage(image);
}

void CPagoraDoc::AfterParse()
{
    if (!m_view)
        return;
    m_view->SendViewCommand(Cmd::CreateFormControls);
    if (m_context.settings.loadInlineImages) {
        m_view->RelayoutAndRepaintNow();
        m_view->PostViewCommand(Cmd::FetchInlineImages);
    }
}

void CPagoraDoc::CheckCacheDirectory() const
{
    // Cached pages and images are looked up there: a save tells the user when it is gone.
    if (!QDir(QString::fromStdString(m_context.session.CacheDir())).exists())
        FwMessageBox(kNoCacheDirectoryMessage);
}

bool CPagoraDoc::SaveAsHtml()
{
    m_saveMode = SaveMode::Html;
    const bool saved = DoSave(QString(), true);
    if (!saved)
        FwMessageBox(kSaveHtmlFailedMessage);
    CheckCacheDirectory();
    return saved;
}

bool CPagoraDoc::SaveAsAscii()
{
    m_saveMode = SaveMode::Ascii;
    const bool saved = DoSave(QString(), false);
    if (!saved)
        FwMessageBox(kSaveAsciiFailedMessage);
    CheckCacheDirectory();
    return saved;
}

bool CPagoraDoc::DoSave(const QString& path, bool replaceFlag)
{
    QString chosen = path;
    if (chosen.isEmpty()) {
        const QString proposal = QString::fromStdString(ProposeSaveName(PathName().toStdString(), replaceFlag));
        const auto& choose = m_context.services.chooseSaveName;
        const std::optional<QString> answer =
            choose ? choose(proposal) : AskSaveName(proposal, QString::fromStdString(m_context.session.CacheDir()));
        if (!answer || answer->isEmpty())
            return false;
        chosen = *answer;
    }
    if (IsDocumentOwnFile(chosen.toStdString(), PathName().toStdString()))
        return false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The write goes to a file beside the target, so a failure leaves nothing half-written.
    const bool stored = Store(chosen.toStdString());
    QApplication::restoreOverrideCursor();
    return stored;
}

bool CPagoraDoc::Store(const std::string& target)
{
    const SessionState& session = m_context.session;
    if (m_saveMode == SaveMode::Html)
        return SaveHtmlCopy(PathName().toStdString(), target,
                            HtmlSaveContext{session.currentAddress, session.homeDir, m_context.services.addresses});
    static const NoControls noControls;
    const FormControlState& controls = m_view ? m_view->FormControls() : noControls;
    return SavePageText(m_page, session.currentAddress, controls, target);
}

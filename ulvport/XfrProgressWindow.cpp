/*
 * Builds a tool window for one transfer and fills it from the figures it is handed. Both styles
 * have the name label and the bar; the value labels and the button exist only in the comprehensive
 * style, so the update methods test the style before touching them. Those labels are not kept as
 * members: the object names set in the constructor are how ShowProgress, ShowResult and FieldText
 * find them again.
 */
#include "ulvport/XfrProgressWindow.h"

#include <QFormLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Rounds to the nearest second and takes a negative time as unknown. Minutes are not folded into
// hours: 89.6 gives "1:30" and 3700 gives "61:40".
QString TimeText(double seconds)
{
    if (seconds < 0)
        return "--:--";
    int whole = static_cast<int>(seconds + 0.5);
    return QString("%1:%2").arg(whole / 60).arg(whole % 60, 2, 10, QChar('0'));
}

} // namespace

XfrProgressWindow::XfrProgressWindow(Style style, const QString& title, std::function<void()> onCancel,
                                     QWidget* parent)
    : QWidget(parent, Qt::Tool), m_style(style), m_onCancel(std::move(onCancel))
{
    setWindowTitle(title);
    setAttribute(Qt::WA_DeleteOnClose, false);
    auto* layout = new QVBoxLayout(this);
    m_name = new QLabel(this);
    m_name->setObjectName("name");
    layout->addWidget(m_name);
    m_bar = new QProgressBar(this);
    // The bar counts thousandths of the file, so a 64-bit file size need not fit its int range.
    m_bar->setRange(0, 1000);
    layout->addWidget(m_bar);
    if (style == Style::Comprehensive) {
        auto* form = new QFormLayout;
        layout->addLayout(form);
        const std::pair<const char*, const char*> fields[] = {
            {"size", "File size:"},  {"bytes", "Bytes transferred:"}, {"cps", "Characters/sec:"},
            {"left", "Time left:"},  {"errors", "Errors:"},          {"lastError", "Last error:"},
        };
        for (const auto& [field, caption] : fields) {
            auto* value = new QLabel(this);
            value->setObjectName(field);
            form->addRow(caption, value);
        }
        m_button = new QPushButton("Cancel", this);
        m_button->setObjectName("cancel");
        layout->addWidget(m_button, 0, Qt::AlignHCenter);
        // The button changes meaning with m_ended: before ShowResult it only passes the cancel on
        // and the window stays open, afterwards it closes the window.
        connect(m_button, &QPushButton::clicked, this, [this] {
            if (m_ended)
                close();
            else if (m_onCancel)
                m_onCancel();
        });
    }
}

QString XfrProgressWindow::FieldText(const QString& field) const
{
    if (field == "name")
        return m_name->text();
    if (auto* label = findChild<QLabel*>(field))
        return label->text();
    return {};
}

void XfrProgressWindow::ShowProgress(const ulvport::TransferProgress& progress, double elapsedSeconds)
{
    m_name->setText(QString::fromStdString(progress.fileName));
    bool sized = progress.fileSize > 0;
    // Multiplying before dividing keeps the fraction: 300 of 1200 bytes gives 250. Without a
    // positive size the bar stays at 0.
    m_bar->setValue(sized ? static_cast<int>(std::min<int64_t>(1000, progress.bytesDone * 1000 / progress.fileSize)) : 0);
    if (m_style != Style::Comprehensive)
        return;
    // In the first 0.2 seconds the rate counts as 0, which avoids a division by zero and leaves
    // the time left unknown.
    double cps = elapsedSeconds > 0.2 ? progress.sessionBytes / elapsedSeconds : 0;
    double left = sized && cps > 0 ? (progress.fileSize - progress.bytesDone) / cps : -1;
    findChild<QLabel*>("size")->setText(sized || progress.fileSize == 0 ? QString::number(progress.fileSize) : "unknown");
    findChild<QLabel*>("bytes")->setText(QString::number(progress.bytesDone));
    findChild<QLabel*>("cps")->setText(QString::number(static_cast<qint64>(cps)));
    findChild<QLabel*>("left")->setText(TimeText(left));
    findChild<QLabel*>("errors")->setText(QString::number(progress.errors));
    findChild<QLabel*>("lastError")->setText(QString::fromStdString(progress.lastError));
}

void XfrProgressWindow::ShowResult(int status, const ulvport::TransferProgress& progress)
{
    m_ended = true;
    if (m_style == Style::Comprehensive) {
        findChild<QLabel*>("lastError")->setText(ulvport::TransferStatusText(status));
        findChild<QLabel*>("errors")->setText(QString::number(progress.errors));
        m_button->setText("Close");
    }
    // A failed transfer leaves the bar where it stopped.
    if (status == ulvport::kTransferSuccess)
        m_bar->setValue(1000);
}

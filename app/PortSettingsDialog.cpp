#include "app/PortSettingsDialog.h"

#include "app/DialogButtons.h"

#include <QComboBox>
#include <QFormLayout>
#include <QVBoxLayout>

#include "framework/MessageBox.h"
#include "ulvport/CCommXfrTrm.h"

namespace {

QComboBox* NewList(QWidget* parent, int controlId, const QStringList& items)
{
    auto* list = new QComboBox(parent);
    list->setProperty("controlId", controlId);
    list->addItems(items);
    return list;
}

void SelectText(QComboBox* list, const QString& text)
{
    const int index = list->findText(text, Qt::MatchFixedString);
    if (index >= 0)
        list->setCurrentIndex(index);
}

} // namespace

PortSettingsDialog::PortSettingsDialog(const CommContext& context, QWidget* parent)
    : FwDialog(parent),
      m_context(context),
      m_port(NewList(this, 101, {"COM1", "COM2", "COM3", "COM4"})),
      m_speed(NewList(this, 102, {"300", "600", "1200", "2400", "9600", "19200", "38400", "56000", "128000"})),
      m_handshaking(NewList(this, 103, {"None", "XOn/XOff", "Hardware", "Both"})),
      m_framing(NewList(this, 104, {"n,8,1", "e,7,1", "o,7,1", "m,7,1", "s,7,1"}))
{
    setWindowTitle("Port Settings");
    auto* fields = new QFormLayout;
    fields->addRow("&Port:", m_port);
    fields->addRow("&Speed:", m_speed);
    fields->addRow("&Handshaking:", m_handshaking);
    fields->addRow("Se&ttings:", m_framing);
    QDialogButtonBox* buttons = OkCancelButtons(this);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(buttons);

    CommObject& comm = m_context.comm;
    m_port->setCurrentIndex(qBound(0, m_context.settings.portNumber - 1, 3));
    const QString line = QString::fromStdString(comm.GetLineSettings());
    const int comma = line.indexOf(',');
    SelectText(m_speed, comma < 0 ? line : line.left(comma));
    if (comma >= 0)
        SelectText(m_framing, line.mid(comma + 1));
    m_handshaking->setCurrentIndex(qBound(0, comm.GetHandshaking(), 3));
}

QComboBox* PortSettingsDialog::List(int controlId) const
{
    switch (controlId) {
    case 101: return m_port;
    case 102: return m_speed;
    case 103: return m_handshaking;
    case 104: return m_framing;
    default: return nullptr;
    }
}

void PortSettingsDialog::accept()
{
    CommObject& comm = m_context.comm;
    AppSettings& settings = m_context.settings;
    const int oldPort = comm.GetPortNumber();
    comm.SetPortOpen(0);
    comm.SetPortNumber(m_port->currentIndex() + 1);
    if (!comm.SetPortOpen(1)) {
        // The old port stays the comm object's too, open again as it was.
        comm.SetPortNumber(oldPort);
        comm.SetPortOpen(1);
        FwMessageBox("Can't open modem port,\n please check the modem port number!", MbButtons::Ok,
                     MbIcon::None, this);
        return;
    }
    settings.portNumber = m_port->currentIndex() + 1;
    settings.portSpeed = m_speed->currentText().toStdString();
    settings.portFraming = m_framing->currentText().toStdString();
    comm.SetLineSettings(settings.portSpeed + "," + settings.portFraming);
    settings.handshaking = m_handshaking->currentIndex();
    comm.SetHandshaking(settings.handshaking);
    FwDialog::accept();
}

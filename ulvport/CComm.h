#pragma once
// The comm object: one line (serial device, TCP stream or program on a
// pseudo-terminal, chosen through the ports file) and the routing of what it
// receives. It is a window so the terminal can live inside it; CCommXfr adds
// file transfers and CCommXfrTrm the terminal.

#include <QWidget>
#include <memory>
#include <string>

#include "ulvport/core/line/ByteLine.h"
#include "ulvport/core/line/CarrierDropWatch.h"
#include "ulvport/core/line/LineSettings.h"

class QSocketNotifier;
class QTimer;

class CComm : public QWidget {
    Q_OBJECT

public:
    // Terminal input modes of SetTerminalInput.
    static constexpr int kInputToProgram = 0;  // kept for ReceiveBytes
    static constexpr int kInputNormal = 3;     // shown by the terminal

    explicit CComm(QWidget* parent = nullptr);
    ~CComm() override;

    // The file that maps port numbers to lines; without one, port N is the
    // serial device /dev/ttyS<N-1>.
    void SetPortsFile(const std::string& path) { m_portsFile = path; }
    std::string PortsFile() const;

    void SetPortNumber(int port);  // 1 = COM1
    int GetPortNumber() const { return m_portNumber; }
    // 1 opens the line (nonzero on success, 0 when the device is missing, the
    // connection refused or the program cannot start); 0 drops it.
    int SetPortOpen(int open);
    int IsPortOpen() const { return m_line != nullptr; }
    int IsCarrierDetected();

    // "9600,n,8,1"; a speed of "default" keeps the current one. 0 for bad text.
    int SetLineSettings(const std::string& text);
    std::string GetLineSettings() const;
    void SetHandshaking(int index);  // 0 none, 1 XON/XOFF, 2 hardware, 3 both
    int GetHandshaking() const { return static_cast<int>(m_handshake); }
    int SetBreak(int on);

    // Empties what waits to be sent and what was received but not yet taken.
    void FlushQueues();
    // Queued and sent in order; returns the count taken (0 when the port is closed).
    int SendBytes(const void* data, size_t count);
    int SendBytes(const std::string& text) { return SendBytes(text.data(), text.size()); }
    // Bytes kept for the program (terminal input 0); 0 when none are waiting.
    int ReceiveBytes(void* buffer, size_t max);

    void SetTerminalInput(int mode);
    int GetTerminalInput() const { return m_terminalInput; }

    // The last bytes the line brought, whoever took them, and whether it has
    // brought any since it was opened: where the host stands (a login prompt,
    // a shell) is read from them.
    const std::string& RecentInput() const { return m_recent; }
    bool HeardSinceOpen() const { return m_heardSinceOpen; }
    // The far end went away (program ended, connection closed); the port
    // stays open until it is closed.
    bool LineGone() const { return m_lineGone; }
    // Whether the open line tells the far side the terminal's size, and the
    // telling; false when there is no such line.
    bool LineTellsWindowSize() const { return m_line && m_line->TellsWindowSize(); }
    bool SetLineWindowSize(int rows, int cols) { return m_line && m_line->SetWindowSize(rows, cols); }

protected:
    // Received bytes in normal mode. Kept for ReceiveBytes unless a terminal takes them.
    virtual void DeliverToTerminal(const uint8_t* data, size_t count);
    // A transfer started or ended.
    virtual void OnTransferStateChanged() {}

    // For the transfer layer: while it owns the input, received bytes go to
    // DeliverToTransfer, which returns how many it used (the rest, after the
    // end of a transfer, is routed as usual).
    virtual bool TransferOwnsInput() const { return false; }
    virtual size_t DeliverToTransfer(const uint8_t* data, size_t count) { return 0; }
    // After a transfer: how many leading bytes are still the ended session's
    // (the end of a sender's goodbye), dropped before anyone else reads them.
    virtual size_t DropTransferTail(const uint8_t* data, size_t count) { return 0; }
    // The output queue drained below its low-water mark.
    virtual void OnOutputRoom() {}
    // A line was opened.
    virtual void OnLineOpened() {}
    // The line went away under us (program ended, connection closed), or we closed it.
    virtual void OnLineGone() {}
    // The far end went away (program ended, connection closed, carrier dropped):
    // not called when we close the line ourselves.
    virtual void OnFarEndGone() {}

    size_t PendingOutput() const { return m_output.size(); }
    // What we wrote that has not left this machine: our queue and the device's.
    size_t UnsentOutput() const;
    const ulvport::LineSettings& CurrentLineSettings() const { return m_settings; }
    // Takes the bytes kept for ReceiveBytes (a transfer starting takes them first).
    std::string TakeReceivedQueue();
    // True when the last byte ReceiveBytes handed out was a ZDLE (24) and
    // nothing was received since: the caller has read into a ZMODEM header.
    bool ProgramReadZdleLast() const { return m_programReadZdle; }
    void RouteReceived(const uint8_t* data, size_t count);

    static constexpr size_t kOutputLowWater = 32 * 1024;

private:
    void OnReadable();
    void OnWritable();
    void FlushOutput();
    void CloseLine();
    void ReadFromLine();
    void KeepForProgram(const uint8_t* data, size_t count);
    void DeliverKeptToTerminal();
    void NoteRecent(const uint8_t* data, size_t count);
    // Once a second while a line is open: a carrier that drops is the far end going.
    void WatchCarrier();

    std::string m_portsFile;
    int m_portNumber = 1;
    ulvport::LineSettings m_settings;
    ulvport::Handshake m_handshake = ulvport::Handshake::None;
    std::unique_ptr<ulvport::ByteLine> m_line;
    QSocketNotifier* m_readNotifier = nullptr;
    QSocketNotifier* m_writeNotifier = nullptr;
    QTimer* m_carrierTimer = nullptr;
    ulvport::CarrierDropWatch m_carrierWatch;
    bool m_lineGone = false;
    int m_terminalInput = kInputNormal;
    std::string m_received;   // kept for ReceiveBytes
    std::string m_output;     // waiting to be written
    bool m_programReadZdle = false;
    std::string m_recent;
    bool m_heardSinceOpen = false;
};

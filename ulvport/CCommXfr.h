#pragma once
// File transfers on the comm object: the protocol choice, the transfer window,
// starting a receive or a send, waiting with the event loop running, the end
// status and cancelling. The protocol engines are state machines without I/O;
// this class feeds them from the line and a 50 ms timer.

#include <QBasicTimer>
#include <QElapsedTimer>
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ulvport/CComm.h"
#include "ulvport/core/transfer/EngineFactory.h"
#include "ulvport/core/transfer/FileStore.h"
#include "ulvport/core/transfer/ReceivePolicy.h"
#include "ulvport/core/transfer/TransferEngine.h"
#include "ulvport/core/transfer/ZmodemGoodbyeTail.h"

class XfrProgressWindow;

class CCommXfr : public CComm {
    Q_OBJECT

public:
    // The engine for each is chosen in ulvport/core/transfer/EngineFactory.cpp.
    enum Protocol {
        kXmodemChecksum = ulvport::kProtocolXmodemChecksum,
        kXmodemCrc = ulvport::kProtocolXmodemCrc,
        kXmodem1K = ulvport::kProtocolXmodem1K,
        kYmodem = ulvport::kProtocolYmodem,
        kYmodemG = ulvport::kProtocolYmodemG,
        kZmodem = ulvport::kProtocolZmodem,
        kKermit = ulvport::kProtocolKermit,
        kCompuServeBPlus = ulvport::kProtocolCompuServeBPlus,
    };
    enum WindowStyle { kWindowNone = 0, kWindowComprehensive = 1, kWindowSimple = 3 };

    explicit CCommXfr(QWidget* parent = nullptr);
    ~CCommXfr() override;

    void SetProtocol(int protocol);
    int GetProtocol() const { return m_protocol; }
    void SetTransferWindow(int style);
    int GetTransferWindow() const { return m_windowStyle; }

    // Receives under `name`, or the sender's name reduced to a bare file name
    // when empty, into the policy's directory (empty: the current one), taking
    // only the names the policy accepts. When the program has just read the
    // ZDLE of the sender's first header with ReceiveBytes, the receive picks up
    // from there. Nonzero when the transfer started.
    int StartReceive(const std::string& name, const ulvport::ReceivePolicy& policy);
    // A ZMODEM receive (whatever protocol is chosen) for a sender whose first
    // header the terminal has just read: `headerAfterZdle` is what followed
    // its ZDLE. The receiver takes the header from there and answers it at
    // once. Nonzero when the transfer started.
    int StartZmodemReceiveAfterHeader(const std::string& headerAfterZdle, const ulvport::ReceivePolicy& policy);
    // Into the current directory, any name.
    int StartReceive(const std::string& name) { return StartReceive(name, ulvport::ReceivePolicy{}); }
    // With CompuServe B+ the host names the file: it is taken by its bare
    // name from the directory `path` names (empty: the current directory).
    int StartSend(const std::string& path);
    // CompuServe B+: the host names the file to send, found by its bare name
    // in `directory` and nowhere else.
    int StartHostNamedSend(const std::string& directory);
    // Runs the event loop until the transfer ends; returns the status. The
    // stop query is asked meanwhile: true cancels the transfer as the
    // program's cancel (the browser's Stop Transfer).
    int WaitTransfer();
    using StopQuery = std::function<bool()>;
    void SetStopQuery(StopQuery query) { m_stopQuery = std::move(query); }
    // 0 success; 1 while running; 5 or 6 cancelled; negative: failed (see TransferStatus).
    int GetTransferStatus() const { return m_status; }
    bool IsTransferRunning() const { return m_engine != nullptr; }
    // The transfer menu items: "status 0 or below" would keep them off for
    // good after a cancel (5 or 6), so they follow whether a transfer runs.
    bool TransferCommandsEnabled() const { return !IsTransferRunning(); }
    // The program's cancel (status 6); the window's Cancel gives 5.
    void CancelTransfer(int status = ulvport::kTransferCancelledByProgram);
    // Where the running transfer stands, or where the last one ended; none
    // before the first.
    std::optional<ulvport::TransferProgress> CurrentProgress() const;
    // The window on display, if any (tests look at it).
    XfrProgressWindow* TransferWindow() const;
    // Names the last receive stored its files under.
    const std::vector<std::string>& ReceivedNames() const { return m_receivedNames; }

protected:
    bool TransferOwnsInput() const override { return m_engine != nullptr; }
    size_t DeliverToTransfer(const uint8_t* data, size_t count) override;
    size_t DropTransferTail(const uint8_t* data, size_t count) override;
    void OnOutputRoom() override;
    void OnLineGone() override;
    void timerEvent(QTimerEvent* event) override;

private:
    // `firstBytes` reach the receiver before anything queued for the program.
    int BeginReceive(int protocol, const std::string& name, const ulvport::ReceivePolicy& policy, bool zdleSeen,
                     const std::string& firstBytes);
    int Begin(std::unique_ptr<ulvport::TransferEngine> engine, const QString& title);
    // A download when a name (empty: the host's) is given, else an upload.
    int BeginSend(const ulvport::SendRequest& request, std::unique_ptr<ulvport::FileStore> store);
    bool CanStart();
    void PumpOutput();
    void CheckFinished();
    // Wakes the engine at a moment it names that comes before the next
    // regular tick.
    void ArmDueTick();
    void UpdateWindow();
    uint64_t Now() const { return static_cast<uint64_t>(m_clock.elapsed()); }
    // The engines' waits for an answer count from when our bytes can have
    // crossed the line at its rate, which the line settings give.
    uint32_t LineBytesPerSecond() const;
    // Seven data bits (the 8th bit does not cross) and XON/XOFF flow control,
    // which Kermit prefixes around.
    void SetLineShape(bool& sevenBit, bool& flowControl) const;

    int m_protocol = kZmodem;
    int m_windowStyle = kWindowNone;
    int m_status = ulvport::kTransferSuccess;
    StopQuery m_stopQuery;
    std::unique_ptr<ulvport::FileStore> m_store;
    std::unique_ptr<ulvport::TransferEngine> m_engine;
    // Parented to our top-level window, which may delete it first (at exit);
    // the guarded pointer then reads null instead of dangling.
    QPointer<XfrProgressWindow> m_window;
    std::vector<std::string> m_receivedNames;
    std::optional<ulvport::TransferProgress> m_endProgress;
    QElapsedTimer m_clock;
    uint64_t m_startedAt = 0;
    QBasicTimer m_tick;
    QBasicTimer m_dueTick;
    ulvport::zmodem::ZmodemGoodbyeTail m_goodbyeTail;
};

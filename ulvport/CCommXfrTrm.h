#pragma once
// The comm object with its terminal: received bytes in normal input mode go
// to the emulator and are shown in the comm window; typed keys and the
// emulator's answers go out on the line. Adds the terminal operations (text,
// clearing, emulation, colours, capture mode, selection), the emulator
// options, the yield and notification callbacks and the modem list.

#include <QFont>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <string>

#include "ulvport/CCommXfr.h"
#include "ulvport/core/capture/SessionCapture.h"
#include "ulvport/core/line/ModemResultWatch.h"

class QComboBox;
class QListWidget;

namespace ulvport {
class TermAutoZmodem;
class TermScreenWidget;
}

class CCommXfrTrm : public CCommXfr {
    Q_OBJECT

public:
    static constexpr int kEmulationTty = 1;
    static constexpr int kEmulationAnsi = 2;
    static constexpr int kEmulationVt52 = 3;
    static constexpr int kEmulationVt100 = 4;

    static constexpr int kColorColor = 0;
    static constexpr int kColorBlackWhite = 1;
    static constexpr int kColorGray = 2;

    static constexpr int kCaptureStandard = 0;
    static constexpr int kCaptureBinary = 1;
    static constexpr int kCaptureVisible = 2;

    // Emulator options: 1 scrollback in tens of lines, 2 Backspace key
    // (1 BS, 2 DEL), 3 cursor (1 hidden, 2 underline, 3 block).
    static constexpr int kOptionScrollback = 1;
    static constexpr int kOptionBackspace = 2;
    static constexpr int kOptionCursor = 3;
    static constexpr int kMaxScrollbackTens = 1000;

    // Notification codes. The transfer codes follow the transfer's start and end.
    enum Notification {
        kNotifyReceived = 1,          // bytes received were shown
        kNotifySent = 2,              // typed keys or answers went out
        kNotifyBell = 3,
        kNotifyEmulationChanged = 4,  // the host switched VT52 to ANSI mode
        kNotifySelectionChanged = 5,
        kNotifyCleared = 6,
        kNotifyLineGone = 7,
        kNotifyFarEndGone = 8,        // the other end went away: program ended, connection closed
        kNotifyNoCarrier = 9,         // the modem said NO CARRIER
        kNotifyTransferStarted = 1001,
        kNotifyTransferEnded = 1002,
    };
    using NotifyCallback = std::function<void(int code)>;
    using YieldCallback = std::function<void()>;

    explicit CCommXfrTrm(QWidget* parent = nullptr);
    ~CCommXfrTrm() override;

    // Shown on the terminal, never sent.
    void DisplayText(const std::string& text);
    void ClearTerminal();

    void SetEmulation(int emulation);  // 1 TTY, 2 ANSI, 3 VT52, 4 VT100; others ignored
    int GetEmulation() const;
    void SetColorMode(int mode);       // 0 colour, 1 black and white, 2 gray shades
    int GetColorMode() const;
    void SetCaptureMode(int mode);     // 0 standard, 1 binary, 2 visible
    int GetCaptureMode() const { return m_captureMode; }
    // What the library tells about binary capture before it is chosen.
    std::string GetCaptureInfo() const { return m_captureInfo; }

    // The session log: from now on what the terminal receives goes to the
    // file too, as raw bytes or as text lines. False when the file cannot be
    // written. Stopping writes out everything; false when any write failed.
    // The log also stops when the comm object goes.
    bool StartCapture(const std::string& path, bool raw);
    bool StopCapture();
    bool IsCapturing() const { return m_capture.Running(); }
    const std::string& CapturePath() const { return m_capture.Path(); }

    // The selection with CR LF after every line: its length, and up to size
    // bytes of it copied into buffer; 0 when nothing is selected.
    int32_t GetSelectionLength() const;
    int32_t GetSelectedText(char* buffer, int32_t size) const;

    void SetEmulatorOption(int option, int value);
    int GetEmulatorOption(int option) const;

    void SetTerminalFont(const QFont& font);
    QFont GetTerminalFont() const;
    // Gives the comm window the keyboard, as a click into it would.
    void TakeKeyboard();

    void SetNotifyCallback(NotifyCallback callback) { m_notify = std::move(callback); }
    void SetYieldCallback(YieldCallback callback) { m_yield = std::move(callback); }
    void SetOwnerWindow(QWidget* owner) { m_owner = owner; }
    QWidget* OwnerWindow() const { return m_owner; }
    // While waiting: the yield callback, or the event loop when none is set.
    void Yield();

    // Fills the list with one item per modem type, its identifier as the item's data.
    void FillModemList(QListWidget* list) const;
    void FillModemList(QComboBox* list) const;
    void SetModemType(int id);
    int GetModemType() const { return m_modemType; }
    // Tells the modem to answer incoming calls.
    void AutoAnswer();

    // Auto-ZMODEM: a sender's ZRQINIT arriving on the terminal asks the
    // handler to start a receive (with StartZmodemReceiveAfterHeader); on by
    // default, it needs a handler to do anything.
    using AutoZmodemHandler = std::function<bool(const std::string& headerAfterZdle)>;
    void SetAutoZmodemHandler(AutoZmodemHandler handler);
    void SetAutoZmodemReceive(bool on);
    bool GetAutoZmodemReceive() const;

    ulvport::TermScreenWidget& Screen() { return *m_screen; }
    const ulvport::TermScreenWidget& Screen() const { return *m_screen; }

protected:
    void DeliverToTerminal(const uint8_t* data, size_t count) override;
    void OnTransferStateChanged() override;
    void OnLineOpened() override;
    void OnLineGone() override;
    void OnFarEndGone() override;

private:
    void Notify(int code);
    void ShowReceived(const uint8_t* data, size_t count);

    ulvport::TermScreenWidget* m_screen;
    ulvport::TermAutoZmodem* m_autoZmodem;
    NotifyCallback m_notify;
    YieldCallback m_yield;
    QWidget* m_owner = nullptr;
    int m_captureMode = kCaptureStandard;
    std::string m_captureInfo;
    ulvport::SessionCapture m_capture;
    // Once the line is quiet for a moment the log is on disk up to there.
    QTimer m_captureFlush;
    int m_modemType = 0;
    int m_scrollbackTens;
    bool m_transferRunning = false;
    ulvport::ModemResultWatch m_carrierWatch;
};

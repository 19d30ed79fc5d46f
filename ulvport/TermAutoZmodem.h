#pragma once
// Auto-ZMODEM on the terminal: watches what the terminal receives for a
// sender's ZRQINIT and, when one has arrived whole, asks the start handler to
// begin a receive. Everything else goes to the screen as it came; bytes held
// back while a header might be arriving are shown once it is not one, or when
// the line stays quiet for a while after them.

#include <QObject>
#include <QTimer>
#include <functional>
#include <string>

#include "ulvport/core/transfer/ZmodemStartDetector.h"

namespace ulvport {

class TermAutoZmodem : public QObject {
    Q_OBJECT

public:
    using ShowFunction = std::function<void(const uint8_t* data, size_t count)>;
    // Starts a receive that takes `headerAfterZdle` first; false when none started.
    using StartHandler = std::function<bool(const std::string& headerAfterZdle)>;

    explicit TermAutoZmodem(ShowFunction show, QObject* parent = nullptr);

    // Off shows what was held back at once and watches nothing.
    void SetEnabled(bool on);
    bool Enabled() const { return m_enabled; }
    void SetStartHandler(StartHandler handler) { m_start = std::move(handler); }

    // Shows the bytes that are for the screen. Returns how many were taken:
    // fewer than `count` when a receive started, and the rest is the transfer's.
    size_t Feed(const uint8_t* data, size_t count);

    // How long bytes that may begin a header wait for the rest of it: the
    // header is 20 bytes, and 300 bit/s carries 30 a second.
    static constexpr int kHoldMs = 1500;

private:
    void Show(const std::string& bytes);
    void ShowHeld();

    ShowFunction m_show;
    StartHandler m_start;
    bool m_enabled = true;
    zmodem::ZmodemStartDetector m_detector;
    QTimer m_releaseTimer;
};

} // namespace ulvport

#pragma once
// Window timers by id: the program names its timers by small numbers (the host
// tickle, the dialer, the installer's copy step) and gets them back by number.

#include <QBasicTimer>
#include <QObject>
#include <functional>
#include <map>
#include <memory>

class WindowTimers : public QObject {
public:
    explicit WindowTimers(std::function<void(int id)> onTimer, QObject* parent = nullptr)
        : QObject(parent), m_onTimer(std::move(onTimer)) {}

    // Starts (or restarts with the new period) the timer with this id.
    void SetTimer(int id, int periodMs);
    void KillTimer(int id);
    bool IsRunning(int id) const;
    int Period(int id) const;

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    struct Slot {
        QBasicTimer timer;
        int periodMs = 0;
    };
    std::function<void(int)> m_onTimer;
    std::map<int, std::unique_ptr<Slot>> m_slots;
};

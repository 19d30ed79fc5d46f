#include "framework/WindowTimers.h"

#include <QTimerEvent>

void WindowTimers::SetTimer(int id, int periodMs)
{
    auto& slot = slots_[id];
    if (!slot)
        slot = std::make_unique<Slot>();
    slot->periodMs = periodMs;
    slot->timer.start(periodMs, this);
}

void WindowTimers::KillTimer(int id)
{
    auto it = slots_.find(id);
    if (it != slots_.end())
        it->second->timer.stop();
}

bool WindowTimers::IsRunning(int id) const
{
    auto it = slots_.find(id);
    return it != slots_.end() && it->second->timer.isActive();
}

int WindowTimers::Period(int id) const
{
    auto it = slots_.find(id);
    return it == slots_.end() ? 0 : it->second->periodMs;
}

void WindowTimers::timerEvent(QTimerEvent* event)
{
    for (auto& [id, slot] : slots_) {
        if (slot->timer.timerId() == event->timerId()) {
            onTimer_(id);
            return;
        }
    }
    QObject::timerEvent(event);
}

#include "framework/WindowTimers.h"

#include <QTimerEvent>

void WindowTimers::SetTimer(int id, int periodMs)
{
    auto& slot = m_slots[id];
    if (!slot)
        slot = std::make_unique<Slot>();
    slot->periodMs = periodMs;
    slot->timer.start(periodMs, this);
}

void WindowTimers::KillTimer(int id)
{
    auto it = m_slots.find(id);
    if (it != m_slots.end())
        it->second->timer.stop();
}

bool WindowTimers::IsRunning(int id) const
{
    auto it = m_slots.find(id);
    return it != m_slots.end() && it->second->timer.isActive();
}

int WindowTimers::Period(int id) const
{
    auto it = m_slots.find(id);
    return it == m_slots.end() ? 0 : it->second->periodMs;
}

void WindowTimers::timerEvent(QTimerEvent* event)
{
    for (auto& [id, slot] : m_slots) {
        if (slot->timer.timerId() == event->timerId()) {
            m_onTimer(id);
            return;
        }
    }
    QObject::timerEvent(event);
}

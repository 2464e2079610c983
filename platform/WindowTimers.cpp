/*
 * Maps the program's timer IDs to Qt timers started on the owning window: set kills any timer
 * under the same ID before starting a new one, and idOf reverses the map by linear search.
 */
#include "WindowTimers.h"

#include <QObject>
#include <QTimerEvent>

namespace plat {

void WindowTimers::set(int timerId, int milliseconds)
{
    kill(timerId);
    m_timers.insert(timerId, m_window->startTimer(milliseconds));
}

void WindowTimers::kill(int timerId)
{
    const auto it = m_timers.find(timerId);
    if (it == m_timers.end())
        return;
    m_window->killTimer(*it);
    m_timers.erase(it);
}

void WindowTimers::killAll()
{
    for (const int qtTimer : std::as_const(m_timers))
        m_window->killTimer(qtTimer);
    m_timers.clear();
}

int WindowTimers::idOf(const QTimerEvent* event) const
{
    for (auto it = m_timers.cbegin(); it != m_timers.cend(); ++it) {
        if (*it == event->timerId())
            return it.key();
    }
    return -1;
}

} // namespace plat

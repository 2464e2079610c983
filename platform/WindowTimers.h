#pragma once
// Window timers by the program's own IDs, as the platform's SetTimer and KillTimer keep
// them: setting an ID again restarts it, and a window's timers stop when it is
// destroyed. A window holds one of these and forwards its timerEvent to dispatch.
#include <QHash>

class QObject;
class QTimerEvent;

namespace plat {

class WindowTimers {
public:
    explicit WindowTimers(QObject* window) : m_window(window) {}

    void set(int timerId, int milliseconds);
    void kill(int timerId);
    void killAll();
    bool isRunning(int timerId) const { return m_timers.contains(timerId); }
    // The program's ID of a Qt timer event, or -1 when it is not one of these timers.
    int idOf(const QTimerEvent* event) const;

private:
    QObject* m_window; // the owner of this object
    QHash<int, int> m_timers; // timer ID -> Qt timer
};

} // namespace plat

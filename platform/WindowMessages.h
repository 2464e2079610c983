#pragma once
// Messages between windows and threads, as the platform's message queue carries them:
// - postCommand queues a command for a window and returns at once; the window receives
//   it from the event loop later (a Dialog in OnCommand; any other window reads it in
//   its event() with CommandEvent::from). A window deleted before then gets nothing.
// - callOnUiThread runs a function on the user-interface thread and waits for it: the
//   stand-in for a worker sending a window message. The user-interface thread serves it
//   from its event loop, also while it waits for the worker (CTovBaseThread pumps).
#include <QEvent>
#include <functional>

class QObject;

namespace plat {

class CommandEvent : public QEvent {
public:
    CommandEvent(int id, int notifyCode);

    int id() const { return m_id; }
    int notifyCode() const { return m_notifyCode; }

    static QEvent::Type eventType();
    // The command an event carries, or null for any other event.
    static const CommandEvent* from(const QEvent* event);

private:
    int m_id;
    int m_notifyCode;
};

// Queues the command for target; false without a target.
bool postCommand(QObject* target, int id, int notifyCode = 0);

// Runs fn on the user-interface thread and returns once it has run: at once when called
// there, else through the event loop. False when fn has not run: there is no application
// to run it, or the queued call was thrown away unrun (the application went first). Never call it from a worker while the user-interface thread waits for
// that worker without serving events.
bool callOnUiThread(const std::function<void()>& fn);

} // namespace plat

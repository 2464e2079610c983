#include "WindowMessages.h"

#include <QCoreApplication>
#include <QThread>
#include <atomic>
#include <future>
#include <memory>

namespace plat {

CommandEvent::CommandEvent(int id, int notifyCode)
    : QEvent(eventType())
    , m_id(id)
    , m_notifyCode(notifyCode)
{
}

QEvent::Type CommandEvent::eventType()
{
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

const CommandEvent* CommandEvent::from(const QEvent* event)
{
    return event && event->type() == eventType() ? static_cast<const CommandEvent*>(event) : nullptr;
}

bool postCommand(QObject* target, int id, int notifyCode)
{
    if (!target)
        return false;
    QCoreApplication::postEvent(target, new CommandEvent(id, notifyCode));
    return true;
}

namespace {

// A call carried to the user-interface thread. The event is the promise's only owner
// and is deleted there, run or not (the application thrown it away at shutdown): the
// promise is then broken, and the caller learns that the call did not run.
class UiCallEvent : public QEvent {
public:
    UiCallEvent(const std::function<void()>& fn, std::promise<void> done)
        : QEvent(eventType())
        , m_fn(fn)
        , m_done(std::move(done))
    {
    }

    // The caller's thread has finished writing everything the call reads; the release
    // here and the acquire in run() say so in terms the thread checkers see (the event
    // queue's own lock is the library's).
    void publish() { m_published.store(true, std::memory_order_release); }

    void run()
    {
        if (!m_published.load(std::memory_order_acquire))
            return;
        m_fn();
        m_done.set_value();
    }

    static QEvent::Type eventType()
    {
        static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
        return type;
    }

private:
    const std::function<void()>& m_fn; // the caller's, which waits until the event is done
    std::promise<void> m_done;
    std::atomic<bool> m_published{false};
};

// Runs the calls on the user-interface thread.
class UiCallReceiver : public QObject {
public:
    bool event(QEvent* event) override
    {
        if (event->type() != UiCallEvent::eventType())
            return QObject::event(event);
        static_cast<UiCallEvent*>(event)->run();
        return true;
    }
};

} // namespace

bool callOnUiThread(const std::function<void()>& fn)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return false;
    if (app->thread() == QThread::currentThread()) {
        fn();
        return true;
    }
    // Made once, by the first caller, and handed to the user-interface thread; it
    // lives as long as the process.
    static UiCallReceiver* const receiver = [app] {
        auto* r = new UiCallReceiver;
        r->moveToThread(app->thread());
        return r;
    }();
    // Waited for with the standard library's own primitives, so that the hand-over is
    // visible to the thread checkers as well.
    std::promise<void> done;
    std::future<void> served = done.get_future();
    auto* call = new UiCallEvent(fn, std::move(done));
    call->publish();
    QCoreApplication::postEvent(receiver, call);
    try {
        served.get();
    } catch (const std::future_error&) {
        return false; // thrown away unrun
    }
    return true;
}

} // namespace plat

#include "WindowMessages.h"

#include <QCoreApplication>
#include <QThread>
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

bool callOnUiThread(const std::function<void()>& fn)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return false;
    if (app->thread() == QThread::currentThread()) {
        fn();
        return true;
    }
    // Waited for with the standard library's own primitives, so that the hand-over
    // is visible to the thread checkers as well.
    // The queued call holds the only reference to the promise, so a call thrown away
    // unrun breaks it.
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> served = done->get_future();
    const bool queued = QMetaObject::invokeMethod(
        app,
        [&fn, done = std::move(done)] {
            fn();
            done->set_value();
        },
        Qt::QueuedConnection);
    if (!queued)
        return false;
    // A call thrown away unrun (its event deleted, as at shutdown) breaks the promise.
    try {
        served.get();
    } catch (const std::future_error&) {
        return false;
    }
    return true;
}

} // namespace plat

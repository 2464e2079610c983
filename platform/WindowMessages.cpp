#include "WindowMessages.h"

#include <QCoreApplication>
#include <QThread>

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
    return QMetaObject::invokeMethod(app, fn, Qt::BlockingQueuedConnection);
}

} // namespace plat

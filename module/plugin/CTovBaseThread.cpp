#include "CTovBaseThread.h"

#include "BackgroundWork.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEvent>
#include <QList>
#include <QPointer>
#include <QThread>
#include <memory>
#include <system_error>
#include <vector>

namespace {

// Holds back the user's input while the window thread waits for a worker, and hands it
// on afterwards. Input from the window system is held back by the event loop itself;
// this catches input posted as events, which that loop would deliver.
class HeldUserInput : public QObject {
public:
    HeldUserInput() { QCoreApplication::instance()->installEventFilter(this); }
    ~HeldUserInput() override
    {
        QCoreApplication::instance()->removeEventFilter(this);
        for (Held& held : m_held) {
            if (held.target)
                QCoreApplication::postEvent(held.target, held.event.release());
        }
    }

protected:
    bool eventFilter(QObject* target, QEvent* event) override
    {
        if (!isUserInput(event->type()))
            return false;
        m_held.push_back({target, std::unique_ptr<QEvent>(event->clone())});
        return true;
    }

private:
    struct Held {
        QPointer<QObject> target;
        std::unique_ptr<QEvent> event;
    };

    static bool isUserInput(QEvent::Type type)
    {
        switch (type) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::ContextMenu:
            return true;
        default:
            return false;
        }
    }

    std::vector<Held> m_held;
};

} // namespace

CTovBaseThread::CTovBaseThread(bool withDialog)
{
    if (withDialog)
        m_pLoading = std::make_unique<CTovAffiliateLoading>(this, nullptr, QString(), QString());
}

CTovBaseThread::~CTovBaseThread()
{
    // Reached only through abandon(), which has waited for the thread and joined it.
    // The dialog is a widget: it may only be destroyed on its own (the window) thread.
    if (m_pLoading && m_pLoading->thread() != QThread::currentThread())
        m_pLoading.release()->deleteLater();
}

int CTovBaseThread::Run()
{
    endRun();
    return 0;
}

void CTovBaseThread::endRun()
{
    if (m_pLoading)
        m_pLoading->m_bClose.store(1);
    m_bFinished.store(1);
    // Wake a window thread that waits for events in waitUntilDone.
    if (QCoreApplication* app = QCoreApplication::instance()) {
        if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(app->thread()))
            dispatcher->wakeUp();
    }
}

bool CTovBaseThread::cancelRequested() const
{
    return m_bCancel.load() || (m_pLoading && m_pLoading->m_bCancelled.load());
}

bool CTovBaseThread::CreateThread()
{
    int expected = NotStarted;
    if (!m_state.compare_exchange_strong(expected, Running))
        return false;
    // A worker without dialog runs while the user works on: tests and scripts wait for
    // it through the platform's count.
    m_counted = !m_pLoading;
    if (m_counted)
        plat::backgroundWorkStarted();
    try {
        m_thread = std::thread(&CTovBaseThread::threadMain, this);
    } catch (const std::system_error&) {
        if (m_counted)
            plat::backgroundWorkEnded();
        m_state.store(NotStarted);
        return false;
    }
    return true;
}

void CTovBaseThread::threadMain()
{
    if (InitInstance())
        Run();
    ExitInstance();
    m_state.store(Done);
    if (m_counted)
        plat::backgroundWorkEnded();
}

void CTovBaseThread::serveEventsUntilFinished(QEventLoop::ProcessEventsFlags flags)
{
    QCoreApplication* app = QCoreApplication::instance();
    std::unique_ptr<HeldUserInput> held;
    if (app && app->thread() == QThread::currentThread() && (flags & QEventLoop::ExcludeUserInputEvents))
        held = std::make_unique<HeldUserInput>();
    while (!m_bFinished.load()) {
        if (app && app->thread() == QThread::currentThread())
            QCoreApplication::processEvents(flags | QEventLoop::WaitForMoreEvents);
        else
            QThread::msleep(10);
    }
}

void CTovBaseThread::cancelAndWait()
{
    if (!isStarted() || m_bFinished.load())
        return;
    m_bCancel.store(1);
    // A worker may be waiting on a call it made onto this thread: keep serving events,
    // but not the user's, who must not start anything new meanwhile.
    serveEventsUntilFinished(QEventLoop::ExcludeUserInputEvents);
}

void CTovBaseThread::abandon()
{
    cancelAndWait();
    // The thread may still be on its way out of the worker's virtual operations: let
    // it leave before the object is taken apart.
    if (m_thread.joinable())
        m_thread.join();
    delete this;
}

void CTovBaseThread::waitUntilDone(bool showDialog, QWidget* parent, const QString& title, const QString& text)
{
    if (!isStarted())
        return;
    if (showDialog && m_pLoading) {
        m_pLoading->m_strText = text;
        m_pLoading->m_strTitle = title;
        m_pLoading->m_pOver = parent;
        m_pLoading->DoModal();
        // The dialog's loop can end before the worker did.
        cancelAndWait();
        return;
    }
    serveEventsUntilFinished(QEventLoop::ExcludeUserInputEvents);
}

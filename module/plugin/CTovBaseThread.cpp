#include "CTovBaseThread.h"

#include "CTovAffiliateLoading.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QThread>
#include <system_error>

CTovBaseThread::CTovBaseThread(bool withDialog)
{
    if (withDialog)
        m_pLoading = new CTovAffiliateLoading(this, nullptr, QString(), QString());
}

CTovBaseThread::~CTovBaseThread()
{
    // Owners let go through abandon(), which waits for the thread first; this is the
    // last guard. A worker that deletes itself has detached its thread before.
    if (m_thread.joinable())
        m_thread.join();
    if (m_pLoading) {
        // The dialog is a widget: it may only be destroyed on its own (the window) thread.
        if (m_pLoading->thread() == QThread::currentThread())
            delete m_pLoading;
        else
            m_pLoading->deleteLater();
    }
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
    try {
        m_thread = std::thread(&CTovBaseThread::threadMain, this);
    } catch (const std::system_error&) {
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
    int expected = Running;
    if (!m_state.compare_exchange_strong(expected, Done)) {
        // Abandoned while running: this thread owns the object now.
        m_thread.detach();
        delete this;
    }
}

void CTovBaseThread::abandon()
{
    // A finished worker goes at once: deleting waits for its thread to leave.
    if (!m_bFinished.load()) {
        // Cancel before handing the object over: once the thread owns it, this side
        // must not touch it again.
        m_bCancel.store(1);
        int expected = Running;
        if (m_state.compare_exchange_strong(expected, Abandoned))
            return;
    }
    // Finished, or never started. The thread may still be on its way out of the
    // worker's virtual operations: let it leave before the object is taken apart.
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
        m_pLoading->setParent(parent, m_pLoading->windowFlags());
        m_pLoading->DoModal();
        return;
    }
    QCoreApplication* app = QCoreApplication::instance();
    while (!m_bFinished.load()) {
        if (app && app->thread() == QThread::currentThread())
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        else
            QThread::msleep(10);
    }
}

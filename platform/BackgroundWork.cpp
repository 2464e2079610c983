/*
 * A process-wide atomic counter of running background work. waitForBackgroundWork polls it while
 * it keeps serving user-interface events.
 */
#include "BackgroundWork.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <atomic>

namespace plat {

namespace {

std::atomic<int> g_running{0};

} // namespace

void backgroundWorkStarted()
{
    g_running.fetch_add(1);
}

void backgroundWorkEnded()
{
    g_running.fetch_sub(1);
}

int backgroundWorkRunning()
{
    return g_running.load();
}

bool waitForBackgroundWork(int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (g_running.load() > 0 && !deadline.hasExpired()) {
        // Events are served so that work calling onto this thread can finish; the short sleep
        // keeps the loop from spinning.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(1);
    }
    QCoreApplication::processEvents();
    return g_running.load() == 0;
}

} // namespace plat

#pragma once
// The base of the module's workers. The work runs on its own thread; the window thread
// and the worker share one-word flags (cancel, finished, and the progress dialog's
// cancelled and close), each written by one side and polled by the other.
//
// The one rule for owners: a worker never outlives the wait for it. waitUntilDone
// returns only once the worker has finished (a dialog whose loop ends early cancels it
// and waits), and abandon waits for a running worker before deleting it, so the owner
// a worker writes into is never gone while it runs.
//
// An owner holds its worker in a WorkerPtr, whose deleter abandons it: the destructor is
// not public, so a worker cannot be deleted while its thread may be waiting in a call
// onto the window thread (a plain join there would wait for the window thread, which
// waits for the join).
#include "CTovAffiliateLoading.h"

#include <QEventLoop>
#include <QString>
#include <atomic>
#include <memory>
#include <thread>
#include <utility>

class QWidget;

class CTovBaseThread {
public:
    // The deleter of a worker's owning pointer: lets go through abandon().
    struct Abandon {
        void operator()(CTovBaseThread* worker) const
        {
            if (worker)
                worker->abandon();
        }
    };

    // With withDialog the worker carries a progress dialog (made here, on the window
    // thread, with no parent and empty texts).
    explicit CTovBaseThread(bool withDialog = false);
    CTovBaseThread(const CTovBaseThread&) = delete;
    CTovBaseThread& operator=(const CTovBaseThread&) = delete;

    virtual bool InitInstance() { return true; }
    // The work. Every path out of it performs the ending steps (endRun), so a waiting
    // window thread is always released. The base does only the ending steps.
    virtual int Run();
    virtual int ExitInstance() { return 0; }

    // Starts the thread. False when it cannot be started: the worker then never
    // finishes, so the owner must not wait for it.
    bool CreateThread();
    bool isStarted() const { return m_state.load() != NotStarted; }

    // Waits on the window thread until the worker has finished: inside the progress
    // dialog, standing over parent, when asked and there is one (it closes at its first
    // timer tick after the worker's end), otherwise by serving the thread's events except
    // the user's input, which waits until the worker has finished (a button pressed
    // meanwhile must not start or stop anything while the owner waits). A
    // dialog that ends first (the application quits, its template is missing) cancels
    // the worker and waits for it. Returns at once for a worker that was never started.
    void waitUntilDone(bool showDialog, QWidget* parent, const QString& title, const QString& text);

    std::atomic<int> m_bCancel{0};
    std::atomic<int> m_bFinished{0};
    // The worker is the dialog's one owner: the window it stands over does not own it.
    std::unique_ptr<CTovAffiliateLoading> m_pLoading;

protected:
    // Only abandon() deletes a worker (through the owner's WorkerPtr).
    virtual ~CTovBaseThread();

    // For an owner done with the worker: a running one is cancelled and waited for
    // (events are served meanwhile, user input excepted), then the worker is deleted.
    virtual void abandon();

    // The ending steps: ask the dialog to close, then report the work finished.
    void endRun();
    // Whether the user or the owner asked the worker to stop.
    bool cancelRequested() const;

private:
    enum Lifecycle { NotStarted, Running, Done };
    void threadMain();
    // Cancels a running worker and serves events until it has finished.
    void cancelAndWait();
    void serveEventsUntilFinished(QEventLoop::ProcessEventsFlags flags);

    friend struct Abandon;

    std::thread m_thread;
    std::atomic<int> m_state{NotStarted};
    bool m_counted = false; // counted as background work (no dialog)
};

// The owning pointer of a worker: letting go of it abandons the worker.
template <class Worker> using WorkerPtr = std::unique_ptr<Worker, CTovBaseThread::Abandon>;

// Makes a worker held by its owning pointer.
template <class Worker, class... Args> WorkerPtr<Worker> makeWorker(Args&&... args)
{
    return WorkerPtr<Worker>(new Worker(std::forward<Args>(args)...));
}

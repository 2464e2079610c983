#include "CTovAffiliateLoading.h"
#include "CTovBaseThread.h"
#include "DialogDriver.h"
#include "ScopedSeam.h"
#include "WindowMessages.h"

#include <QApplication>
#include <QPointer>
#include <QKeyEvent>
#include <QWidget>
#include <gtest/gtest.h>
#include <thread>

namespace {

std::atomic<int> g_destroyed{0};

// Works until cancelled (or at once), counting the objects destroyed.
class Worker : public CTovBaseThread {
public:
    explicit Worker(bool dialog, bool untilCancelled) : CTovBaseThread(dialog), m_untilCancelled(untilCancelled) {}
    int Run() override
    {
        m_bFinished.store(0);
        while (m_untilCancelled && !cancelRequested())
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        endRun();
        return 0;
    }

protected:
    ~Worker() override { g_destroyed.fetch_add(1); }

private:
    bool m_untilCancelled;
};

void waitForDestroyed(int count)
{
    while (g_destroyed.load() < count)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

TEST(Worker, PumpWaitReturnsForAWorkerThatAlreadyFinished)
{
    auto w = makeWorker<Worker>(false, false);
    ASSERT_TRUE(w->CreateThread());
    while (!w->m_bFinished.load())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    w->waitUntilDone(false, nullptr, "", "");
    // A worker without dialog asked to show one waits by pumping too.
    w->waitUntilDone(true, nullptr, "t", "t");
    const int before = g_destroyed.load();
    w.reset(); // finished: deleted at once
    EXPECT_EQ(g_destroyed.load(), before + 1);
}

TEST(Worker, DialogOpensAndClosesByItselfWhenTheWorkerEnds)
{
    plat::ScopedSeam seam;
    seam.letRun(CTovAffiliateLoading::IDD); // closes by itself when the worker ends
    auto w = makeWorker<Worker>(true, false);
    ASSERT_TRUE(w->CreateThread());
    w->waitUntilDone(true, nullptr, "Title", "Text");
    EXPECT_EQ(seam.openedDialogs(), QList<int>{CTovAffiliateLoading::IDD});
    EXPECT_TRUE(w->m_bFinished.load());
    EXPECT_EQ(w->m_pLoading->windowTitle(), "Title");
    EXPECT_EQ(w->m_pLoading->GetDlgItemText(CTovAffiliateLoading::IDC_TEXT), "Text");
    w.reset();
}

TEST(Worker, CancelInTheDialogStopsTheWorkerAndTheDialogClosesOnce)
{
    plat::ScopedSeam seam;
    seam.onDialog(CTovAffiliateLoading::IDD, [](plat::DialogDriver& d) {
        EXPECT_TRUE(d.press(2));
        EXPECT_TRUE(d.press(2)); // a second Cancel changes nothing
        EXPECT_TRUE(d.dialog().isVisible()); // Cancel alone never closes it
    });
    auto w = makeWorker<Worker>(true, true);
    ASSERT_TRUE(w->CreateThread());
    w->waitUntilDone(true, nullptr, "t", "t");
    EXPECT_TRUE(w->m_pLoading->m_bCancelled.load());
    EXPECT_TRUE(w->m_bCancel.load());
    EXPECT_TRUE(w->m_bFinished.load());
    EXPECT_EQ(seam.openedDialogs().size(), 1);
    w.reset();
}

TEST(Worker, AbandonCancelsARunningWorkerAndDeletesItOnceItHasEnded)
{
    const int before = g_destroyed.load();
    auto w = makeWorker<Worker>(true, true);
    ASSERT_TRUE(w->CreateThread());
    w.reset(); // returns only once the worker has ended and is gone
    EXPECT_EQ(g_destroyed.load(), before + 1);

    // A worker that never started can be abandoned and is not waited for.
    auto idle = makeWorker<Worker>(false, true);
    idle->waitUntilDone(false, nullptr, "", "");
    idle.reset();
    EXPECT_EQ(g_destroyed.load(), before + 2);
}

// Records into its owner after working until cancelled, as the search worker does.
struct Owner {
    std::atomic<int> result{0};
};
class OwnedWorker : public CTovBaseThread {
public:
    explicit OwnedWorker(Owner* owner) : CTovBaseThread(true), m_pOwner(owner) {}
    int Run() override
    {
        m_bFinished.store(0);
        while (!cancelRequested())
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        std::this_thread::sleep_for(std::chrono::milliseconds(20)); // still busy after the cancel
        m_pOwner->result.store(1);
        endRun();
        return 0;
    }
    Owner* m_pOwner;
};

TEST(Worker, ADialogThatEndsBeforeItsWorkerStillReturnsOnlyWhenTheWorkerHasEnded)
{
    plat::ScopedSeam seam;
    seam.onDialog(CTovAffiliateLoading::IDD, [](plat::DialogDriver& d) { d.dialog().EndDialog(0); });
    auto owner = std::make_unique<Owner>();
    auto w = makeWorker<OwnedWorker>(owner.get());
    ASSERT_TRUE(w->CreateThread());
    w->waitUntilDone(true, nullptr, "t", "t");
    EXPECT_TRUE(w->m_bFinished.load());
    EXPECT_TRUE(w->m_bCancel.load());
    EXPECT_EQ(owner->result.load(), 1);
    w.reset();
    owner.reset(); // nothing writes into it any more (AddressSanitizer would say)
}

TEST(Worker, TheWindowADialogStandsOverCanCloseFirst)
{
    plat::ScopedSeam seam;
    auto* window = new QWidget;
    window->show();
    QPointer<QWidget> standsOver;
    seam.onDialog(CTovAffiliateLoading::IDD, [&](plat::DialogDriver& d) {
        standsOver = static_cast<CTovAffiliateLoading&>(d.dialog()).m_pOver;
        delete window; // the window goes while its dialog is up
        d.press(2);
    });
    Owner owner;
    auto w = makeWorker<OwnedWorker>(&owner);
    ASSERT_TRUE(w->CreateThread());
    w->waitUntilDone(true, window, "t", "t");
    EXPECT_TRUE(w->m_bFinished.load());
    EXPECT_EQ(standsOver, nullptr);
    EXPECT_NE(w->m_pLoading, nullptr); // still the worker's, deleted with it once
    w.reset();
}

TEST(Worker, ManyWorkersStartAndFinishCleanly)
{
    const int before = g_destroyed.load();
    for (int i = 0; i < 50; ++i) {
        auto w = makeWorker<Worker>(false, i % 2 == 1);
        ASSERT_TRUE(w->CreateThread());
        if (i % 3 == 0) {
            w->m_bCancel.store(1);
            w->waitUntilDone(false, nullptr, "", "");
        }
        w.reset();
    }
    waitForDestroyed(before + 50);
    EXPECT_EQ(g_destroyed.load(), before + 50);
}

// Calls onto the window thread, as the thumbnail loader hands over its pictures, until
// it is cancelled; each call records what the window thread had seen by then.
class CallingWorker : public CTovBaseThread {
public:
    explicit CallingWorker(std::function<void()> onUi) : m_onUi(std::move(onUi)) {}
    int Run() override
    {
        m_bFinished.store(0);
        while (!cancelRequested()) {
            m_calling.store(1);
            if (plat::callOnUiThread(m_onUi))
                m_calls.fetch_add(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        endRun();
        return 0;
    }
    std::atomic<int> m_calling{0};
    std::atomic<int> m_calls{0};

private:
    std::function<void()> m_onUi;
};

TEST(Worker, AWorkerBlockedInACallOntoTheWindowThreadCanBeStoppedFromThere)
{
    const auto w = makeWorker<CallingWorker>([] {});
    ASSERT_TRUE(w->CreateThread());
    // The window thread serves nothing here, so the worker's first call stays blocked.
    while (!w->m_calling.load())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(w->m_calls.load(), 0);
    w->m_bCancel.store(1);
    w->waitUntilDone(false, nullptr, "", ""); // serves the call, so the worker can end
    EXPECT_TRUE(w->m_bFinished.load());
    EXPECT_GE(w->m_calls.load(), 1);

    // Letting go of one that is blocked likewise serves its call before deleting it.
    std::atomic<int> served{0};
    auto blocked = makeWorker<CallingWorker>([&] { served.fetch_add(1); });
    ASSERT_TRUE(blocked->CreateThread());
    while (!blocked->m_calling.load())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    blocked.reset();
    EXPECT_GE(served.load(), 1);
}

// Counts the key presses it receives.
class KeyCounter : public QWidget {
public:
    int presses = 0;

protected:
    void keyPressEvent(QKeyEvent*) override { ++presses; }
};

TEST(Worker, WaitingWithoutDialogLeavesTheUsersInputUntilTheWorkerHasEnded)
{
    KeyCounter window;
    window.show();
    window.activateWindow();
    window.setFocus();
    QCoreApplication::processEvents();
    // A key the user presses while the owner waits for its worker.
    QCoreApplication::postEvent(&window, new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a")));
    QList<int> seen;
    std::atomic<int>* cancel = nullptr;
    const auto w = makeWorker<CallingWorker>([&] {
        seen.append(window.presses);
        if (seen.size() == 3)
            cancel->store(1);
    });
    cancel = &w->m_bCancel;
    ASSERT_TRUE(w->CreateThread());
    w->waitUntilDone(false, nullptr, "", "");
    EXPECT_EQ(seen, (QList<int>{0, 0, 0}));
    QCoreApplication::processEvents();
    EXPECT_EQ(window.presses, 1); // delivered once the wait is over
}

} // namespace

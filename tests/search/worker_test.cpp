#include "CTovAffiliateLoading.h"
#include "CTovBaseThread.h"
#include "DialogDriver.h"
#include "ScopedSeam.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>
#include <gtest/gtest.h>
#include <thread>

namespace {

std::atomic<int> g_destroyed{0};

// Works until cancelled (or at once), counting the objects destroyed.
class Worker : public CTovBaseThread {
public:
    explicit Worker(bool dialog, bool untilCancelled) : CTovBaseThread(dialog), m_untilCancelled(untilCancelled) {}
    ~Worker() override { g_destroyed.fetch_add(1); }
    int Run() override
    {
        m_bFinished.store(0);
        while (m_untilCancelled && !cancelRequested())
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        endRun();
        return 0;
    }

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
    auto* w = new Worker(false, false);
    ASSERT_TRUE(w->CreateThread());
    while (!w->m_bFinished.load())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    w->waitUntilDone(false, nullptr, "", "");
    // A worker without dialog asked to show one waits by pumping too.
    w->waitUntilDone(true, nullptr, "t", "t");
    const int before = g_destroyed.load();
    w->abandon(); // finished: deleted at once
    EXPECT_EQ(g_destroyed.load(), before + 1);
}

TEST(Worker, DialogOpensAndClosesByItselfWhenTheWorkerEnds)
{
    plat::ScopedSeam seam;
    seam.letRun(CTovAffiliateLoading::IDD); // closes by itself when the worker ends
    auto* w = new Worker(true, false);
    ASSERT_TRUE(w->CreateThread());
    w->waitUntilDone(true, nullptr, "Title", "Text");
    EXPECT_EQ(seam.openedDialogs(), QList<int>{CTovAffiliateLoading::IDD});
    EXPECT_TRUE(w->m_bFinished.load());
    EXPECT_EQ(w->m_pLoading->windowTitle(), "Title");
    EXPECT_EQ(w->m_pLoading->GetDlgItemText(CTovAffiliateLoading::IDC_TEXT), "Text");
    w->abandon();
}

TEST(Worker, CancelInTheDialogStopsTheWorkerAndTheDialogClosesOnce)
{
    plat::ScopedSeam seam;
    seam.onDialog(CTovAffiliateLoading::IDD, [](plat::DialogDriver& d) {
        EXPECT_TRUE(d.press(2));
        EXPECT_TRUE(d.press(2)); // a second Cancel changes nothing
        EXPECT_TRUE(d.dialog().isVisible()); // Cancel alone never closes it
    });
    auto* w = new Worker(true, true);
    ASSERT_TRUE(w->CreateThread());
    w->waitUntilDone(true, nullptr, "t", "t");
    EXPECT_TRUE(w->m_pLoading->m_bCancelled.load());
    EXPECT_TRUE(w->m_bCancel.load());
    EXPECT_TRUE(w->m_bFinished.load());
    EXPECT_EQ(seam.openedDialogs().size(), 1);
    w->abandon();
}

TEST(Worker, AbandonCancelsARunningWorkerAndDeletesItOnceItHasEnded)
{
    const int before = g_destroyed.load();
    auto* w = new Worker(true, true);
    ASSERT_TRUE(w->CreateThread());
    w->abandon(); // returns only once the worker has ended and is gone
    EXPECT_EQ(g_destroyed.load(), before + 1);

    // A worker that never started can be abandoned and is not waited for.
    auto* idle = new Worker(false, true);
    idle->waitUntilDone(false, nullptr, "", "");
    idle->abandon();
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
    auto* w = new OwnedWorker(owner.get());
    ASSERT_TRUE(w->CreateThread());
    w->waitUntilDone(true, nullptr, "t", "t");
    EXPECT_TRUE(w->m_bFinished.load());
    EXPECT_TRUE(w->m_bCancel.load());
    EXPECT_EQ(owner->result.load(), 1);
    w->abandon();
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
    auto* w = new OwnedWorker(&owner);
    ASSERT_TRUE(w->CreateThread());
    w->waitUntilDone(true, window, "t", "t");
    EXPECT_TRUE(w->m_bFinished.load());
    EXPECT_EQ(standsOver, nullptr);
    EXPECT_NE(w->m_pLoading, nullptr); // still the worker's, deleted with it once
    w->abandon();
}

TEST(Worker, ManyWorkersStartAndFinishCleanly)
{
    const int before = g_destroyed.load();
    for (int i = 0; i < 50; ++i) {
        auto* w = new Worker(false, i % 2 == 1);
        ASSERT_TRUE(w->CreateThread());
        if (i % 3 == 0) {
            w->m_bCancel.store(1);
            w->waitUntilDone(false, nullptr, "", "");
        }
        w->abandon();
    }
    waitForDestroyed(before + 50);
    EXPECT_EQ(g_destroyed.load(), before + 50);
}

} // namespace

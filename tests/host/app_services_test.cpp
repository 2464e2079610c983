/*
 * Tests for the host services the parts rely on. CAVWatcher is a process-wide singleton that
 * passes host view events to each subscribed Fan and remembers the active view. RecordingFan logs
 * every event as a "slot:kind" string, so the order and the view of each call can be compared as
 * one list. Other tests cover which view kinds accept insertions, how CTovAppEngineer's single
 * instance lives only while a host object exists, and how CTovPageAdapter reaches a Document and
 * its helpers.
 */
#include "CAVWatcher.h"
#include "CHisHTMLDocUtil.h"
#include "CHisView.h"
#include "CTovAdapterIF.h"
#include "CTovAppEngineer.h"
#include "Document.h"
#include "DomUtil.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

class FakeView : public CHisView {
public:
    explicit FakeView(int kind) : m_kind(kind) {}
    // Reports the kind given at construction, which is all the watcher and the fans read from a
    // view.
    int getViewKind() const override { return m_kind; }
    int m_kind;
};

// Records which slot heard what, as "slot:view" with the view's kind (0 for none).
class RecordingFan : public CAVWatcher::Fan {
public:
    QStringList heard;
    // Runs after each noted slot except onViewUpdated, so a test can act from inside a
    // notification.
    std::function<void()> onAny;

    void onActiveViewChanged(CHisView* v) override { note(1, v); }
    void onViewsReset(CHisView* v) override { note(2, v); }
    void onViewKindChanged(CHisView* v) override { note(3, v); }
    void onViewOpened(CHisView* v) override { note(4, v); }
    void onDocumentActivated(CHisView* v) override { note(5, v); }
    // Also records the hint. A source view updated with 0x10000004 is logged as "6:3:268435460".
    void onViewUpdated(CHisView* v, long hint, void*) override { heard << QString("6:%1:%2").arg(kind(v)).arg(hint); }

private:
    // A null view logs as kind 0. A reset after the active view closes therefore reads "2:0".
    static int kind(CHisView* v) { return v ? v->getViewKind() : 0; }
    void note(int slot, CHisView* v)
    {
        heard << QString("%1:%2").arg(slot).arg(kind(v));
        if (onAny)
            onAny();
    }
};

// The watcher is process-wide; each test leaves it with no active view.
struct WatcherTest : ::testing::Test {
    CAVWatcher* watcher = CAVWatcher::getInstance();
    // The active view lives in the singleton across tests, so each test resets it. The next test's
    // first subscribe then returns nullptr.
    void TearDown() override { watcher->activeViewChanged(nullptr); }
};

TEST_F(WatcherTest, EachHostEventReachesItsSlot)
{
    FakeView design(CHisView::DesignView), source(CHisView::SourceView);
    RecordingFan fan;
    // subscribe returns the current active view, which is none here.
    EXPECT_EQ(watcher->subscribe(&fan), nullptr);

    watcher->activeViewChanged(&design);
    watcher->activeViewChanged(&design); // no change, no notification
    watcher->viewKindChanged(&design);
    watcher->viewOpened(&source);
    watcher->documentActivated(&source);
    watcher->viewUpdated(&source, 0x10000004, nullptr);
    // The repeated change produced nothing. The opening and activation of the source view logged
    // kind 3, and the update kept its hint.
    EXPECT_EQ(fan.heard, QStringList({"1:1", "3:1", "4:3", "5:3", QString("6:3:%1").arg(0x10000004)}));
    // Opening and activating the source view made it the active view, even without
    // activeViewChanged.
    EXPECT_EQ(watcher->getHisActiveView(), &source);

    // A second subscription neither doubles the notifications nor forgets the view.
    EXPECT_EQ(watcher->subscribe(&fan), &source);
    fan.heard.clear();
    watcher->activeViewChanged(&design);
    EXPECT_EQ(fan.heard, QStringList({"1:1"}));

    watcher->unSubscribe(&fan);
    watcher->activeViewChanged(&source);
    // After unsubscribe, the fan hears nothing more.
    EXPECT_EQ(fan.heard, QStringList({"1:1"}));
}

TEST_F(WatcherTest, ClosingTheActiveViewClearsItAndAsksFansToLookAgain)
{
    RecordingFan fan;
    auto other = std::make_unique<FakeView>(CHisView::DesignView);
    {
        FakeView active(CHisView::DesignView);
        watcher->subscribe(&fan);
        watcher->activeViewChanged(&active);
        // Destroying a view that is not active sends no event and leaves the active view as it
        // was.
        other.reset(); // not the active view: nobody hears of it
        EXPECT_EQ(watcher->getHisActiveView(), &active);
    }
    // The active view's destruction cleared the watcher's active view and sent onViewsReset with
    // no view.
    EXPECT_EQ(watcher->getHisActiveView(), nullptr);
    EXPECT_EQ(fan.heard, QStringList({"1:1", "2:0"}));
}

TEST_F(WatcherTest, FansMayLeaveDuringANotificationAndLeaveWhenDestroyed)
{
    FakeView view(CHisView::DesignView);
    RecordingFan first;
    auto second = std::make_unique<RecordingFan>();
    watcher->subscribe(&first);
    watcher->subscribe(second.get());
    // The first fan's slot unsubscribes the second before its turn: it is not called.
    first.onAny = [&] { watcher->unSubscribe(second.get()); };
    watcher->activeViewChanged(&view);
    EXPECT_EQ(first.heard.size(), 1);
    EXPECT_TRUE(second->heard.isEmpty());

    first.onAny = nullptr;
    watcher->subscribe(second.get());
    second.reset();
    watcher->activeViewChanged(nullptr); // would reach freed memory if the fan stayed
    // The first fan heard the second change, and the freed second fan had left on destruction.
    EXPECT_EQ(first.heard.size(), 2);
}

TEST(ViewKinds, SourceAndPreviewViewsTakeNoInsertion)
{
    struct Case { int kind; bool accepts; };
    for (const Case c : {Case{CHisView::DesignView, true}, Case{CHisView::SourceView, false},
                         Case{CHisView::PreviewView, false}, Case{2, true}}) {
        FakeView view(c.kind);
        EXPECT_EQ(CHisView::acceptsInsertion(&view), c.accepts) << c.kind;
    }
    // No view means no insertion.
    EXPECT_FALSE(CHisView::acceptsInsertion(nullptr));
}

class FakeApp : public CTovAppEngineer {
public:
    void focusGoesOutOf(int who, bool backwards) override { focusCalls << QString("%1:%2").arg(who).arg(backwards); }
    CTovAdapterIF* getCurrentAdapterIF() override { return adapter; }
    QStringList focusCalls;
    CTovAdapterIF* adapter = nullptr;
};

TEST(AppEngineer, ExistsWhileTheHostKeepsItAndSharesTheWatchersActiveView)
{
    // No host object exists yet. Constructing FakeApp registers it as the instance, and its
    // destruction clears the registration.
    EXPECT_EQ(CTovAppEngineer::getInstance(), nullptr);
    {
        FakeApp app;
        ASSERT_EQ(CTovAppEngineer::getInstance(), &app);
        FakeView view(CHisView::SourceView);
        CAVWatcher::getInstance()->activeViewChanged(&view);
        // The engineer reads its active view from the watcher, not from a copy of its own.
        EXPECT_EQ(app.getHisActiveView(), &view);
        CAVWatcher::getInstance()->activeViewChanged(nullptr);
        EXPECT_EQ(app.getHisActiveView(), nullptr);
    }
    EXPECT_EQ(CTovAppEngineer::getInstance(), nullptr);
}

TEST(PageAdapter, GivesThePagesHelpersAndInsertsIntoThatPage)
{
    Document page("page", Document::Html);
    page.createNodes("<html><head></head><body><p>x</p></body></html>", -1, nullptr, false);
    int refreshed = 0;
    // Adds one for each notification carrying the refresh hint, and nothing for other hints.
    page.addViewListener([&](void*, long hint, void*) { refreshed += hint == 0x10000004; });

    CTovPageAdapter adapter(&page);
    FakeApp app;
    app.adapter = &adapter;
    // Reached through the singleton, so FakeApp's adapter is what the parts get.
    CTovAdapterIF* current = CTovAppEngineer::getInstance()->getCurrentAdapterIF();
    ASSERT_NE(current, nullptr);
    ASSERT_NE(current->getDomUtil(), nullptr);
    ASSERT_NE(current->getHTMLDocUtil(), nullptr);
    EXPECT_EQ(current->getDocument(), &page);
    // The page adapter asks for no edit block, and beginning one returns null.
    EXPECT_FALSE(current->wantsEditBlock());
    EXPECT_EQ(current->beginEditBlock(0, -1), nullptr);

    // Inserts markup of length -1 into the page and returns the first inserted node.
    Node* first = current->getDomUtil()->insertSubTree("<b>new</b>", -1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getNodeName().toLower(), "b");
    // The update reaches the page's view listener, so the counter moves from 0 to 1.
    current->getHTMLDocUtil()->updateAllViews(nullptr, 0x10000004, nullptr);
    EXPECT_EQ(refreshed, 1);

    // An adapter with no document gives none of its helpers.
    CTovPageAdapter none(nullptr);
    EXPECT_EQ(none.getDomUtil(), nullptr);
    EXPECT_EQ(none.getHTMLDocUtil(), nullptr);
    EXPECT_EQ(none.getDocument(), nullptr);
}

} // namespace

#pragma once
// The host's active-view watcher: the one place that knows which view is active, and
// tells its subscribers (fans) when that changes. User-interface thread only.
#include <QList>

class CHisView;

class CAVWatcher {
public:
    // A subscriber. The watcher does not own fans; a fan leaves the watcher when it is
    // destroyed. Which host event reaches which slot is listed at each slot.
    class Fan {
    public:
        Fan() = default;
        Fan(const Fan&) = delete;
        Fan& operator=(const Fan&) = delete;

        // Slot 1: another view became active (view, possibly null).
        virtual void onActiveViewChanged(CHisView* view);
        // Slot 2: views came or went, so what a fan knows of them may be stale; the
        // argument carries nothing reliable and receivers ask the host again.
        virtual void onViewsReset(CHisView* ignored);
        // Slot 3: the active view switched its kind (design, source, preview).
        virtual void onViewKindChanged(CHisView* view);
        // Slot 4: a view was opened.
        virtual void onViewOpened(CHisView* view);
        // Slot 5: another page document came to the front, shown in view.
        virtual void onDocumentActivated(CHisView* view);
        // Slot 6: a view's page changed (the page's own hint and object).
        virtual void onViewUpdated(CHisView* view, long hint, void* object);
        // Slot 7: leaves the watcher.
        virtual ~Fan();
    };

    // The watcher of this process; never null.
    static CAVWatcher* getInstance();

    // Registers fan (once, however often it subscribes) and returns the active view.
    CHisView* subscribe(Fan* fan);
    // Removes fan; a fan that is not registered is ignored.
    void unSubscribe(Fan* fan);
    // The active view, or null when no view is active.
    CHisView* getHisActiveView() const { return m_activeView; }
    bool isSubscribed(const Fan* fan) const { return m_fans.contains(const_cast<Fan*>(fan)); }

    // Called by the host application when its views change; each tells every fan.
    // view becomes the active one; fans hear of it only when it differs from the last.
    void activeViewChanged(CHisView* view);
    void viewKindChanged(CHisView* view);
    void viewOpened(CHisView* view);
    // view becomes the active one and its document the front page.
    void documentActivated(CHisView* view);
    void viewUpdated(CHisView* view, long hint, void* object);
    // view is going away (called by every view's destructor): it stops being active,
    // and fans are told to look again (slot 2) when it was the active view.
    void viewClosed(CHisView* view);

private:
    CAVWatcher() = default;
    // Calls each fan registered now that is still registered when its turn comes, so a
    // fan may unsubscribe itself or another fan from inside a slot.
    template <class Call> void tellFans(Call call);

    QList<Fan*> m_fans;
    CHisView* m_activeView = nullptr;
};

/*
 * Keeps one process-wide record of the active view and relays the host's view events to registered
 * fans through tellFans. A fan joins through subscribe, which also returns the current active
 * view, and its base destructor removes it, so a destroyed fan is not called again. Each view
 * reports its own destruction through viewClosed.
 */
#include "CAVWatcher.h"

// The default slots do nothing, so a fan overrides only the events it needs.
void CAVWatcher::Fan::onActiveViewChanged(CHisView*) {}
void CAVWatcher::Fan::onViewsReset(CHisView*) {}
void CAVWatcher::Fan::onViewKindChanged(CHisView*) {}
void CAVWatcher::Fan::onViewOpened(CHisView*) {}
void CAVWatcher::Fan::onDocumentActivated(CHisView*) {}
void CAVWatcher::Fan::onViewUpdated(CHisView*, long, void*) {}

CAVWatcher::Fan::~Fan()
{
    CAVWatcher::getInstance()->unSubscribe(this);
}

CAVWatcher* CAVWatcher::getInstance()
{
    static CAVWatcher watcher;
    return &watcher;
}

CHisView* CAVWatcher::subscribe(Fan* fan)
{
    if (fan && !m_fans.contains(fan))
        m_fans.append(fan);
    return m_activeView;
}

void CAVWatcher::unSubscribe(Fan* fan)
{
    m_fans.removeAll(fan);
}

template <class Call> void CAVWatcher::tellFans(Call call)
{
    // Iterating a copy lets slots change m_fans; a fan added during delivery first hears the next
    // event.
    const QList<Fan*> fans = m_fans;
    for (Fan* fan : fans) {
        if (m_fans.contains(fan))
            call(fan);
    }
}

void CAVWatcher::activeViewChanged(CHisView* view)
{
    // Repeated reports of the same view are dropped.
    if (view == m_activeView)
        return;
    m_activeView = view;
    tellFans([view](Fan* fan) { fan->onActiveViewChanged(view); });
}

void CAVWatcher::viewKindChanged(CHisView* view)
{
    tellFans([view](Fan* fan) { fan->onViewKindChanged(view); });
}

void CAVWatcher::viewOpened(CHisView* view)
{
    tellFans([view](Fan* fan) { fan->onViewOpened(view); });
}

void CAVWatcher::documentActivated(CHisView* view)
{
    // Unlike activeViewChanged, this sets the view and notifies even when it is already active.
    m_activeView = view;
    tellFans([view](Fan* fan) { fan->onDocumentActivated(view); });
}

void CAVWatcher::viewUpdated(CHisView* view, long hint, void* object)
{
    tellFans([=](Fan* fan) { fan->onViewUpdated(view, hint, object); });
}

void CAVWatcher::viewClosed(CHisView* view)
{
    // A null view or one that is not active changes nothing and tells nobody.
    if (!view || view != m_activeView)
        return;
    m_activeView = nullptr;
    tellFans([](Fan* fan) { fan->onViewsReset(nullptr); });
}

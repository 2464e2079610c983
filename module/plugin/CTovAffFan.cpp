/*
 * Refreshes the pane's buttons when the host reports a different active view, remembering the last
 * view reported so that repeats cause no refresh.
 */
#include "CTovAffFan.h"

#include "CTovAffiliateDlgBar.h"

CTovAffFan::~CTovAffFan() = default;

void CTovAffFan::onViewsReset(CHisView*)
{
    // Null as the view leaves the pane to take the application's active view; clearing m_pLastView
    // makes the next view count as new even if it is the same one.
    if (m_pBar)
        m_pBar->updateButtons(nullptr, nullptr);
    m_pLastView = nullptr;
}

void CTovAffFan::viewChanged(CHisView* view)
{
    if (!m_pBar)
        return;
    if (view != m_pLastView)
        m_pBar->updateButtons(nullptr, view);
    // Updated every time, so a repeat of the same view causes no second refresh.
    m_pLastView = view;
}

#pragma once
// The pane's subscription to the host's active view: when the active view changes, the
// pane's buttons are refreshed, so Insert is usable only with a view that takes it.
#include "CAVWatcher.h"

class CTovAffiliateDlgBar;

class CTovAffFan : public CAVWatcher::Fan {
public:
    // bar: the pane that owns this fan (it outlives it).
    explicit CTovAffFan(CTovAffiliateDlgBar* bar) : m_pBar(bar) {}
    ~CTovAffFan() override;

    void onActiveViewChanged(CHisView* view) override { viewChanged(view); }
    // The host's views were reset: the buttons are refreshed from the application's
    // active view, and the next reported view counts as a change.
    void onViewsReset(CHisView* ignored) override;
    void onViewKindChanged(CHisView* view) override { viewChanged(view); }
    void onViewOpened(CHisView* view) override { viewChanged(view); }
    void onDocumentActivated(CHisView* view) override { viewChanged(view); }
    void onViewUpdated(CHisView*, long, void*) override {}

    CHisView* lastView() const { return m_pLastView; }

private:
    void viewChanged(CHisView* view);

    CTovAffiliateDlgBar* m_pBar;
    CHisView* m_pLastView = nullptr; // only compared, never reached through
};

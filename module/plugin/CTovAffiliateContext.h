#pragma once
// The module-wide pane context: the current pane, the insertion history and the history
// page, through which the pages, the insertions and the settings reach them. One
// instance, made on first use (reading the history) and released when the module
// unloads (writing it).
#include "CTovAffiliateHistoryMgr.h"

class CHisView;
class CTovAffiliateDlgBar;
class CTovAffiliateHistoryPage;
class CTovAffiliatePropertyPage;
class CTovAffiliateUser;
struct AffiliateServer;

class CTovAffiliateContext {
public:
    CTovAffiliateContext() = default;
    CTovAffiliateContext(const CTovAffiliateContext&) = delete;
    CTovAffiliateContext& operator=(const CTovAffiliateContext&) = delete;

    // Refreshes the current pane's buttons (see CTovAffiliateDlgBar::updateButtons);
    // nothing without a pane.
    void updateButtons(CTovAffiliatePropertyPage* page, CHisView* view);
    // The account of the current pane's selected combo entry; null with no pane or no
    // selection.
    CTovAffiliateUser* getSelectedAccount() const;
    // The catalogue's server of the selected account; null with no account or when the
    // catalogue has no such server.
    AffiliateServer* getSelectedServer() const;

    // The most recently constructed pane still alive (set and cleared by the pane).
    CTovAffiliateDlgBar* m_pBar = nullptr;
    // The history page while it exists (set and cleared by that page).
    CTovAffiliateHistoryPage* m_pHistoryPage = nullptr;
    // The insertion history, read when the context is made.
    CTovAffiliateHistoryMgr m_history;
};

// The context, made on first use.
CTovAffiliateContext* getAffiliateContext();
// The context when it has been made, else null (nothing is made or read).
CTovAffiliateContext* existingAffiliateContext();

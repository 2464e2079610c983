#pragma once
// The insertion history tab (template 2004, list control 2040). For now the page shell:
// the tab and its list control; the history list and its insertion come later.
#include "CTovAffiliatePropertyPage.h"

class CTovAffiliateHistoryPage : public CTovAffiliatePropertyPage {
    Q_OBJECT
public:
    CTovAffiliateHistoryPage();
    ~CTovAffiliateHistoryPage() override;

    void onInsert() override;
    // Fills the list again from the history store.
    void refreshList();
};

#pragma once
// The product search results tab (template 102, list control 2039). For now the page
// shell: the tab, its list control filling it and the View button's usability; the
// search, paging, views and thumbnails come with the results work.
#include "CTovAffiliatePropertyPage.h"

class CTovAffiliateProductPage : public CTovAffiliatePropertyPage {
    Q_OBJECT
public:
    CTovAffiliateProductPage();
    ~CTovAffiliateProductPage() override;

    void onInsert() override;
    // The results can always be switched between list and thumbnails.
    int canChangeView() override;

    // Called when the pane's account changes (in this order): take the pane's selected
    // account for the next search, stop the thumbnail loader, empty the result list.
    void takeSelectedAccount();
    void stopImageLoader();
    void clearResults();
};

#pragma once
// The affiliate parts tab (template 2002, list control 2038). For now the page shell:
// the tab and its list control; the part catalogue and its insertion come later.
#include "CTovAffiliatePropertyPage.h"

class CTovAffiliatePartPage : public CTovAffiliatePropertyPage {
    Q_OBJECT
public:
    CTovAffiliatePartPage();
    ~CTovAffiliatePartPage() override;

    void onInsert() override;
};

#include "CTovAffiliateProductPage.h"

CTovAffiliateProductPage::CTovAffiliateProductPage()
    : CTovAffiliatePropertyPage(102, 2039)
{
}

CTovAffiliateProductPage::~CTovAffiliateProductPage() = default;

void CTovAffiliateProductPage::onInsert() {}

int CTovAffiliateProductPage::canChangeView()
{
    return 1;
}

void CTovAffiliateProductPage::takeSelectedAccount() {}
void CTovAffiliateProductPage::stopImageLoader() {}
void CTovAffiliateProductPage::clearResults() {}

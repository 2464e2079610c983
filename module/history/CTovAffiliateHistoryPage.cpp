#include "CTovAffiliateHistoryPage.h"

CTovAffiliateHistoryPage::CTovAffiliateHistoryPage()
    : CTovAffiliatePropertyPage(2004, 2040)
{
}

CTovAffiliateHistoryPage::~CTovAffiliateHistoryPage() = default;

void CTovAffiliateHistoryPage::onInsert() {}

void CTovAffiliateHistoryPage::refreshList() {}

#include "CTovAffiliatePartPage.h"

CTovAffiliatePartPage::CTovAffiliatePartPage()
    : CTovAffiliatePropertyPage(2002, 2038)
{
}

CTovAffiliatePartPage::~CTovAffiliatePartPage() = default;

void CTovAffiliatePartPage::onInsert() {}

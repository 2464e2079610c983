#include "CTovAffiliateContext.h"

#include "AffiliateServer.h"
#include "CTovAffModule.h"
#include "CTovAffiliateDlgBar.h"
#include "CTovAffiliateUser.h"

namespace {

CTovAffiliateContext* g_context = nullptr;

void releaseContext()
{
    delete g_context;
    g_context = nullptr;
}

} // namespace

CTovAffiliateContext* getAffiliateContext()
{
    if (!g_context) {
        g_context = new CTovAffiliateContext;
        CTovAffModule::atUnload(releaseContext);
    }
    return g_context;
}

void CTovAffiliateContext::updateButtons(CTovAffiliatePropertyPage* page, CHisView* view)
{
    if (m_pBar)
        m_pBar->updateButtons(page, view);
}

CTovAffiliateUser* CTovAffiliateContext::getSelectedAccount() const
{
    return m_pBar ? m_pBar->selectedAccount() : nullptr;
}

AffiliateServer* CTovAffiliateContext::getSelectedServer() const
{
    const CTovAffiliateUser* account = getSelectedAccount();
    if (!account)
        return nullptr;
    return findServer(getServerList(), account->getServerName());
}

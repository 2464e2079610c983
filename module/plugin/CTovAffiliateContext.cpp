/*
 * Hands out the module's single pane context through FirstUse and answers the selection questions
 * by asking the current pane, then the server list.
 */
#include "CTovAffiliateContext.h"

#include "AffiliateServer.h"
#include "CTovAffModule.h"
#include "CTovAffiliateDlgBar.h"
#include "CTovAffiliateUser.h"

CTovAffiliateContext* getAffiliateContext()
{
    // Captureless lambdas, so they convert to the plain function pointers FirstUse takes.
    return CTovAffModule::FirstUse<CTovAffiliateContext>::get(
        [] { return new CTovAffiliateContext; }, [](CTovAffiliateContext* context) { delete context; });
}

CTovAffiliateContext* existingAffiliateContext()
{
    return CTovAffModule::FirstUse<CTovAffiliateContext>::peek();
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
    // Found by the account's server name in the server list; null when no server has it.
    return findServer(getServerList(), account->getServerName());
}

#include "CTovAffUtil.h"

#include "AffiliateAccountList.h"
#include "CTovAffiliateContext.h"
#include "CTovAffiliateDlgBar.h"
#include "Dialog.h"

#include <new>

namespace {

// The affiliate settings list.
constexpr int kSettingsDialog = 2000;

} // namespace

CTovAffUtil::CTovAffUtil() = default;

CTovAffUtil::~CTovAffUtil() = default;

CTovSizableControlBar* CTovAffUtil::getBar() const
{
    return new (std::nothrow) CTovAffiliateDlgBar;
}

void CTovAffUtil::setup()
{
    {
        // The settings dialog's own behaviour (adding, editing, checking and deleting
        // accounts) comes with the settings work; until then its template runs as it is.
        plat::Dialog dialog(kSettingsDialog);
        dialog.DoModal();
    }
    if (AffiliateAccountList* list = getAccountList())
        list->saveOnRelease = true;
    // Closing the settings refills the current pane's accounts.
    if (CTovAffiliateDlgBar* pane = getAffiliateContext()->m_pBar)
        pane->refreshAccounts();
}

extern "C" CTovAffiliateIF* tovaffCreatePlugin()
{
    return new (std::nothrow) CTovAffUtil;
}

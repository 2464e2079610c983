/*
 * Implements the plug-in object, whose getBar makes a new pane and whose setup runs the settings
 * dialog, and the C entry points that make the plug-in, give the version and release the module's
 * stores.
 */
#include "CTovAffUtil.h"

#include "AffiliateAccountList.h"
#include "CTovAffModule.h"
#include "CTovAffiliateDlgBar.h"
#include "AfxMainWnd.h"
#include "CTovAffiliateSetupDlg.h"

#include <new>

CTovAffUtil::CTovAffUtil() = default;

CTovAffUtil::~CTovAffUtil() = default;

CTovSizableControlBar* CTovAffUtil::getBar() const
{
    return new (std::nothrow) CTovAffiliateDlgBar;
}

void CTovAffUtil::setup()
{
    CTovAffiliateSetupDlg dialog(tov::afxGetMainWnd());
    dialog.DoModal();
    // Once the dialog closes, the account list, if it exists, is marked to be saved when it is
    // released.
    if (AffiliateAccountList* list = getAccountList())
        list->saveOnRelease = true;
    // Leaving here destroys the dialog, which makes the current pane refill its accounts.
}

// C linkage keeps these names unmangled; nothrow new yields null on failure.
extern "C" CTovAffiliateIF* tovaffCreatePlugin()
{
    return new (std::nothrow) CTovAffUtil;
}

extern "C" const char* tovaffModuleVersion()
{
    return TOV_VERSION;
}

extern "C" void tovaffModuleRelease()
{
    CTovAffModule::releaseAll();
}

/*
 * Builds a wizard page whose three strings are loaded through the resource chain, and finds its
 * sheet by casting the platform's sheet.
 */
#include "CTovWzdPage.h"

#include "CTovWzdSheet.h"
#include "ResourceChain.h"

CTovWzdPage::CTovWzdPage(int templateId, int captionId, int headerTitleId, int headerSubtitleId)
    : plat::WizardPage(templateId, plat::loadString(captionId), plat::loadString(headerTitleId),
                       plat::loadString(headerSubtitleId))
{
}

CTovWzdSheet* CTovWzdPage::GetParentSheet() const
{
    return dynamic_cast<CTovWzdSheet*>(sheet());
}

#pragma once
// The host's wizard page: a page of the platform's wizard frame made from four resource
// numbers, its dialog template and the string-table entries of its caption, header title
// and header subtitle (looked up through the resource chain, so a module's own).
#include "Wizard.h"

class CTovWzdSheet;

class CTovWzdPage : public plat::WizardPage {
    Q_OBJECT
public:
    CTovWzdPage(int templateId, int captionId, int headerTitleId, int headerSubtitleId);

    // The wizard the page was added to, or null.
    CTovWzdSheet* GetParentSheet() const;
};

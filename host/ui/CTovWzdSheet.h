#pragma once
// The host's wizard sheet: the platform's wizard frame. DoModal returns ID_WIZFINISH
// (12325) after Finish and IDCANCEL after Cancel; an empty caption shows the active
// page's caption.
#include "Wizard.h"

class CTovWzdSheet : public plat::WizardSheet {
    Q_OBJECT
public:
    CTovWzdSheet(const QString& caption, QWidget* parent = nullptr, int startPage = 0);

    // The sheet always runs as a wizard; kept for callers written against sheets that
    // switch modes.
    void SetWizardMode() { }
};

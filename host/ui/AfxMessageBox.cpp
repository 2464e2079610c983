/*
 * Shows a platform message box over the host's main window with an empty caption argument,
 * ignoring the help ID.
 */
#include "AfxMessageBox.h"

#include "AfxMainWnd.h"

namespace tov {

int afxMessageBox(const QString& text, unsigned type, unsigned helpId)
{
    (void)helpId;
    return plat::messageBox(afxGetMainWnd(), text, QString(), type);
}

} // namespace tov

#pragma once
// The host's message box, shown over the host's main window with the application's name
// as its caption. Type and result are the platform's (plat::MB_... and plat::IDOK...).
#include "MessageBox.h"

#include <QString>

namespace tov {

// Returns the ID of the button pressed. Help topics are not offered; helpId is accepted
// for the callers that pass one.
int afxMessageBox(const QString& text, unsigned type = plat::MB_OK, unsigned helpId = 0);

} // namespace tov

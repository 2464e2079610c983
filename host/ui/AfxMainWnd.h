#pragma once
// The host's main window: the one window that host commands are posted to and that the
// host's message boxes and the module's progress dialogs stand over.
#include <QPointer>

class QWidget;

namespace tov {

// The registered main window; without one (or once it is gone) the application's
// top-level main window, else the active top-level window, else null.
QWidget* afxGetMainWnd();
// Called by the host application once its main window exists; null unregisters. The
// window is not owned: it may be destroyed first, and is then forgotten.
void afxSetMainWnd(QWidget* window);

} // namespace tov

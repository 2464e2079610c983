#include "AfxMessageBox.h"

#include <QApplication>
#include <QMainWindow>

namespace tov {

namespace {

// The host's main window: its top-level main window, if it has one yet.
QWidget* hostMainWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (qobject_cast<QMainWindow*>(w))
            return w;
    }
    return nullptr;
}

} // namespace

int afxMessageBox(const QString& text, unsigned type, unsigned helpId)
{
    (void)helpId;
    return plat::messageBox(hostMainWindow(), text, QString(), type);
}

} // namespace tov

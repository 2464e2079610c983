/*
 * Holds a guarded pointer to the registered main window and falls back to scanning the top-level
 * widgets when none is held.
 */
#include "AfxMainWnd.h"

#include <QApplication>
#include <QMainWindow>
#include <QWidget>

namespace tov {

namespace {

QPointer<QWidget>& registered()
{
    static QPointer<QWidget> window;
    return window;
}

} // namespace

QWidget* afxGetMainWnd()
{
    if (QWidget* w = registered().data())
        return w;
    // Without a widget application, as in a console test, there are no windows to look for.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (qobject_cast<QMainWindow*>(w))
            return w;
    }
    return QApplication::activeWindow();
}

void afxSetMainWnd(QWidget* window)
{
    registered() = window ? window->window() : nullptr;
}

} // namespace tov

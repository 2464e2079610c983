/*
 * Finds the dock widget enclosing a window by walking up its parent chain, and gives a window's
 * contents rectangle, empty when null.
 */
#include "CTovTopDownContainer.h"

#include <QDockWidget>

QDockWidget* CTovTopDownContainer::getTDContainer(const QWidget* window)
{
    for (QWidget* w = const_cast<QWidget*>(window); w; w = w->parentWidget()) {
        if (auto* dock = qobject_cast<QDockWidget*>(w))
            return dock;
    }
    return nullptr;
}

QRect CTovTopDownContainer::getClientRect(const QWidget* window)
{
    return window ? window->contentsRect() : QRect();
}

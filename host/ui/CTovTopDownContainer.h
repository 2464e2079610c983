#pragma once
// Where a bar sits in the host: the dock that holds it, and the area it may fill.
#include <QRect>

class QDockWidget;
class QWidget;

class CTovTopDownContainer {
public:
    // The dock holding window (window itself when it is one), or null when undocked.
    static QDockWidget* getTDContainer(const QWidget* window);
    // The area of window its children may fill, in window's coordinates: all of it but
    // its contents margins; empty for a null window.
    static QRect getClientRect(const QWidget* window);
};

// The start-up baseline: a bare Qt Widgets program that shows one empty main window, of
// the size tovhost opens with, and measures itself as tovhost does (StartupProbe.h).
#include "StartupProbe.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv)
{
    StartupProbe probe;
    probe.mark("main");
    QApplication app(argc, argv);
    probe.mark("application");
    QMainWindow window;
    window.resize(1100, 760);
    probe.watch(&window);
    window.show();
    return app.exec();
}

// The start-up baseline: a bare Qt Widgets program that shows one empty main window, of
// the size tovhost opens with, and measures itself as tovhost does (StartupProbe.h).
// With --label TEXT the window shows one label of that text and nothing else: the least
// any window that draws text pays on top of the empty one (the font database, a font).
#include "StartupProbe.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>

#include <cstring>

int main(int argc, char** argv)
{
    StartupProbe probe;
    probe.mark("main");
    QApplication app(argc, argv);
    probe.mark("application");
    QMainWindow window;
    window.resize(1100, 760);
    if (argc == 3 && std::strcmp(argv[1], "--label") == 0)
        window.setCentralWidget(new QLabel(QString::fromUtf8(argv[2]), &window));
    probe.watch(&window);
    window.show();
    return app.exec();
}

#pragma once
// The program's ways out to the desktop, each in one place so that a test seam can take
// them: opening a web page in the browser, and drag and drop between windows.
#include <QPoint>
#include <Qt>
#include <memory>

class QMimeData;
class QUrl;
class QWidget;

namespace plat {

// Opens the address in the user's browser; with a test seam the seam gets it instead.
// False when nothing could open it.
bool openUrl(const QUrl& url);

// Drags data from source, as the platform's drag source does, and returns the action the
// drop ended with (Qt::IgnoreAction when it was not dropped). With a test seam no drag
// loop runs: the seam decides.
Qt::DropAction startDrag(QWidget* source, std::unique_ptr<QMimeData> data, Qt::DropActions actions,
                         Qt::DropAction defaultAction = Qt::CopyAction);

// Delivers a drop onto target at pos (target's coordinates) as a real one arrives: the
// drag enters, moves and is dropped, each refusal ending it. Returns the action the
// target accepted, or Qt::IgnoreAction.
Qt::DropAction dropOnto(QWidget* target, const QMimeData& data, const QPoint& pos, Qt::DropActions actions);

} // namespace plat

/*
 * Gives each of the program's hand-offs to the desktop one entry point. When TestSeam::current()
 * returns a seam, openUrl and startDrag report to it and return its answer instead of reaching the
 * browser or running a drag loop. dropOnto replays the enter, move and drop events of a real drop
 * on a widget.
 */
#include "Desktop.h"

#include "TestSeam.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

namespace plat {

bool openUrl(const QUrl& url)
{
    if (TestSeam* seam = TestSeam::current()) {
        seam->urlOpened(url);
        return seam->browserStarts();
    }
    return QDesktopServices::openUrl(url);
}

Qt::DropAction startDrag(QWidget* source, std::unique_ptr<QMimeData> data, Qt::DropActions actions,
                         Qt::DropAction defaultAction)
{
    if (!data)
        return Qt::IgnoreAction;
    // The seam sees the data by reference; it stays owned here and is destroyed on return.
    if (TestSeam* seam = TestSeam::current())
        return seam->dragStarted(source, *data, actions);
    auto* drag = new QDrag(source);
    // QDrag takes ownership of the mime data, hence the release.
    drag->setMimeData(data.release());
    return drag->exec(actions, defaultAction);
}

Qt::DropAction dropOnto(QWidget* target, const QMimeData& data, const QPoint& pos, Qt::DropActions actions)
{
    if (!target || !target->acceptDrops())
        return Qt::IgnoreAction;
    const Qt::MouseButtons buttons = Qt::LeftButton;
    QDragEnterEvent enter(pos, actions, &data, buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    if (!enter.isAccepted())
        return Qt::IgnoreAction;
    QDragMoveEvent move(pos, actions, &data, buttons, Qt::NoModifier);
    // Each event starts with the action the previous one accepted, so the target can narrow it
    // step by step.
    move.setDropAction(enter.dropAction());
    QApplication::sendEvent(target, &move);
    if (!move.isAccepted())
        return Qt::IgnoreAction;
    QDropEvent drop(QPointF(pos), actions, &data, buttons, Qt::NoModifier);
    drop.setDropAction(move.dropAction());
    QApplication::sendEvent(target, &drop);
    return drop.isAccepted() ? drop.dropAction() : Qt::IgnoreAction;
}

} // namespace plat

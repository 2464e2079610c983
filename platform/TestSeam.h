#pragma once
// The one place where tests and the host's automation scripts step into the user
// interface. When a seam is installed it is called whenever a modal dialog or a message
// box opens, and whenever a popup menu is shown:
// - a modal dialog calls dialogOpened once it is shown and its modal loop runs; the seam
//   reads and sets its controls by ID and presses its buttons (see DialogDriver), or
//   leaves it running (a progress dialog closes by itself);
// - a message box asks the seam for the answer and shows nothing;
// - a popup menu asks the seam for the chosen command and shows nothing;
// - a web address to open (openUrl) goes to the seam, and no browser starts;
// - a drag (startDrag) goes to the seam, which may drop it onto a window (dropOnto).
// Windows that are not modal (the pane and its pages) are reached through
// WindowDriver::findWindow. Without a seam everything runs for real. Every message box, answered by the seam or by
// the user, is recorded in a log that tests read and clear.
//
// User-interface thread only.
#include <QList>
#include <QString>
#include <Qt>

class QMimeData;
class QUrl;
class QWidget;

namespace plat {

class Dialog;
class Menu;

struct MessageBoxRecord {
    QString text;
    QString caption;
    unsigned type = 0;
    int answer = 0;
};

class TestSeam {
public:
    virtual ~TestSeam();

    virtual void dialogOpened(Dialog& dialog) = 0;
    virtual int messageBox(const QString& text, const QString& caption, unsigned type) = 0;
    // The command chosen from a popup menu, 0 to dismiss it. By default it is dismissed.
    virtual int popupMenu(const Menu& menu);
    // A web address the program opens; by default it is only dropped.
    virtual void urlOpened(const QUrl& url);
    // Whether a browser took the address (a machine may have none); by default one did.
    virtual bool browserStarts() const { return true; }
    // A drag started from source; the action it ended with (by default none).
    virtual Qt::DropAction dragStarted(QWidget* source, const QMimeData& data, Qt::DropActions actions);

    // The installed seam, or null.
    static TestSeam* current();
    // Installs a seam (null removes it) and returns the one it replaces.
    static TestSeam* install(TestSeam* seam);

    // Every message box shown since the log was last cleared, oldest first.
    static QList<MessageBoxRecord> messageBoxes();
    static void clearMessageBoxes();
    // Adds a box to the log (called by messageBox).
    static void recordMessageBox(const MessageBoxRecord& record);
};

} // namespace plat

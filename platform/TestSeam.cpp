/*
 * Keeps the installed seam and the message-box log as function-local statics shared by the whole
 * process. It also supplies the default hooks: popup menus are dismissed, addresses are dropped
 * and drags are ignored.
 */
#include "TestSeam.h"

namespace plat {

namespace {

TestSeam*& installed()
{
    static TestSeam* seam = nullptr;
    return seam;
}

QList<MessageBoxRecord>& log()
{
    static QList<MessageBoxRecord> records;
    return records;
}

} // namespace

TestSeam::~TestSeam() = default;

int TestSeam::popupMenu(const Menu&) { return 0; }

void TestSeam::urlOpened(const QUrl&) { }

Qt::DropAction TestSeam::dragStarted(QWidget*, const QMimeData&, Qt::DropActions) { return Qt::IgnoreAction; }

TestSeam* TestSeam::current() { return installed(); }

// Returning the previous seam lets a caller such as ScopedSeam restore it later.
TestSeam* TestSeam::install(TestSeam* seam)
{
    TestSeam* previous = installed();
    installed() = seam;
    return previous;
}

// Returns the list by value, so clearing the log later does not change a list already read.
QList<MessageBoxRecord> TestSeam::messageBoxes() { return log(); }

void TestSeam::clearMessageBoxes() { log().clear(); }

void TestSeam::recordMessageBox(const MessageBoxRecord& record) { log().append(record); }

} // namespace plat

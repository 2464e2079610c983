/*
 * Drives the host's main window from a parsed script. run settles pending events, then runCommands
 * executes the lines one at a time through execute, which turns each command name into a window
 * action or a check; any mismatch goes through fail. When a command opens a modal dialog, the seam
 * calls dialogOpened, which runs the next lines from inside that dialog's loop, while m_dialogs
 * records the nesting so openDialog and windowWith act on the innermost dialog. Nested runs share
 * m_next and m_error, so the first failure stops every level. expect-message consumes the logged
 * message boxes in order through m_messagesSeen.
 */
#include "ScriptRunner.h"

#include "BackgroundWork.h"
#include "CommandIds.h"
#include "Dialog.h"
#include "HostMainWindow.h"
#include "MessageBox.h"
#include "PageViews.h"
#include "PropertySheet.h"
#include "WindowControls.h"
#include "WindowDriver.h"
#include "WindowMessages.h"
#include "Wizard.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QElapsedTimer>
#include <QPixmap>
#include <QScrollBar>
#include <QTextBlock>
#include <QThread>
#include <QTextCursor>

namespace {

// The progress dialog of a worker closes by itself; the script waits it out.
constexpr int ProgressDialogTemplate = 9035;

// Reads a whole file. ok tells an unreadable file apart from an empty one, since both return empty
// bytes.
QByteArray fileBytes(const QString& path, bool* ok)
{
    QFile file(path);
    *ok = file.open(QIODevice::ReadOnly);
    return *ok ? file.readAll() : QByteArray();
}

// Where in the view a drop lands before the character at position: the view is scrolled
// first, as its user scrolls it, until that spot is in sight (a point outside the view
// does not map back to that spot). The caret stays where it is.
QPoint dropPointInSight(SourceView* view, int position)
{
    // A separate cursor on the document, so measuring the spot leaves the view's caret and
    // selection untouched.
    QTextCursor cursor(view->document());
    cursor.setPosition(position);
    const QRect sight = view->viewport()->rect();
    QRect spot = view->cursorRect(cursor);
    // Scrolls only when the spot's rectangle reaches past the top or bottom of the viewport.
    if (spot.top() < sight.top() || spot.bottom() > sight.bottom()) {
        // The vertical scroll bar counts lines: a few lines above the spot stay in sight.
        const int lines = qMax(1, sight.height() / qMax(1, spot.height()));
        // Example: a 300-pixel viewport with 15-pixel lines holds 20 lines, so the bar goes to the
        // block's first line minus 6, which keeps six lines above the spot.
        view->verticalScrollBar()->setValue(cursor.block().firstLineNumber() - lines / 3);
        // Measured again, because scrolling moved the spot within the viewport.
        spot = view->cursorRect(cursor);
    }
    if (spot.left() < sight.left() || spot.right() > sight.right()) {
        QScrollBar* across = view->horizontalScrollBar();
        // Puts the spot's left edge about a third of the way across. Example: a spot at x 900 in a
        // 600-wide view scrolls 900 - 200 = 700 further, so its left edge lands at 200.
        across->setValue(across->value() + spot.left() - sight.width() / 3);
        spot = view->cursorRect(cursor);
    }
    // The caret rectangle's centre, in viewport coordinates, which are the coordinates the drop is
    // delivered in.
    return spot.center();
}

} // namespace

// The progress dialog's template is given to letRun, and dialogOpened hands that same template
// back to the seam's own rule instead of running lines in it.
ScriptRunner::ScriptRunner(ParsedScript script, const QString& baseDir)
    : m_script(std::move(script))
    , m_baseDir(baseDir)
{
    letRun(ProgressDialogTemplate);
    // Failures reported through the seam become script failures through fail. The reporter that
    // was installed before is kept for the destructor.
    m_previousReporter = plat::ScopedSeam::setFailureReporter([this](const QString& message) { fail(message); });
}

ScriptRunner::~ScriptRunner()
{
    // Puts the earlier reporter back, so that no reporter is left calling fail on a destroyed
    // runner.
    plat::ScopedSeam::setFailureReporter(std::move(m_previousReporter));
}

// Several rounds, because handling one event can post more, such as a posted command that posts
// another or a deleteLater. Deferred deletions are sent explicitly because a plain
// sendPostedEvents call does not deliver them.
void ScriptRunner::settle()
{
    for (int round = 0; round < 5; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
}

bool ScriptRunner::run(HostMainWindow& window)
{
    m_window = &window;
    // Handles whatever the window posted while starting up, before the first line acts on it.
    settle();
    runCommands(nullptr);
    // After a clean run, every message box beyond those named by expect-message fails the script,
    // and their texts are listed joined by " | ".
    if (m_error.isEmpty()) {
        const QList<plat::MessageBoxRecord> boxes = TestSeam::messageBoxes();
        QStringList unnamed;
        for (qsizetype i = m_messagesSeen; i < boxes.size(); ++i)
            unnamed.append(boxes[i].text);
        if (!unnamed.isEmpty())
            m_error = QStringLiteral("message boxes no expect-message named: %1").arg(unnamed.join(QStringLiteral(" | ")));
    }
    // Cleared so that a failure reported after the run carries no line prefix.
    m_current = nullptr;
    return m_error.isEmpty();
}

// Nested calls, one for each open dialog, advance the same m_next. When an inner run returns
// because its dialog closed, the outer run goes on with the next unread line.
void ScriptRunner::runCommands(plat::Dialog* dialog)
{
    while (m_error.isEmpty() && m_next < m_script.commands.size()) {
        // Checked before each line: once the dialog this run serves has closed, control goes back
        // to dialogOpened and from there to the command that opened the dialog.
        if (dialog && !dialog->isVisible())
            return;
        // m_next moves on before the command runs, so a dialog that this command opens starts at
        // the following line.
        m_current = &m_script.commands[m_next++];
        // Each false result of execute comes through fail, so m_error is already set when the loop
        // stops here.
        if (!execute(*m_current))
            break;
        // Lets the command's posted work and redraws finish before the next line checks or acts.
        settle();
    }
}

// Called when a modal dialog opens. It returns only once the script's lines end, fail, or close
// the dialog.
void ScriptRunner::dialogOpened(plat::Dialog& dialog)
{
    // Nothing of the script is left to act on it (or it runs by itself): the seam's own
    // rule reports it and closes it.
    if (dialog.seamTemplateId() == ProgressDialogTemplate || m_next >= m_script.commands.size() || !m_error.isEmpty()) {
        plat::ScopedSeam::dialogOpened(dialog);
        return;
    }
    // A QPointer, because the lines may close and delete the dialog; alive then reads null.
    QPointer<plat::Dialog> alive(&dialog);
    // Appended last, so openDialog and windowWith pick this dialog while it is open.
    m_dialogs.append(alive);
    runCommands(&dialog);
    m_dialogs.removeAll(alive);
    // The script ended or failed with the dialog still open: close it so the program
    // can unwind and report.
    if (alive && alive->isVisible()) {
        // An earlier failure keeps its own reason; only a clean script that ends early is failed
        // here.
        if (m_error.isEmpty())
            fail(QStringLiteral("the script ended with dialog %1 open").arg(dialog.seamTemplateId()));
        // Cancelling ends the dialog's loop, so the command that opened it can return.
        alive->EndDialog(plat::IDCANCEL);
    }
}

// Boxes that ask something go to the base seam, which answers them from the script.
int ScriptRunner::messageBox(const QString& text, const QString& caption, unsigned type)
{
    // A box that only informs needs no answer; expect-message reads it from the log.
    if ((type & plat::MB_TYPEMASK) == plat::MB_OK)
        return plat::IDOK;
    return plat::ScopedSeam::messageBox(text, caption, type);
}

bool ScriptRunner::fail(const QString& reason)
{
    if (m_error.isEmpty())
        m_error = m_current ? QStringLiteral("line %1: %2").arg(m_current->line).arg(reason) : reason;
    return false;
}

// Relative paths resolve against the script's base directory, and absolute paths come back
// unchanged.
QString ScriptRunner::path(const QString& relative) const
{
    return QDir(m_baseDir).absoluteFilePath(relative);
}

// Walks from the innermost dialog outward and skips entries whose dialog was already destroyed;
// null when no dialog is open.
plat::Dialog* ScriptRunner::openDialog() const
{
    for (qsizetype i = m_dialogs.size() - 1; i >= 0; --i) {
        if (m_dialogs[i])
            return m_dialogs[i];
    }
    return nullptr;
}

// An open dialog wins even when it lacks the ID. Otherwise the window the driver finds for the ID
// counts only when it is the pane or lies inside it, so controls of other windows are never
// reached.
plat::WindowControls* ScriptRunner::windowWith(int id) const
{
    if (plat::Dialog* dialog = openDialog())
        return &dialog->controls();
    QWidget* pane = m_window->pane();
    plat::WindowControls* controls = plat::WindowDriver::findWindowWithControl(id);
    if (!pane || !controls || !controls->window()
        || (controls->window() != pane && !pane->isAncestorOf(controls->window())))
        return nullptr;
    return controls;
}

QWidget* ScriptRunner::control(int id) const
{
    plat::WindowControls* controls = windowWith(id);
    return controls ? plat::WindowDriver(*controls).control(id) : nullptr;
}

// Argument 0 is the text and the optional argument 1 its 1-based occurrence.
bool ScriptRunner::placeCaret(const ScriptCommand& command, bool after, bool select)
{
    const QString& text = command.arguments[0];
    const int occurrence = command.arguments.size() > 1 ? command.arguments[1].toInt() : 1;
    const QString source = m_window->pageSource();
    qsizetype at = -1;
    // Each search starts one past the previous match, so occurrences may overlap. For example, the
    // second "aa" in "aaa" is found at 1.
    for (int i = 0; i < occurrence; ++i) {
        at = source.indexOf(text, at + 1);
        if (at < 0)
            return fail(QStringLiteral("occurrence %1 of \"%2\" is not in the source").arg(occurrence).arg(text));
    }
    SourceView* view = m_window->sourceView();
    // Focused as a click would focus it, so that lines which follow act on the source view.
    view->setFocus();
    // Anchor at the text's start and caret at its end: the found text is selected, with the caret
    // after it.
    if (select)
        view->setCaret(int(at + text.size()), int(at));
    else
        view->setCaret(int(after ? at + text.size() : at));
    return true;
}

// Controls that are disabled or hidden are refused, since a user could not focus them either.
QWidget* ScriptRunner::focusControl(int id)
{
    plat::WindowControls* controls = windowWith(id);
    QWidget* control = controls ? plat::WindowDriver(*controls).control(id) : nullptr;
    if (!control || !control->isEnabled() || !control->isVisible()) {
        fail(QStringLiteral("control %1 cannot take the focus").arg(id));
        return nullptr;
    }
    // The window is activated first, so that QApplication::focusWidget, which typeInto reads next,
    // reports this control.
    control->window()->activateWindow();
    QApplication::setActiveWindow(control->window());
    control->setFocus(Qt::TabFocusReason);
    return control;
}

// The keys go to the source view unless argument 1 names a control.
bool ScriptRunner::typeInto(const ScriptCommand& command)
{
    QWidget* view = m_window->sourceView();
    if (command.arguments.size() > 1) {
        // A key for a control: it goes to what takes the focus when the control is given
        // it (a list passes it on to the view it shows).
        QWidget* control = focusControl(command.arguments[1].toInt());
        if (!control)
            return false;
        // Falls back to the control itself when no widget took the focus.
        view = QApplication::focusWidget() ? QApplication::focusWidget() : control;
    }
    view->setFocus();
    struct Key {
        int key;
        Qt::KeyboardModifiers modifiers;
        QString text;
    };
    QList<Key> keys;
    // key parses one portable name such as "Ctrl+Z" into a key and its modifiers, with no text.
    // Only the first combination of a sequence is used.
    if (command.name == QLatin1String("key")) {
        const QKeySequence sequence = QKeySequence::fromString(command.arguments[0], QKeySequence::PortableText);
        if (sequence.isEmpty() || sequence[0].key() == Qt::Key_unknown)
            return fail(QStringLiteral("\"%1\" names no key").arg(command.arguments[0]));
        const QKeyCombination combination = sequence[0];
        keys.append({combination.key(), combination.keyboardModifiers(), QString()});
    } else {
        // type sends each character as its own event, with key code 0 and the character as text. A
        // newline becomes Return with "\r" text, as an Enter press.
        for (const QChar c : command.arguments[0]) {
            if (c == QLatin1Char('\n'))
                keys.append({Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r")});
            else
                keys.append({0, Qt::NoModifier, QString(c)});
        }
    }
    for (const Key& k : keys) {
        // Press and release are delivered at once to the widget, not queued.
        QKeyEvent press(QEvent::KeyPress, k.key, k.modifiers, k.text);
        QApplication::sendEvent(view, &press);
        QKeyEvent release(QEvent::KeyRelease, k.key, k.modifiers, k.text);
        QApplication::sendEvent(view, &release);
    }
    return true;
}

// One branch for each command name, and any other name fails at the end. Arguments are read by
// index, so each line must carry every argument its command reads.
bool ScriptRunner::execute(const ScriptCommand& c)
{
    const QString& name = c.name;
    const QStringList& a = c.arguments;
    HostMainWindow& w = *m_window;
    if (name == QLatin1String("open")) {
        // A page that cannot be opened shows a message, which the script expects. A big
        // page is read in the background: the next line acts on it once it is shown.
        w.openPage(path(a[0]));
        // Waits for a background read, handling events for up to 10 ms a turn and sleeping 1 ms
        // between turns.
        while (w.isOpening()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            QThread::msleep(1);
        }
        return true;
    }
    if (name == QLatin1String("new")) {
        w.newPage();
        return true;
    }
    if (name == QLatin1String("menu")) {
        // The menu item is found by the QObject name of the action among the window's children.
        QAction* action = w.findChild<QAction*>(a[0]);
        if (!action || !action->isEnabled())
            return fail(QStringLiteral("the menu item %1 is not available").arg(a[0]));
        action->trigger();
        return true;
    }
    if (name == QLatin1String("caret"))
        return placeCaret(c, false, false);
    if (name == QLatin1String("caret-after"))
        return placeCaret(c, true, false);
    if (name == QLatin1String("select"))
        return placeCaret(c, false, true);
    if (name == QLatin1String("focus")) {
        // Any argument other than source or preview is taken as a control ID.
        if (a[0] != QLatin1String("source") && a[0] != QLatin1String("preview"))
            return focusControl(a[0].toInt()) != nullptr;
        QWidget* view = a[0] == QLatin1String("source") ? static_cast<QWidget*>(w.sourceView()) : w.previewView();
        view->activateWindow();
        view->setFocus(Qt::OtherFocusReason);
        return true;
    }
    if (name == QLatin1String("press") || name == QLatin1String("insert")) {
        // insert presses the control with ID 1006; press takes the ID from argument 0.
        const int id = name == QLatin1String("insert") ? 1006 : a[0].toInt();
        plat::WindowControls* controls = windowWith(id);
        return (controls && plat::WindowDriver(*controls).press(id))
            || fail(QStringLiteral("control %1 cannot be pressed").arg(id));
    }
    if (name == QLatin1String("settext")) {
        const int id = a[0].toInt();
        plat::WindowControls* controls = windowWith(id);
        return (controls && plat::WindowDriver(*controls).setText(id, a[1]))
            || fail(QStringLiteral("control %1 takes no text").arg(id));
    }
    if (name == QLatin1String("choose")) {
        const int id = a[0].toInt();
        const int row = a[1].toInt();
        plat::WindowControls* controls = windowWith(id);
        return (controls && plat::WindowDriver(*controls).select(id, row))
            || fail(QStringLiteral("row %1 of control %2 cannot be chosen").arg(row).arg(id));
    }
    if (name == QLatin1String("tab")) {
        // The index selects a page on the property sheet's tab control.
        const int id = plat::PropertySheet::kTabControlId;
        const int index = a[0].toInt();
        plat::WindowControls* controls = windowWith(id);
        return (controls && plat::WindowDriver(*controls).select(id, index))
            || fail(QStringLiteral("the pane has no tab %1").arg(index));
    }
    if (name == QLatin1String("answer")) {
        // Queues the answer named by argument 0 for a box that asks something.
        answerMessageBox(AutomationScript::answerNamed(a[0]));
        return true;
    }
    if (name == QLatin1String("command")) {
        const int id = a[0].toInt();
        // Posted, as the pane posts it: it runs once the current command has returned.
        return plat::postCommand(&w, id) || fail(QStringLiteral("command %1 was not posted").arg(id));
    }
    if (name == QLatin1String("wait")) {
        // Settles, optionally keeps handling events for argument 0 milliseconds in 20 ms slices,
        // then settles again so that work started by expired timers is done.
        settle();
        if (!a.isEmpty()) {
            // Timers of the program (the preview follows edits after a pause) run out.
            QElapsedTimer waited;
            waited.start();
            while (waited.elapsed() < a[0].toInt())
                QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            settle();
        }
        return true;
    }
    if (name == QLatin1String("type") || name == QLatin1String("key"))
        return typeInto(c);
    if (name == QLatin1String("expect-notice"))
        return w.notice().contains(a[0]) || fail(QStringLiteral("the notice says \"%1\"").arg(w.notice()));
    if (name == QLatin1String("insert-html"))
        return w.insertAtCaret(a[0]) || fail(QStringLiteral("nothing was inserted"));
    if (name == QLatin1String("save"))
        return (a.isEmpty() ? w.save() : w.saveAs(path(a[0]))) || fail(QStringLiteral("the page was not saved"));
    if (name == QLatin1String("screenshot")) {
        // The innermost dialog when one is open, else the main window; argument 1 "pane" picks the
        // pane instead.
        QWidget* target = openDialog() ? static_cast<QWidget*>(openDialog()) : &w;
        if (a.size() > 1) {
            if (a[1] != QLatin1String("pane") || !w.pane())
                return fail(QStringLiteral("there is no %1 to take a picture of").arg(a[1]));
            target = w.pane();
        }
        const QString file = path(a[0]);
        // Creates the picture's folder first, so that a new subfolder in the path is not a
        // failure.
        QDir().mkpath(QFileInfo(file).absolutePath());
        return target->grab().save(file, "PNG") || fail(QStringLiteral("cannot write %1").arg(file));
    }
    if (name == QLatin1String("expect-dialog")) {
        plat::Dialog* dialog = openDialog();
        // Reports 0 as the open template when no dialog is open.
        if (!dialog || dialog->seamTemplateId() != a[0].toInt())
            return fail(QStringLiteral("dialog %1 is not open (open: %2)").arg(a[0]).arg(dialog ? dialog->seamTemplateId() : 0));
        return true;
    }
    if (name == QLatin1String("wizard")) {
        auto* wizard = qobject_cast<plat::WizardSheet*>(openDialog());
        if (!wizard)
            return fail(QStringLiteral("no wizard is open"));
        // Any word other than back, next or finish presses Cancel.
        const int id = a[0] == QLatin1String("back") ? plat::ID_WIZBACK
            : a[0] == QLatin1String("next")          ? plat::ID_WIZNEXT
            : a[0] == QLatin1String("finish")        ? plat::ID_WIZFINISH
                                                     : plat::IDCANCEL;
        return plat::WindowDriver(wizard->controls()).press(id)
            || fail(QStringLiteral("the wizard's %1 button cannot be pressed").arg(a[0]));
    }
    if (name == QLatin1String("expect-page")) {
        auto* wizard = qobject_cast<plat::WizardSheet*>(openDialog());
        const int shown = wizard ? wizard->activePageTemplateId() : 0;
        return shown == a[0].toInt() || fail(QStringLiteral("the wizard shows page %1, not %2").arg(shown).arg(a[0]));
    }
    if (name == QLatin1String("context-menu")) {
        const int id = a[0].toInt();
        const int command = a[1].toInt();
        plat::WindowControls* controls = windowWith(id);
        // The command to choose is set before the menu opens; a count of shown menus that did not
        // grow means no menu appeared.
        const qsizetype shownBefore = shownMenus().size();
        chooseMenuCommand(command);
        if (!controls || !plat::WindowDriver(*controls).openContextMenu(id) || shownMenus().size() == shownBefore)
            return fail(QStringLiteral("control %1 has no context menu").arg(id));
        // Command 0 only opens the menu, for expect-menu to look at, and dismisses it.
        const plat::Menu::Item* item = shownMenus().constLast().findItem(command);
        if (command != 0 && (!item || !item->enabled))
            return fail(QStringLiteral("the context menu of control %1 has no enabled command %2").arg(id).arg(command));
        return true;
    }
    if (name == QLatin1String("drag")) {
        // Arguments: the list control, its row, and text in the source before whose first
        // occurrence the drop lands.
        const int id = a[0].toInt();
        const int row = a[1].toInt();
        const QString source = w.pageSource();
        const qsizetype at = source.indexOf(a[2]);
        if (at < 0)
            return fail(QStringLiteral("\"%1\" is not in the source").arg(a[2]));
        SourceView* view = w.sourceView();
        // The drop point is registered before the drag starts, and computing it may scroll the
        // source view.
        dropNextDragOn(view->viewport(), dropPointInSight(view, int(at)));
        // Comparing counts of started drags fails a dragRow that returns true without starting a
        // drag.
        const qsizetype dragsBefore = startedDrags().size();
        plat::WindowControls* controls = windowWith(id);
        if (!controls || !plat::WindowDriver(*controls).dragRow(id, row) || startedDrags().size() == dragsBefore)
            return fail(QStringLiteral("nothing was dragged from row %1 of control %2").arg(row).arg(id));
        return true;
    }
    if (name == QLatin1String("wait-thumbnails"))
        return plat::waitForBackgroundWork(60000) || fail(QStringLiteral("the thumbnails did not load within 60 s"));
    if (name == QLatin1String("expect-image") || name == QLatin1String("expect-view")) {
        const int id = a[0].toInt();
        plat::WindowControls* controls = windowWith(id);
        if (!controls || !control(id))
            return fail(QStringLiteral("there is no control %1").arg(id));
        const plat::WindowDriver driver(*controls);
        if (name == QLatin1String("expect-view")) {
            const QString view = driver.listView(id);
            return view == a[1] || fail(QStringLiteral("control %1 shows \"%2\", not \"%3\"").arg(id).arg(view, a[1]));
        }
        // thumbnail accepts any picture index of 3 or more; any other value must match the index
        // exactly.
        const int image = driver.rowImage(id, a[1].toInt());
        const bool thumbnail = a[2] == QLatin1String("thumbnail");
        return (thumbnail ? image >= 3 : image == a[2].toInt())
            || fail(QStringLiteral("row %1 of control %2 shows picture %3, not %4").arg(a[1]).arg(id).arg(image).arg(a[2]));
    }
    if (name == QLatin1String("expect-rows") || name == QLatin1String("expect-row")) {
        const int id = a[0].toInt();
        plat::WindowControls* controls = windowWith(id);
        if (!controls || !control(id))
            return fail(QStringLiteral("there is no control %1").arg(id));
        const plat::WindowDriver driver(*controls);
        const int rows = int(driver.itemTexts(id).size());
        if (name == QLatin1String("expect-rows"))
            return rows == a[1].toInt() || fail(QStringLiteral("control %1 has %2 rows, not %3").arg(id).arg(rows).arg(a[1]));
        const int row = a[1].toInt();
        // A row past the last gives empty text and fails. Joining the row's texts with " | " lets
        // argument 2 match the text of any column.
        const QString texts = row < rows ? driver.rowTexts(id, row).join(QStringLiteral(" | ")) : QString();
        return (row < rows && texts.contains(a[2]))
            || fail(QStringLiteral("row %1 of control %2 shows \"%3\", not \"%4\"").arg(row).arg(id).arg(texts, a[2]));
    }
    if (name == QLatin1String("expect-menu")) {
        if (shownMenus().isEmpty())
            return fail(QStringLiteral("no popup menu was shown"));
        const plat::Menu::Item* item = shownMenus().constLast().findItem(a[0].toInt());
        if (!item)
            return fail(QStringLiteral("the last popup menu has no command %1").arg(a[0]));
        // "1" expects the command enabled; any other value expects it disabled.
        return item->enabled == (a[1] == QLatin1String("1"))
            || fail(QStringLiteral("command %1 is %2").arg(a[0], item->enabled ? "enabled" : "disabled"));
    }
    if (name == QLatin1String("expect-text")) {
        QWidget* target = control(a[0].toInt());
        if (!target)
            return fail(QStringLiteral("there is no control %1").arg(a[0]));
        // The text comes through the driver, which reads the control as the program sees it.
        const QString text = plat::WindowDriver(*windowWith(a[0].toInt())).text(a[0].toInt());
        return text == a[1] || fail(QStringLiteral("control %1 shows \"%2\", not \"%3\"").arg(a[0], text, a[1]));
    }
    if (name == QLatin1String("expect-enabled")) {
        QWidget* target = control(a[0].toInt());
        if (!target)
            return fail(QStringLiteral("there is no control %1").arg(a[0]));
        return target->isEnabled() == (a[1] == QLatin1String("1"))
            || fail(QStringLiteral("control %1 is %2").arg(a[0], target->isEnabled() ? "enabled" : "disabled"));
    }
    if (name == QLatin1String("expect-message")) {
        const QList<plat::MessageBoxRecord> boxes = TestSeam::messageBoxes();
        // Each expect-message consumes the next unread box in order and passes when its text
        // contains argument 0.
        if (m_messagesSeen >= boxes.size())
            return fail(QStringLiteral("no message box was shown (expected \"%1\")").arg(a[0]));
        const QString text = boxes[m_messagesSeen++].text;
        return text.contains(a[0]) || fail(QStringLiteral("the message box said \"%1\", not \"%2\"").arg(text, a[0]));
    }
    if (name == QLatin1String("expect-source"))
        return w.pageSource().contains(a[0]) || fail(QStringLiteral("the source lacks \"%1\"").arg(a[0]));
    if (name == QLatin1String("expect-no-source"))
        return !w.pageSource().contains(a[0]) || fail(QStringLiteral("the source holds \"%1\"").arg(a[0]));
    if (name == QLatin1String("expect-title"))
        return w.windowTitle().contains(a[0]) || fail(QStringLiteral("the title is \"%1\"").arg(w.windowTitle()));
    if (name == QLatin1String("expect-file")) {
        bool okA = false;
        bool okB = false;
        const QByteArray actual = fileBytes(path(a[0]), &okA);
        const QByteArray expected = fileBytes(path(a[1]), &okB);
        if (!okA || !okB)
            return fail(QStringLiteral("cannot read %1").arg(okA ? a[1] : a[0]));
        if (actual != expected) {
            // Finds the first byte that differs. For example, "abc" against "abd" gives 2; when
            // one file is a prefix of the other, the shorter length is reported.
            qsizetype at = 0;
            while (at < actual.size() && at < expected.size() && actual[at] == expected[at])
                ++at;
            return fail(QStringLiteral("%1 differs from %2 at byte %3").arg(a[0], a[1]).arg(at));
        }
        return true;
    }
    if (name == QLatin1String("expect-url")) {
        // Only the last URL opened is checked, and a containing match is enough.
        const QString last = openedUrls().isEmpty() ? QString() : openedUrls().constLast().toString();
        return last.contains(a[0]) || fail(QStringLiteral("the last URL opened is \"%1\"").arg(last));
    }
    if (name == QLatin1String("expect-pane"))
        return (w.pane() != nullptr) == (a[0] == QLatin1String("1"))
            || fail(w.pane() ? QStringLiteral("the pane is docked") : QStringLiteral("there is no pane"));
    return fail(QStringLiteral("unknown command %1").arg(name));
}

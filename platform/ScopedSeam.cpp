/*
 * Implements the scoped test seam. The constructor installs it in place of the current seam and
 * empties the message-box log, and the destructor puts the previous seam back, so seams nest like
 * scopes. Each hook uses what the test queued beforehand: answers and menu commands come off the
 * front of their lists, dialog actions are taken by the first matching template, and the drop
 * target is used once. Anything with nothing queued goes to reportFailure with its title and text
 * and is then answered with a cancelling choice. Every seam shares one process-wide reporter.
 */
#include "ScopedSeam.h"

#include "CommandIds.h"
#include "ControlBehavior.h"
#include "Desktop.h"
#include "Dialog.h"
#include "DialogDriver.h"
#include "MessageBox.h"

#include <QMimeData>
#include <QtGlobal>

namespace plat {

namespace {

// A function-local static, so one reporter is shared by every ScopedSeam and exists before any of
// them. An empty function means reportFailure falls back to qCritical.
ScopedSeam::FailureReporter& reporter()
{
    static ScopedSeam::FailureReporter report;
    return report;
}

// What a dialog says: its labels and group titles, in order.
QString dialogText(const Dialog& dialog)
{
    QStringList texts;
    for (int id : dialog.controlIds())
        texts.append(Dialog::controlText(dialog.GetDlgItem(id)));
    // Second pass over every descendant widget: any widget whose behaviour marks it as decoration
    // adds its non-empty text. These are found by widget, not by ID.
    for (const QWidget* w : dialog.findChildren<QWidget*>()) {
        const ControlBehavior* behavior = ControlBehavior::ofWidget(w);
        if (behavior && behavior->isDecoration() && !behavior->text(w).isEmpty())
            texts.append(behavior->text(w));
    }
    // Removes controls without text, so the join has no empty segments: "Name", "" and "OK" give
    // "Name / OK".
    texts.removeAll(QString());
    return texts.join(QStringLiteral(" / "));
}

} // namespace

// The replaced seam is kept for the destructor, which reinstalls it even when it was null.
ScopedSeam::ScopedSeam()
    : m_previous(TestSeam::install(this))
{
    TestSeam::clearMessageBoxes();
}

ScopedSeam::~ScopedSeam()
{
    TestSeam::install(m_previous);
}

ScopedSeam::FailureReporter ScopedSeam::setFailureReporter(FailureReporter report)
{
    // Swaps in the new reporter and hands back the old one, so a caller can put it back.
    return std::exchange(reporter(), std::move(report));
}

void ScopedSeam::reportFailure(const QString& message)
{
    if (reporter())
        reporter()(message);
    else
        qCritical("%s", qPrintable(message));
}

void ScopedSeam::answerMessageBox(int answer) { m_answers.append(answer); }

void ScopedSeam::answerMessageBoxesWith(Answerer answerer) { m_answerer = std::move(answerer); }

int ScopedSeam::defaultButton(const QString&, const QString&, unsigned type) { return messageBoxDefaultAnswer(type); }

void ScopedSeam::onDialog(int templateId, DialogAction action)
{
    m_actions.append({templateId, std::move(action)});
}

void ScopedSeam::letRun(int templateId) { m_selfClosing.insert(templateId); }

void ScopedSeam::chooseMenuCommand(int commandId) { m_menuChoices.append(commandId); }

void ScopedSeam::dropNextDragOn(QWidget* target, const QPoint& pos)
{
    m_dropTarget = target;
    m_dropPos = pos;
}

void ScopedSeam::dialogOpened(Dialog& dialog)
{
    const int templateId = dialog.seamTemplateId();
    m_opened.append(templateId);
    // The first match in queue order wins. ID 0 is a wildcard, so an action queued for 0 ahead of
    // one for this template takes the dialog first.
    for (qsizetype i = 0; i < m_actions.size(); ++i) {
        if (m_actions[i].templateId == 0 || m_actions[i].templateId == templateId) {
            // Taken off the queue first: the action may open further dialogs.
            const DialogAction action = m_actions.takeAt(i).action;
            // The action runs while the dialog's modal loop waits here, and closing the dialog is
            // left to it.
            DialogDriver driver(dialog);
            action(driver);
            return;
        }
    }
    // Unlike a queued action, which is used once, a self-closing template stays allowed for every
    // opening.
    if (m_selfClosing.contains(templateId))
        return;
    reportFailure(QStringLiteral("unexpected dialog %1 「%2」: %3")
                      .arg(templateId)
                      .arg(dialog.windowTitle(), dialogText(dialog)));
    // Ended directly: the dialog's own Cancel handling may refuse to close.
    dialog.EndDialog(IDCANCEL);
}

int ScopedSeam::messageBox(const QString& text, const QString& caption, unsigned type)
{
    // Queued answers come first; the answerer is asked only once the queue is empty.
    if (!m_answers.isEmpty())
        return m_answers.takeFirst();
    if (m_answerer)
        return m_answerer(text, caption, type);
    reportFailure(QStringLiteral("unexpected message box 「%1」: %2").arg(caption, text));
    // The fallback picks the first of IDCANCEL, IDNO and IDABORT that the box offers. A box with
    // only OK gets its first button.
    const QList<int> buttons = messageBoxButtons(type);
    for (int answer : {IDCANCEL, IDNO, IDABORT}) {
        if (buttons.contains(answer))
            return answer;
    }
    return buttons.first();
}

int ScopedSeam::popupMenu(const Menu& menu)
{
    // The menu is recorded before it is answered, so shownMenus also lists menus that were
    // dismissed.
    m_menus.append(menu);
    if (m_menuChoices.isEmpty())
        return 0;
    // The command is used up even when it cannot be chosen. A command missing or disabled in this
    // menu dismisses the menu, and 0 is returned.
    const int command = m_menuChoices.takeFirst();
    const Menu::Item* item = menu.findItem(command);
    return item && item->enabled ? command : 0;
}

void ScopedSeam::urlOpened(const QUrl& url) { m_urls.append(url); }

Qt::DropAction ScopedSeam::dragStarted(QWidget*, const QMimeData& data, Qt::DropActions actions)
{
    m_drags.append(data.formats());
    // The target serves one drag and is then cleared. QPointer makes it null if the window closed,
    // so that drag ends as IgnoreAction.
    QWidget* target = std::exchange(m_dropTarget, nullptr);
    return target ? dropOnto(target, data, m_dropPos, actions) : Qt::IgnoreAction;
}

} // namespace plat

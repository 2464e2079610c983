/*
 * Runs a template-built dialog. buildWindow has WindowControls make each control through
 * CreateControl and sizes the window from the template's dialog units. DoModal or Create then
 * calls OnInitDialog, and DoModal runs exec with OnShown and the seam queued behind it. Control
 * actions, posted CommandEvents, Enter, Escape and closing all reach OnCommand through
 * sendCommand. EndDialog records the code and stops every timer in m_timers.
 */
#include "Dialog.h"

#include "CommandIds.h"
#include "ControlBehavior.h"
#include "DataExchange.h"
#include "Help.h"
#include "ResourceChain.h"
#include "TestSeam.h"
#include "WindowMessages.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QTimerEvent>

namespace plat {

Dialog::Dialog(int templateId, QWidget* parent)
    : QDialog(parent)
    , m_templateId(templateId)
    , m_template(findDialogTemplate(templateId))
    , m_controls(this, [this](int id, int code) { sendCommand(id, code); })
{
    // A page lives inside its parent rather than in a window of its own.
    if (isChildPage())
        setWindowFlags(Qt::Widget);
}

Dialog::~Dialog() = default;

bool Dialog::isChildPage() const
{
    return m_template && m_template->style == DialogStyle::Child;
}

QWidget* Dialog::CreateControl(const ControlTemplate& c)
{
    return ControlBehavior::of(c.kind).create(c, m_controls.font());
}

bool Dialog::buildWindow()
{
    if (!m_template)
        return false;
    m_windowCreated = false;
    setWindowTitle(QString::fromUtf8(m_template->title ? m_template->title : ""));
    m_controls.build(*m_template, [this](const ControlTemplate& c) { return CreateControl(c); });
    setFont(m_controls.font().font());
    // The template's cx and cy are converted with the dialog font; a page takes this only as its
    // starting size, while a popup cannot be resized.
    const QSize size = m_controls.font().toPixels(QRect(0, 0, m_template->cx, m_template->cy)).size();
    if (isChildPage())
        resize(size);
    else
        setFixedSize(size);
    m_windowCreated = true;
    return true;
}

int Dialog::DoModal()
{
    // m_modalRunning refuses a nested DoModal of the same dialog while its loop runs.
    if (m_modalRunning || !buildWindow())
        return -1;
    m_ended = false;
    // Reset each run so that an earlier run's EndDialog does not decide this one.
    m_endCode = IDCANCEL;
    setWindowModality(Qt::ApplicationModal);
    const bool focusFirst = OnInitDialog();
    // EndDialog called inside OnInitDialog: the code is returned without exec, so the dialog is
    // never shown and OnShown never runs.
    if (m_ended)
        return m_endCode;
    if (focusFirst)
        m_controls.focusFirst();

    // Runs from the modal loop once the window is shown: the dialog's own OnShown
    // first, then the seam. (A command posted from OnInitDialog is no substitute: the
    // seam would be told while it still runs, from inside the loop of a dialog it opens.)
    QMetaObject::invokeMethod(
        this,
        [this] {
            // The queued call can arrive after the loop ended or after EndDialog; then neither
            // OnShown nor the seam is called.
            if (!m_modalRunning || m_ended)
                return;
            // If the dialog is destroyed during OnShown, the pointer turns null and the seam is
            // not called with it.
            const QPointer<Dialog> alive(this);
            OnShown();
            TestSeam* seam = TestSeam::current();
            if (alive && seam && m_modalRunning && !m_ended)
                seam->dialogOpened(*this);
        },
        Qt::QueuedConnection);
    const QPointer<Dialog> alive(this);
    m_modalRunning = true;
    const int result = exec();
    // If the dialog was destroyed inside its own loop, no member is touched and IDCANCEL is
    // returned.
    if (!alive)
        return IDCANCEL;
    m_modalRunning = false;
    killAllTimers();
    // After EndDialog the recorded code wins; otherwise the value exec returned.
    return m_ended ? m_endCode : result;
}

bool Dialog::Create(QWidget* parent)
{
    if (m_windowCreated)
        return false;
    // setParent replaces the window flags, so they are given again: a page becomes a plain child
    // widget, anything else a dialog window owned by parent.
    if (parent)
        setParent(parent, isChildPage() ? Qt::Widget : Qt::Dialog);
    if (!buildWindow())
        return false;
    m_ended = false;
    if (OnInitDialog())
        m_controls.focusFirst();
    return true;
}

void Dialog::EndDialog(int result)
{
    m_ended = true;
    m_endCode = result;
    // An ended dialog's timers would go on calling OnTimer behind a closed window.
    killAllTimers();
    // A page has no loop to end, so it is only hidden; done ends exec's loop with result.
    if (isChildPage())
        hide();
    else
        done(result);
}

QWidget* Dialog::GetDlgItem(int id) const
{
    return m_controls.item(id);
}

const ControlTemplate* Dialog::controlTemplate(int id) const
{
    return m_controls.controlTemplate(id);
}

QList<int> Dialog::controlIds() const
{
    return m_controls.ids();
}

QString Dialog::controlText(const QWidget* w)
{
    if (const ControlBehavior* behavior = ControlBehavior::ofWidget(w))
        return behavior->text(w);
    // Widgets without a behaviour fall back to their window title.
    return w ? w->windowTitle() : QString();
}

bool Dialog::setControlText(QWidget* w, const QString& text)
{
    if (const ControlBehavior* behavior = ControlBehavior::ofWidget(w))
        return behavior->setText(w, text);
    if (!w)
        return false;
    w->setWindowTitle(text);
    return true;
}

QString Dialog::GetDlgItemText(int id) const
{
    return controlText(GetDlgItem(id));
}

void Dialog::SetDlgItemText(int id, const QString& text)
{
    setControlText(GetDlgItem(id), text);
}

int Dialog::IsDlgButtonChecked(int id) const
{
    const QWidget* w = GetDlgItem(id);
    const ControlBehavior* behavior = ControlBehavior::ofWidget(w);
    // Unknown IDs and kinds without a check state both read as 0.
    return behavior ? qMax(0, behavior->checkState(w)) : 0;
}

void Dialog::CheckDlgButton(int id, int check)
{
    QWidget* w = GetDlgItem(id);
    if (const ControlBehavior* behavior = ControlBehavior::ofWidget(w))
        behavior->setCheckState(w, check);
}

void Dialog::CheckRadioButton(int firstId, int lastId, int checkId)
{
    m_controls.checkRadioButton(firstId, lastId, checkId);
}

int Dialog::GetCheckedRadioButton(int firstId, int lastId) const
{
    return m_controls.checkedRadioButton(firstId, lastId);
}

bool Dialog::UpdateData(bool saveAndValidate)
{
    DataExchange dx(m_controls, saveAndValidate);
    DoDataExchange(dx);
    return !dx.failed();
}

void Dialog::DoDataExchange(DataExchange&)
{
}

void Dialog::SetTimer(int timerId, int milliseconds)
{
    // Killing first makes a repeated ID restart its timer rather than leave an older Qt timer
    // running unmapped.
    KillTimer(timerId);
    m_timers.insert(timerId, startTimer(milliseconds));
}

void Dialog::KillTimer(int timerId)
{
    const auto it = m_timers.find(timerId);
    if (it == m_timers.end())
        return;
    killTimer(*it);
    m_timers.erase(it);
}

void Dialog::killAllTimers()
{
    for (int qtTimer : std::as_const(m_timers))
        killTimer(qtTimer);
    m_timers.clear();
}

void Dialog::timerEvent(QTimerEvent* event)
{
    // m_timers maps the program's ID to Qt's, so the event's Qt ID is found by a linear search;
    // other timers go to QDialog.
    for (auto it = m_timers.cbegin(); it != m_timers.cend(); ++it) {
        if (*it == event->timerId()) {
            OnTimer(it.key());
            return;
        }
    }
    QDialog::timerEvent(event);
}

bool Dialog::event(QEvent* event)
{
    if (const CommandEvent* command = CommandEvent::from(event)) {
        sendCommand(command->id(), command->notifyCode());
        return true;
    }
    return QDialog::event(event);
}

void Dialog::sendCommand(int id, int notifyCode)
{
    OnCommand(id, notifyCode);
}

bool Dialog::OnInitDialog()
{
    UpdateData(false);
    return true;
}

void Dialog::OnShown()
{
}

void Dialog::OnCommand(int id, int notifyCode)
{
    // Only clicks lead anywhere here; selection, double-click and edit notifications are left to
    // overrides.
    if (notifyCode != BN_CLICKED)
        return;
    if (id == IDOK)
        OnOK();
    else if (id == IDCANCEL)
        OnCancel();
    else if (id == ID_HELP)
        OnHelp(0);
}

void Dialog::OnHelp(int controlId)
{
    showHelp({helpTemplateId(), controlId});
}

void Dialog::OnOK()
{
    if (UpdateData(true))
        EndDialog(IDOK);
}

void Dialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

void Dialog::OnTimer(int)
{
}

void Dialog::reject()
{
    // Going through the command lets an OnCancel override decide. QDialog::reject is not called,
    // so the dialog ends only when OnCancel calls EndDialog; a page does nothing.
    if (!isChildPage())
        sendCommand(IDCANCEL, BN_CLICKED);
}

void Dialog::keyPressEvent(QKeyEvent* event)
{
    if (isChildPage()) {
        // Enter and Escape belong to the window the page is embedded in.
        QWidget::keyPressEvent(event);
        return;
    }
    // The keypad modifier is masked off, so only an otherwise unmodified key counts; Enter uses
    // the same test.
    if (event->key() == Qt::Key_F1 && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        OnHelp(controlIdHolding(QApplication::focusWidget(), this));
        return;
    }
    const bool enter = (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    // With the focus on a push button, QDialog handles Enter. Otherwise, a dialog with no push
    // button of kind DefPushButton gets IDOK as a click; one that has such a button passes the key
    // on to QDialog.
    if (enter && !qobject_cast<QPushButton*>(focusWidget())) {
        // Enter presses the default button; a dialog without one gets IDOK.
        bool hasDefault = false;
        for (QWidget* w : findChildren<QPushButton*>()) {
            ControlKind kind;
            hasDefault = hasDefault || (ControlBehavior::kindOf(w, kind) && kind == ControlKind::DefPushButton);
        }
        if (!hasDefault) {
            sendCommand(IDOK, BN_CLICKED);
            return;
        }
    }
    QDialog::keyPressEvent(event);
}

} // namespace plat

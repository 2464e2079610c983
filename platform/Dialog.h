#pragma once
// A dialog built from a dialog template. The window and its controls are made when the
// dialog is run (DoModal) or created modelessly (Create), each control at its template
// rectangle converted from dialog units with the template's font, and reached by its ID.
// Building and finding controls is WindowControls' work (any window can have it); what
// the dialog adds is the modal loop, OK and Cancel, timers and data exchange.
//
// Control events arrive as commands: OnCommand(id, notifyCode) for button clicks
// (BN_CLICKED), combo-box selections (CBN_SELCHANGE), list-box selections and double
// clicks when the list box notifies (LBN_SELCHANGE, LBN_DBLCLK) and edit changes
// (EN_CHANGE). The default OnCommand sends IDOK to OnOK, IDCANCEL to OnCancel and
// ID_HELP to OnHelp; Escape and closing the window send IDCANCEL, F1 calls OnHelp. OnOK and OnCancel end the dialog with
// IDOK and IDCANCEL.
//
// A template of DialogStyle::Child makes an embedded page: Create(parent) puts it inside
// parent, and Enter and Escape go on to the parent instead of ending the page.
//
// Once a modal dialog is shown and its loop runs, OnShown is called (work that stands
// over the dialog, such as a download behind a progress dialog, belongs there rather
// than in OnInitDialog); after it, with a TestSeam installed, the seam's dialogOpened,
// so that the seam meets the dialog as its user does, with that work done.
//
// Data exchange: OnInitDialog moves the fields into the controls (UpdateData(false)) and
// OnOK moves them back with validation (UpdateData(true)), both through the dialog's
// DoDataExchange; a failed validation keeps the dialog open.
#include "DialogFont.h"
#include "DialogTemplate.h"
#include "WindowControls.h"

#include <QDialog>
#include <QHash>
#include <QList>

namespace plat {

class DataExchange;

class Dialog : public QDialog {
    Q_OBJECT
public:
    // The template is looked up through the resource chain; without one the dialog
    // cannot be run (DoModal returns -1, Create false).
    explicit Dialog(int templateId, QWidget* parent = nullptr);
    ~Dialog() override;

    int templateId() const { return m_templateId; }
    // The template by which test seams and scripts know the dialog: its own; a wizard
    // is known by its first page's (every wizard shares one frame template).
    virtual int seamTemplateId() const { return m_templateId; }
    const DialogTemplate* dialogTemplate() const { return m_template; }
    bool isChildPage() const;

    // Builds the window, runs OnInitDialog and the modal loop, and returns the code given
    // to EndDialog; -1 when the template is missing or the dialog is already running.
    // Each run builds fresh controls, as each run makes a new window.
    int DoModal();
    // Builds the window without running it: a child page inside parent, or a modeless
    // popup owned by parent. OnInitDialog runs; showing is left to the caller.
    bool Create(QWidget* parent = nullptr);
    bool isWindowCreated() const { return m_windowCreated; }
    bool isRunningModal() const { return m_modalRunning; }
    // Ends the modal loop with a code (or hides a modeless dialog). Called inside
    // OnInitDialog, DoModal returns the code without showing the dialog.
    void EndDialog(int result);

    // The window's controls: built from the template, and any the dialog adds in code.
    WindowControls& controls() { return m_controls; }
    const WindowControls& controls() const { return m_controls; }

    // The control with the ID (the first one, should the template repeat an ID), or null.
    QWidget* GetDlgItem(int id) const;
    template <class Widget> Widget* dlgItem(int id) const { return qobject_cast<Widget*>(GetDlgItem(id)); }
    // The template of the control with the ID, or null.
    const ControlTemplate* controlTemplate(int id) const;
    // IDs of the addressable controls, in template order.
    QList<int> controlIds() const;

    QString GetDlgItemText(int id) const;
    void SetDlgItemText(int id, const QString& text);
    // 1 checked, 0 unchecked, 2 indeterminate.
    int IsDlgButtonChecked(int id) const;
    void CheckDlgButton(int id, int check);
    // Radio groups kept by the program: checks checkId and clears the rest of first..last.
    void CheckRadioButton(int firstId, int lastId, int checkId);
    // The checked button among first..last, or 0.
    int GetCheckedRadioButton(int firstId, int lastId) const;

    // Moves data between the fields and the controls through DoDataExchange: into the
    // controls with saveAndValidate false, out of them with validation when true. False
    // when a validation failed (its message has been shown and the focus is on the
    // control concerned).
    bool UpdateData(bool saveAndValidate = true);

    // A repeating timer that calls OnTimer(timerId); setting an ID again restarts it.
    // Every timer stops when the dialog ends.
    void SetTimer(int timerId, int milliseconds);
    void KillTimer(int timerId);
    bool hasTimer(int timerId) const { return m_timers.contains(timerId); }

    // A rectangle in this dialog's units converted to pixels.
    QRect MapDialogRect(const QRect& dialogUnits) const { return m_controls.font().toPixels(dialogUnits); }
    const DialogFont& dialogFont() const { return m_controls.font(); }

    // Delivers a command as the control with the ID would.
    void sendCommand(int id, int notifyCode);

    // The template whose help F1 and the Help button ask for: the dialog's own (a wizard
    // gives its page shown).
    virtual int helpTemplateId() const { return m_templateId; }

    // What a control shows as its text (edit contents, label, button text, combo box
    // text), and setting it the way the program sets a control's text.
    static QString controlText(const QWidget* control);
    static bool setControlText(QWidget* control, const QString& text);

public slots:
    // Escape and closing the window: the IDCANCEL command.
    void reject() override;

protected:
    // Makes the widget for a control; the dialog places it and routes its events.
    // Override to give a control a widget class of its own, calling the base for others.
    virtual QWidget* CreateControl(const ControlTemplate& control);
    // Called once the controls exist, before the dialog is shown; the base moves the
    // fields into the controls. Returning true puts the focus on the first control that
    // takes it.
    virtual bool OnInitDialog();
    // Called once per DoModal, after the dialog is shown and its modal loop runs, and
    // before the seam is told the dialog opened; not called when the dialog ended in
    // OnInitDialog. Dialogs it opens stand over this one. The base does nothing.
    virtual void OnShown();
    virtual void OnCommand(int id, int notifyCode);
    // Binds fields to controls; the base binds nothing.
    virtual void DoDataExchange(DataExchange& dx);
    // The base takes the data out with validation and ends with IDOK when it is valid.
    virtual void OnOK();
    virtual void OnCancel();
    virtual void OnTimer(int timerId);
    // The Help button (ID_HELP, controlId 0: the dialog's help) and F1 (the control with
    // the focus): the base asks the registered help (plat::showHelp) for helpTemplateId
    // and the control.
    virtual void OnHelp(int controlId);

    void keyPressEvent(QKeyEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    // Commands posted to the dialog (postCommand) arrive here.
    bool event(QEvent* event) override;

private:
    bool buildWindow();
    void killAllTimers();

    int m_templateId;
    const DialogTemplate* m_template;
    WindowControls m_controls;
    QHash<int, int> m_timers; // timer ID -> Qt timer
    bool m_windowCreated = false;
    bool m_modalRunning = false;
    bool m_ended = false;
    int m_endCode = 0;
};

} // namespace plat

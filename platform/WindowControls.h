#pragma once
// The controls of one window, whatever the window is (a dialog, a page, the pane, a
// wizard page): built from a template or added in code, found by ID, their user actions
// delivered as commands (id, notification code) to the window's handler. Each control's
// kind picks its ControlBehavior, which does the kind-specific work.
//
// Every set of controls alive is listed (live()), so a test seam can reach any window
// the module opened, not only modal dialogs. User-interface thread only.
#include "ControlTemplate.h"
#include "DialogFont.h"
#include "DialogTemplate.h"

#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>

namespace plat {

class ControlBehavior;

class WindowControls {
public:
    using CommandHandler = std::function<void(int id, int notifyCode)>;
    // Makes a template row's widget; by default the kind's behaviour does.
    using Factory = std::function<QWidget*(const ControlTemplate&)>;

    // window is not owned and outlives this object (it is normally its member).
    WindowControls(QWidget* window, CommandHandler onCommand);
    ~WindowControls();
    WindowControls(const WindowControls&) = delete;
    WindowControls& operator=(const WindowControls&) = delete;

    QWidget* window() const { return m_window; }
    // The template the controls came from, or null for controls made in code only.
    const DialogTemplate* dialogTemplate() const { return m_template; }
    int templateId() const { return m_template ? m_template->id : 0; }
    const DialogFont& font() const { return m_font; }

    // Deletes the current controls and makes the template's, each as a child of the
    // window at its rectangle converted with the template's font. The window's own
    // size, title and font are left to the caller.
    void build(const DialogTemplate& resource, const Factory& factory = {});
    // Adopts a control made in code: found by ID, routed and driven like a template's.
    // A control with ctl::Group style in its kind's sense starts a new group.
    void add(int id, QWidget* widget, ControlKind kind, unsigned style = ctl::None);
    // Deletes every control (the window is being rebuilt or has ended).
    void clear();
    bool isEmpty() const { return m_controls.isEmpty(); }

    // The control with the ID (the first, should a template repeat one), or null.
    QWidget* item(int id) const;
    const ControlTemplate* controlTemplate(int id) const;
    // IDs of the addressable controls, in creation order.
    QList<int> ids() const;
    // The behaviour of the control with the ID, or null.
    const ControlBehavior* behaviorOf(int id) const;

    // The automatic radio buttons of the same group as a control (itself included when
    // it is one), in order: those a click on an automatic radio button clears.
    QList<QWidget*> autoRadioGroupOf(const QWidget* widget) const;
    // The first control after widget in creation order that can take the focus (what a
    // label's or group box's mnemonic moves to), or null.
    QWidget* nextFocusable(const QWidget* widget) const;
    // Gives the focus to the first control that takes it.
    void focusFirst() const;

    // Radio groups kept by the program: checks id and clears the others of first..last.
    void checkRadioButton(int firstId, int lastId, int checkId);
    // The checked button of first..last, or 0.
    int checkedRadioButton(int firstId, int lastId) const;

    // Delivers a command as the control would.
    void send(int id, int notifyCode) const;

    // Every set alive, oldest first.
    static QList<WindowControls*> live();

private:
    struct Entry {
        int id;
        ControlKind kind;
        QPointer<QWidget> widget;
        const ControlTemplate* resource; // null for controls added in code
        unsigned style;
        int group;
    };

    void adopt(Entry entry);

    QWidget* m_window;
    CommandHandler m_onCommand;
    const DialogTemplate* m_template = nullptr;
    DialogFont m_font;
    QList<Entry> m_controls;
    int m_group = 0;
};

} // namespace plat

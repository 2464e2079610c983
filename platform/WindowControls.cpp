/*
 * Builds and keeps a window's controls as an ordered list of entries, each holding an ID, a kind,
 * a guarded widget, an optional template row, a style and a group number. build and add both end
 * in adopt, which tags the widget with its ID and kind and lets the kind's behaviour route the
 * widget's user actions to the window. Those actions reach the window's handler through send.
 * Radio groups, focus order and mnemonic buddies are all derived from creation order and from
 * group numbers counted at each ctl::Group style. Each instance joins a process-wide list when
 * constructed and leaves it when destroyed; live() returns that list.
 */
#include "WindowControls.h"

#include "CommandIds.h"
#include "ControlBehavior.h"

#include <QAbstractButton>
#include <QLabel>
#include <QRegularExpression>

namespace plat {

namespace {

QList<WindowControls*>& registry()
{
    static QList<WindowControls*> sets;
    return sets;
}

// Matches an ampersand followed by anything but another ampersand, so "&Name" has a mnemonic.
bool hasMnemonic(const QString& text)
{
    static const QRegularExpression mnemonic(QStringLiteral("&[^&]"));
    return text.contains(mnemonic);
}

bool takesFocus(const QWidget* w)
{
    // Uses isHidden rather than isVisible, so controls of a window not yet shown can still take
    // the focus.
    return w && w->isEnabled() && !w->isHidden() && (w->focusPolicy() & Qt::TabFocus);
}

} // namespace

WindowControls::WindowControls(QWidget* window, CommandHandler onCommand)
    : m_window(window)
    , m_onCommand(std::move(onCommand))
{
    registry().append(this);
}

WindowControls::~WindowControls()
{
    registry().removeOne(this);
}

QList<WindowControls*> WindowControls::live()
{
    return registry();
}

void WindowControls::build(const DialogTemplate& resource, const Factory& factory)
{
    // Rebuilding deletes the earlier controls and resets the group count, so group numbering
    // restarts at the template's first row.
    clear();
    m_template = &resource;
    m_font = DialogFont(resource);
    for (const ControlTemplate& c : resource.controls) {
        // The factory is tried first and the kind's behaviour second. A row that neither can make
        // is skipped and gets no entry.
        QWidget* widget = factory ? factory(c) : nullptr;
        if (!widget)
            widget = ControlBehavior::of(c.kind).create(c, m_font);
        if (!widget)
            continue;
        widget->setParent(m_window);
        // The count rises before adopt, so a control with ctl::Group style is the first member of
        // its new group.
        if (c.style & ctl::Group)
            ++m_group;
        // Template coordinates are converted to pixels with the template's font, and the kind's
        // behaviour may then adjust the rectangle before it is applied.
        QRect rect = m_font.toPixels(QRect(c.x, c.y, c.cx, c.cy));
        ControlBehavior::of(c.kind).adjustGeometry(widget, rect);
        widget->setGeometry(rect);
        widget->setEnabled(!(c.style & ctl::Disabled));
        widget->setVisible(!(c.style & ctl::Hidden));
        // Only widgets that accepted Tab are changed, and they keep click focus.
        if ((c.style & ctl::NoTabStop) && (widget->focusPolicy() & Qt::TabFocus))
            widget->setFocusPolicy(Qt::ClickFocus);
        adopt({c.id, c.kind, widget, &c, c.style, m_group});
    }
    // A label's mnemonic moves the focus to the next control that takes it.
    for (const Entry& e : std::as_const(m_controls)) {
        auto* label = qobject_cast<QLabel*>(e.widget.data());
        // Buddies are set only after every row exists, because the control a label moves to comes
        // later in the list.
        if (label && e.kind == ControlKind::Static && hasMnemonic(label->text()))
            label->setBuddy(nextFocusable(label));
    }
}

void WindowControls::add(int id, QWidget* widget, ControlKind kind, unsigned style)
{
    if (!widget)
        return;
    if (style & ctl::Group)
        ++m_group;
    adopt({id, kind, widget, nullptr, style, m_group});
}

void WindowControls::adopt(Entry entry)
{
    QWidget* w = entry.widget;
    w->setProperty("controlId", entry.id);
    ControlBehavior::setKind(w, entry.kind);
    m_controls.append(entry);
    ControlBehavior::of(entry.kind).route(w, entry.id, entry.style, *this);
}

void WindowControls::clear()
{
    // The entries are taken out first, so the list is already empty while widgets are deleted. A
    // widget already destroyed reads as null through QPointer, and deleting null does nothing.
    const QList<Entry> controls = std::exchange(m_controls, {});
    for (const Entry& e : controls)
        delete e.widget.data();
    m_group = 0;
}

QWidget* WindowControls::item(int id) const
{
    // IDC_STATIC is shared by many labels, so it never identifies a control.
    if (id == IDC_STATIC)
        return nullptr;
    for (const Entry& e : m_controls) {
        // Skips entries whose widget is gone and goes on to a later entry with the same ID.
        if (e.id == id && e.widget)
            return e.widget;
    }
    return nullptr;
}

const ControlTemplate* WindowControls::controlTemplate(int id) const
{
    for (const Entry& e : m_controls) {
        if (e.id == id && e.resource)
            return e.resource;
    }
    return nullptr;
}

QList<int> WindowControls::ids() const
{
    QList<int> ids;
    for (const Entry& e : m_controls) {
        // Leaves out IDC_STATIC, deleted widgets and repeated IDs; a repeated ID keeps the
        // position where it first appeared.
        if (e.id != IDC_STATIC && e.widget && !ids.contains(e.id))
            ids.append(e.id);
    }
    return ids;
}

const ControlBehavior* WindowControls::behaviorOf(int id) const
{
    return ControlBehavior::ofWidget(item(id));
}

QList<QWidget*> WindowControls::autoRadioGroupOf(const QWidget* widget) const
{
    // -1 is never a group number, because m_group starts at 0 and only rises. A widget that is not
    // in the list therefore gives an empty list.
    int group = -1;
    for (const Entry& e : m_controls) {
        if (e.widget == widget)
            group = e.group;
    }
    QList<QWidget*> buttons;
    for (const Entry& e : m_controls) {
        if (e.widget && e.group == group && e.kind == ControlKind::RadioButton && !(e.style & ctl::Manual))
            buttons.append(e.widget);
    }
    return buttons;
}

QWidget* WindowControls::nextFocusable(const QWidget* widget) const
{
    bool after = false;
    for (const Entry& e : m_controls) {
        // Decorations are skipped even when they accept Tab. Unlike takesFocus, this test does not
        // look at enabled or hidden state.
        if (after && e.widget && !ControlBehavior::of(e.kind).isDecoration() && (e.widget->focusPolicy() & Qt::TabFocus))
            return e.widget;
        // The widget itself is never returned: after turns true only once its own entry has been
        // passed.
        after = after || e.widget == widget;
    }
    return nullptr;
}

void WindowControls::focusFirst() const
{
    for (const Entry& e : m_controls) {
        if (takesFocus(e.widget)) {
            e.widget->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

void WindowControls::checkRadioButton(int firstId, int lastId, int checkId)
{
    for (const Entry& e : m_controls) {
        if (e.widget && e.id >= firstId && e.id <= lastId)
            ControlBehavior::of(e.kind).setCheckState(e.widget, e.id == checkId ? 1 : 0);
    }
}

int WindowControls::checkedRadioButton(int firstId, int lastId) const
{
    for (const Entry& e : m_controls) {
        // The first checked control in creation order wins. 0 means none is checked, so a button
        // whose ID is 0 cannot be told apart from no selection.
        if (e.widget && e.id >= firstId && e.id <= lastId && ControlBehavior::of(e.kind).checkState(e.widget) == 1)
            return e.id;
    }
    return 0;
}

void WindowControls::send(int id, int notifyCode) const
{
    // Without a handler the command is dropped.
    if (m_onCommand)
        m_onCommand(id, notifyCode);
}

} // namespace plat

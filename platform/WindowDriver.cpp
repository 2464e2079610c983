/*
 * Drives a window by control ID on top of WindowControls and each control's ControlBehavior.
 * Lookups go through control, which tries the window's own set and then other live sets whose
 * windows lie inside the window and are visible in it. Reads use control, while actions go through
 * usable, which also requires the control to be enabled and visible. A missing control reads as
 * null, empty or -1, and actions on it return false. Row methods need the widget to be a ListRows.
 * The static finders search every live set, newest first.
 */
#include "WindowDriver.h"

#include "CommandIds.h"
#include "ControlBehavior.h"
#include "Dialog.h"
#include "ListRows.h"
#include "WindowControls.h"

namespace plat {

WindowDriver::WindowDriver(WindowControls& controls)
    : m_controls(&controls)
{
}

QWidget* WindowDriver::window() const { return m_controls->window(); }

int WindowDriver::templateId() const { return m_controls->templateId(); }

QString WindowDriver::title() const { return window()->windowTitle(); }

QWidget* WindowDriver::control(int id) const
{
    if (QWidget* w = m_controls->item(id))
        return w;
    QWidget* root = window();
    // Inner sets are searched in live() order, oldest first, and the first visible one holding the
    // ID wins. isVisibleTo(root) excludes hidden pages, such as a sheet's pages that are not
    // current.
    for (WindowControls* inner : WindowControls::live()) {
        QWidget* w = inner->window();
        if (inner != m_controls && root->isAncestorOf(w) && w->isVisibleTo(root)) {
            if (QWidget* found = inner->item(id))
                return found;
        }
    }
    return nullptr;
}

bool WindowDriver::isEnabled(int id) const
{
    const QWidget* w = control(id);
    return w && w->isEnabled();
}

bool WindowDriver::isVisible(int id) const
{
    const QWidget* w = control(id);
    // Visibility is measured against the window, so a control counts as visible in a window not
    // yet shown, and as hidden when it or a parent inside the window is hidden.
    return w && w->isVisibleTo(window());
}

QWidget* WindowDriver::usable(int id) const
{
    QWidget* w = control(id);
    // Every action passes through here. A disabled button, for example, makes press return false
    // without a click.
    return w && w->isEnabled() && w->isVisibleTo(window()) ? w : nullptr;
}

QString WindowDriver::text(int id) const
{
    const QWidget* w = control(id);
    const ControlBehavior* behavior = ControlBehavior::ofWidget(w);
    return behavior ? behavior->text(w) : QString();
}

bool WindowDriver::setText(int id, const QString& text)
{
    QWidget* w = usable(id);
    const ControlBehavior* behavior = ControlBehavior::ofWidget(w);
    // The behaviour decides what typing means for the kind and returns false when it cannot.
    return behavior && behavior->type(w, text);
}

bool WindowDriver::isChecked(int id) const
{
    const QWidget* w = control(id);
    const ControlBehavior* behavior = ControlBehavior::ofWidget(w);
    return behavior && behavior->checkState(w) == 1;
}

bool WindowDriver::setChecked(int id, bool checked)
{
    QWidget* w = usable(id);
    const ControlBehavior* behavior = ControlBehavior::ofWidget(w);
    // A negative check state marks a control that has none, so setChecked refuses it.
    if (!behavior || behavior->checkState(w) < 0)
        return false;
    // Clicks only when the state differs; asking for the current state returns true and sends no
    // command.
    if ((behavior->checkState(w) == 1) != checked)
        return behavior->click(w);
    return true;
}

int WindowDriver::currentIndex(int id) const
{
    const QWidget* w = control(id);
    const ControlBehavior* behavior = ControlBehavior::ofWidget(w);
    return behavior ? behavior->currentIndex(w) : -1;
}

QStringList WindowDriver::itemTexts(int id) const
{
    const QWidget* w = control(id);
    const ControlBehavior* behavior = ControlBehavior::ofWidget(w);
    return behavior ? behavior->entries(w) : QStringList();
}

QVariant WindowDriver::itemData(int id, int index) const
{
    const QWidget* w = control(id);
    const ControlBehavior* behavior = ControlBehavior::ofWidget(w);
    return behavior ? behavior->entryData(w, index) : QVariant();
}

bool WindowDriver::select(int id, int index)
{
    QWidget* w = usable(id);
    const ControlBehavior* behavior = ControlBehavior::ofWidget(w);
    return behavior && behavior->choose(w, index);
}

bool WindowDriver::selectText(int id, const QString& text)
{
    // Text not found among the entries gives index -1, which select passes on to choose.
    return select(id, itemTexts(id).indexOf(text));
}

QStringList WindowDriver::rowTexts(int id, int row) const
{
    const auto* rows = dynamic_cast<const ListRows*>(control(id));
    // Rows are bounds-checked here, so a row out of range gives an empty list without reaching
    // rowTexts.
    return rows && row >= 0 && row < rows->rowCount() ? rows->rowTexts(row) : QStringList();
}

int WindowDriver::rowImage(int id, int row) const
{
    const auto* rows = dynamic_cast<const ListRows*>(control(id));
    return rows && row >= 0 && row < rows->rowCount() ? rows->rowImage(row) : -1;
}

QString WindowDriver::listView(int id) const
{
    const auto* rows = dynamic_cast<const ListRows*>(control(id));
    if (!rows)
        return {};
    return rows->showsIcons() ? QStringLiteral("icons") : QStringLiteral("report");
}

bool WindowDriver::dragRow(int id, int row)
{
    auto* rows = dynamic_cast<ListRows*>(usable(id));
    return rows && rows->startDragAsUser(row);
}

bool WindowDriver::openContextMenu(int id)
{
    auto* rows = dynamic_cast<ListRows*>(usable(id));
    return rows && rows->openContextMenuAsUser();
}

bool WindowDriver::press(int id)
{
    // IDCANCEL on a dialog without such a button is the Escape key, whichever driver
    // (or pointer to one) presses it.
    if (id == IDCANCEL && !control(id)) {
        if (auto* dialog = qobject_cast<Dialog*>(window())) {
            dialog->reject();
            return true;
        }
    }
    // An IDCANCEL button that exists is clicked like any other button.
    QWidget* w = usable(id);
    const ControlBehavior* behavior = ControlBehavior::ofWidget(w);
    return behavior && behavior->click(w);
}

WindowControls* WindowDriver::findWindow(int templateId)
{
    const QList<WindowControls*> windows = WindowControls::live();
    // Reverse order finds the newest set first. Empty sets are skipped, because a cleared window
    // still in the list has no controls.
    for (auto it = windows.crbegin(); it != windows.crend(); ++it) {
        if ((*it)->templateId() == templateId && !(*it)->isEmpty())
            return *it;
    }
    return nullptr;
}

WindowControls* WindowDriver::findWindowWithControl(int controlId)
{
    const QList<WindowControls*> windows = WindowControls::live();
    for (auto it = windows.crbegin(); it != windows.crend(); ++it) {
        // item never matches IDC_STATIC, so labels cannot be used to find a window.
        if ((*it)->item(controlId))
            return *it;
    }
    return nullptr;
}

} // namespace plat

#pragma once
// A menu loaded from a menu resource, with the check marks and enabled states the
// program sets before showing it. A popup is shown with trackPopup, which returns the
// command chosen (0 when the menu was dismissed) so the caller can route it as a command.
// With a test seam installed the seam chooses and nothing is shown.
#include "MenuTemplate.h"

#include <QList>
#include <QPoint>
#include <QString>
#include <functional>

class QMenu;
class QWidget;

namespace plat {

class Menu {
public:
    struct Item {
        QString text; // empty for a separator
        int id = 0;
        bool checked = false;
        bool enabled = true;
        QList<Item> popup;

        bool isSeparator() const { return text.isEmpty() && id == 0 && popup.isEmpty(); }
        bool isPopup() const { return !popup.isEmpty(); }
    };

    Menu() = default;
    explicit Menu(const MenuTemplate& resource);
    explicit Menu(QList<Item> items, int resourceId = 0);

    // The menu resource with that ID through the resource chain; a null menu when none.
    static Menu load(int menuId);

    bool isNull() const { return m_items.isEmpty(); }
    int resourceId() const { return m_resourceId; }
    const QList<Item>& items() const { return m_items; }

    // The popup at a position of the bar, as a menu of its own; a null menu when there
    // is no popup there.
    Menu subMenu(int position) const;

    // The item with a command ID anywhere in the menu, or null.
    const Item* findItem(int commandId) const;
    // Set an item's check mark or enabled state; false when there is no such item.
    bool checkItem(int commandId, bool checked);
    bool enableItem(int commandId, bool enabled);

    // The command-update hook: called for each command item before the menu shows, to
    // set its check mark and enabled state from the program's state.
    using CommandUpdate = std::function<void(Item& item)>;

    // Shows the menu as a popup at a screen position and returns the chosen command, or
    // 0 when nothing was chosen. The update hook, when given, sets the items first.
    int trackPopup(const QPoint& globalPos, QWidget* owner = nullptr, const CommandUpdate& update = {}) const;

private:
    Item* findMutable(int commandId);
    static void fill(QMenu* menu, const QList<Item>& items);
    static void update(QList<Item>& items, const CommandUpdate& hook);

    QList<Item> m_items;
    int m_resourceId = 0;
};

} // namespace plat

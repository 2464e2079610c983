/*
 * Turns menu resources into a tree of Menu::Item values, finds command items anywhere in that tree
 * to set their check marks and enabled states, and shows the menu as a popup. trackPopup works on
 * a copy: it runs the update hook over the copy's command items, then either lets the current test
 * seam choose or builds a QMenu whose actions carry the command IDs. The hook's changes reach only
 * that showing, never the stored menu.
 */
#include "Menu.h"

#include "ResourceChain.h"
#include "TestSeam.h"

#include <QAction>
#include <QMenu>

namespace plat {

namespace {

// Copies the templates depth first. A null text becomes an empty string, and a popupCount of 0
// gives an empty popup list, so a template with no text, ID 0 and no popup becomes a separator.
QList<Menu::Item> itemsOf(const MenuItemTemplate* items, std::size_t count)
{
    QList<Menu::Item> result;
    for (std::size_t i = 0; i < count; ++i) {
        const MenuItemTemplate& t = items[i];
        Menu::Item item;
        item.text = t.text ? QString::fromUtf8(t.text) : QString();
        item.id = t.id;
        item.popup = itemsOf(t.popup, t.popupCount);
        result.append(item);
    }
    return result;
}

// Searches depth first and returns the first command item with that ID in resource order. The
// return type follows the list's constness, so findItem and findMutable share this one search.
template <class ItemList> auto findIn(ItemList& items, int commandId) -> decltype(&items[0])
{
    for (auto& item : items) {
        if (!item.isPopup() && !item.isSeparator() && item.id == commandId)
            return &item;
        if (auto found = findIn(item.popup, commandId))
            return found;
    }
    return nullptr;
}

} // namespace

Menu::Menu(const MenuTemplate& resource)
    : m_items(itemsOf(resource.items, resource.count))
    , m_resourceId(resource.id)
{
}

Menu::Menu(QList<Item> items, int resourceId)
    : m_items(std::move(items))
    , m_resourceId(resourceId)
{
}

Menu Menu::load(int menuId)
{
    const MenuTemplate* resource = findMenuTemplate(menuId);
    // A missing resource gives a null menu, and trackPopup on a null menu returns 0.
    return resource ? Menu(*resource) : Menu();
}

Menu Menu::subMenu(int position) const
{
    if (position < 0 || position >= m_items.size() || !m_items[position].isPopup())
        return {};
    // The submenu keeps the parent's resource ID.
    return Menu(m_items[position].popup, m_resourceId);
}

const Menu::Item* Menu::findItem(int commandId) const { return findIn(m_items, commandId); }

Menu::Item* Menu::findMutable(int commandId) { return findIn(m_items, commandId); }

bool Menu::checkItem(int commandId, bool checked)
{
    Item* item = findMutable(commandId);
    if (item)
        item->checked = checked;
    return item != nullptr;
}

bool Menu::enableItem(int commandId, bool enabled)
{
    Item* item = findMutable(commandId);
    if (item)
        item->enabled = enabled;
    return item != nullptr;
}

void Menu::fill(QMenu* menu, const QList<Item>& items)
{
    for (const Item& item : items) {
        if (item.isSeparator()) {
            menu->addSeparator();
        } else if (item.isPopup()) {
            fill(menu->addMenu(item.text), item.popup);
        } else {
            QAction* action = menu->addAction(item.text);
            // The command ID is stored as the action's data so that trackPopup can read it back
            // from the chosen action.
            action->setData(item.id);
            // Only checked items are checkable, so unchecked items show no check box.
            action->setCheckable(item.checked);
            action->setChecked(item.checked);
            action->setEnabled(item.enabled);
        }
    }
}

void Menu::update(QList<Item>& items, const CommandUpdate& hook)
{
    for (Item& item : items) {
        if (item.isPopup())
            update(item.popup, hook);
        else if (!item.isSeparator())
            hook(item);
    }
}

int Menu::trackPopup(const QPoint& globalPos, QWidget* owner, const CommandUpdate& hook) const
{
    if (isNull())
        return 0;
    // The copy lets this method stay const and keeps the hook's states off the stored menu.
    Menu shown = *this;
    if (hook)
        update(shown.m_items, hook);
    if (TestSeam* seam = TestSeam::current())
        return seam->popupMenu(shown);
    QMenu menu(owner);
    fill(&menu, shown.m_items);
    const QAction* chosen = menu.exec(globalPos);
    // Dismissing the menu yields no action, which gives 0.
    return chosen ? chosen->data().toInt() : 0;
}

} // namespace plat

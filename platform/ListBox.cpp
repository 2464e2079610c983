/*
 * Implements the list box: items are QListWidgetItems holding their data in Qt::UserRole, and
 * addString places a text at the end or at its sorted row. User input is told apart from program
 * changes by wrapping the widget's mouse and key handlers, comparing the current row before and
 * after Qt handles the event.
 */
#include "ListBox.h"

#include "ComboBox.h"
#include "ItemTips.h"

namespace plat {

ListBox::ListBox(QWidget* parent)
    : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setItemDelegate(new ItemTipDelegate(this));
}

int ListBox::addString(const QString& text, const QVariant& data)
{
    // Sorted rows use the combo box's ordering rule over the texts already present; unsorted texts
    // go to the end.
    const int row = m_sorted
        ? ComboBox::sortedPosition(count(), [this](int i) { return item(i)->text(); }, text)
        : count();
    auto* entry = new QListWidgetItem(text);
    entry->setData(Qt::UserRole, data);
    insertItem(row, entry);
    return row;
}

QVariant ListBox::itemData(int row) const
{
    const QListWidgetItem* entry = item(row);
    return entry ? entry->data(Qt::UserRole) : QVariant();
}

void ListBox::setItemData(int row, const QVariant& data)
{
    if (QListWidgetItem* entry = item(row))
        entry->setData(Qt::UserRole, data);
}

// Program calls such as setCurrentRow do not pass through here, so only user input emits.
template <class Fn> void ListBox::notifyIfRowChanges(Fn&& fn)
{
    const int before = currentRow();
    fn();
    if (currentRow() != before)
        emit selectionChangedByUser();
}

void ListBox::mousePressEvent(QMouseEvent* event)
{
    notifyIfRowChanges([&] { QListWidget::mousePressEvent(event); });
}

void ListBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    QListWidget::mouseDoubleClickEvent(event);
    // Emits only when a row is current after the double click.
    if (currentItem())
        emit doubleClickedByUser();
}

void ListBox::keyPressEvent(QKeyEvent* event)
{
    notifyIfRowChanges([&] { QListWidget::keyPressEvent(event); });
}

} // namespace plat

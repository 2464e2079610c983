#pragma once
// Item views of the platform show the whole text of an item that does not fit its cell
// when the pointer rests on it (the platform's label tips), unless the item has a tip
// of its own. An item that fits shows none.
#include <QStyledItemDelegate>

namespace plat {

class ItemTipDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Whether the item's text, drawn as view draws it in option's rectangle, is cut by
    // its cell or by the view's edge.
    bool textIsCut(const QStyleOptionViewItem& option, const QModelIndex& index, const QAbstractItemView* view) const;

protected:
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;
};

} // namespace plat

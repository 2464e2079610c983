#include "ItemTips.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QStyle>
#include <QToolTip>

namespace plat {

bool ItemTipDelegate::textIsCut(const QStyleOptionViewItem& option, const QModelIndex& index,
                                const QAbstractItemView* view) const
{
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    if (item.text.isEmpty())
        return false;
    const QStyle* style = view ? view->style() : nullptr;
    if (!style)
        return false;
    // The styles draw an item's text inside its text rectangle less a margin each side.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, &item, view) + 1;
    // A row wider than the view (a list box without a horizontal scroll bar) is cut by
    // the view's edge as well.
    const QRect text = style->subElementRect(QStyle::SE_ItemViewItemText, &item, view)
                           .adjusted(margin, 0, -margin, 0)
                           .intersected(view->viewport()->rect());
    if (item.features & QStyleOptionViewItem::WrapText) {
        const QRect needed = item.fontMetrics.boundingRect(QRect(0, 0, text.width(), 1 << 20),
                                                           Qt::TextWordWrap | Qt::TextWrapAnywhere, item.text);
        return needed.height() > text.height();
    }
    return item.fontMetrics.horizontalAdvance(item.text) > text.width();
}

bool ItemTipDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                                const QModelIndex& index)
{
    if (event->type() != QEvent::ToolTip || !index.isValid() || !index.data(Qt::ToolTipRole).isNull())
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    if (textIsCut(option, index, view)) {
        QToolTip::showText(event->globalPos(), index.data(Qt::DisplayRole).toString(), view->viewport(),
                           option.rect);
    } else {
        QToolTip::hideText();
    }
    return true;
}

} // namespace plat

#include "CTqmExpandComboBox.h"

#include <QAbstractItemView>
#include <QScrollBar>
#include <QStyle>

CTqmExpandComboBox::CTqmExpandComboBox(QWidget* parent)
    : plat::ComboBox(parent)
{
}

int CTqmExpandComboBox::entryExtraWidth(int) const
{
    return 0;
}

int CTqmExpandComboBox::AdjustDroppedWidth()
{
    const QFontMetrics metrics = view()->fontMetrics();
    int widest = 0;
    for (int i = 0; i < count(); ++i)
        widest = qMax(widest, metrics.horizontalAdvance(itemText(i)) + entryExtraWidth(i));
    // Room for the item's margins and a scroll bar when the list scrolls.
    const int frame = 2 * view()->frameWidth() + 2 * style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view()) + 8;
    const int scrollBar = count() > maxVisibleItems() ? style()->pixelMetric(QStyle::PM_ScrollBarExtent) : 0;
    const int dropped = qMax(width(), widest + frame + scrollBar);
    view()->setMinimumWidth(dropped);
    return dropped;
}

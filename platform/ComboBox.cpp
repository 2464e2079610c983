#include "ComboBox.h"

#include <QAbstractItemView>
#include <QStyle>

namespace plat {

ComboBox::ComboBox(QWidget* parent)
    : QComboBox(parent)
{
}

int ComboBox::addString(const QString& text, const QVariant& data)
{
    const int index = m_sorted ? sortedPosition(count(), [this](int i) { return itemText(i); }, text)
                               : count();
    insertItem(index, text, data);
    return index;
}

int ComboBox::entryExtraWidth(int) const
{
    return 0;
}

int ComboBox::droppedWidth() const
{
    QAbstractItemView* list = view();
    const QFontMetrics metrics = list->fontMetrics();
    int widest = 0;
    for (int i = 0; i < count(); ++i) {
        // The item's own size hint holds its margins (and a menu-style check column);
        // the text measure covers delegates that leave it out.
        const int hinted = list->sizeHintForIndex(model()->index(i, modelColumn(), rootModelIndex())).width();
        widest = qMax(widest, qMax(hinted, metrics.horizontalAdvance(itemText(i)) + 8) + entryExtraWidth(i));
    }
    const int frame = 2 * list->frameWidth() + 2 * style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list);
    const int scrollBar = count() > maxVisibleItems() ? style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list) : 0;
    return qMax(width(), widest + frame + scrollBar);
}

void ComboBox::showPopup()
{
    // Measured as it drops down, so entries added or renamed since are taken in.
    view()->setMinimumWidth(droppedWidth());
    QComboBox::showPopup();
}

} // namespace plat

/*
 * Widens the drop-down list by raising its view's minimum width to the platform's dropped width.
 */
#include "CTqmExpandComboBox.h"

#include <QAbstractItemView>

CTqmExpandComboBox::CTqmExpandComboBox(QWidget* parent)
    : plat::ComboBox(parent)
{
}

int CTqmExpandComboBox::AdjustDroppedWidth()
{
    const int dropped = droppedWidth();
    view()->setMinimumWidth(dropped);
    return dropped;
}

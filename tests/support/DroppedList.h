#pragma once
// What a combo box's user sees when the list drops down: the entries it cuts off.
#include <QAbstractItemView>
#include <QComboBox>
#include <QStringList>

namespace tovtest {

// Drops the list down, notes every entry whose row is narrower than the entry needs
// (its item's own size or its text), and closes the list again. Empty when every entry
// shows whole; a control that is not a combo box counts as cutting off everything.
inline QStringList entriesCutOffWhenDropped(QWidget* control)
{
    auto* combo = qobject_cast<QComboBox*>(control);
    if (!combo)
        return {QStringLiteral("<not a combo box>")};
    combo->showPopup();
    QAbstractItemView* list = combo->view();
    QStringList cut;
    if (!list->isVisible())
        cut << QStringLiteral("<the list did not drop down>");
    const int shown = list->viewport()->width();
    for (int row = 0; row < combo->count(); ++row) {
        const QModelIndex index = combo->model()->index(row, combo->modelColumn(), combo->rootModelIndex());
        const int width = qMin(list->visualRect(index).width(), shown);
        if (width < list->sizeHintForIndex(index).width()
            || width < list->fontMetrics().horizontalAdvance(combo->itemText(row)))
            cut << combo->itemText(row);
    }
    combo->hidePopup();
    return cut;
}

} // namespace tovtest

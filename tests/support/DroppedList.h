#pragma once
// What a combo box's user sees when the list drops down: the entries it cuts off.
#include "WindowDriver.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QStringList>
#include <gtest/gtest.h>

#include <initializer_list>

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

// Every combo box with an ID in ids (controls of the window d drives) has entries, shows
// each whole when it drops down, and keeps its own width doing so.
inline void expectListsDropWhole(const plat::WindowDriver& d, std::initializer_list<int> ids)
{
    for (int id : ids) {
        QWidget* box = d.control(id);
        ASSERT_NE(box, nullptr) << id;
        EXPECT_FALSE(d.itemTexts(id).isEmpty()) << id;
        const int closed = box->width();
        EXPECT_EQ(entriesCutOffWhenDropped(box), QStringList()) << id;
        EXPECT_EQ(box->width(), closed) << id;
    }
}

} // namespace tovtest

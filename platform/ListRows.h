#pragma once
// What a list control offers to a test seam or an automation script: its rows' texts,
// the selected row, and selecting a row or starting a drag from it as the user would
// (with the notifications a real click or drag sends). The list control implements it;
// the list-control behaviour reaches it through the widget.
#include <QStringList>

namespace plat {

class ListRows {
public:
    virtual ~ListRows() = default;

    virtual int rowCount() const = 0;
    // The texts of a row's columns (the label alone in the icon view's terms: column 0).
    virtual QStringList rowTexts(int row) const = 0;
    // The selected row, or -1.
    virtual int selectedRow() const = 0;
    // Selects the row as a click would; false when there is no such row.
    virtual bool selectRowAsUser(int row) = 0;
    // Starts a drag from the row as the user's drag would (the platform's drag goes
    // through plat::startDrag, which a seam answers); false when there is no such row.
    virtual bool startDragAsUser(int row) = 0;
    // The index of the picture a row shows in its view's image list (-1: none).
    virtual int rowImage(int row) const = 0;
    // Whether the rows are shown as icons (else as a report).
    virtual bool showsIcons() const = 0;
    // Opens the control's context menu as the user's right-click would: on the selected
    // row, or on the empty list when none is selected. False when the control has none.
    virtual bool openContextMenuAsUser() { return false; }
};

} // namespace plat

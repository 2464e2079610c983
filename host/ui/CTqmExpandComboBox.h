#pragma once
// A drop-down combo box whose list can be made wider than the box, so that long entries
// are shown whole when it drops down.
#include "ComboBox.h"

class CTqmExpandComboBox : public plat::ComboBox {
    Q_OBJECT
public:
    explicit CTqmExpandComboBox(QWidget* parent = nullptr);

    // Widens the dropped-down list to its widest entry (never narrower than the box).
    // Call after the entries change. Returns the list's width in pixels.
    int AdjustDroppedWidth();
};

#pragma once
// Drives a running dialog as its user would (see WindowDriver for the actions). What it
// adds: the dialog itself, and IDCANCEL pressed on a dialog without such a button is the
// Escape key.
#include "WindowDriver.h"

namespace plat {

class Dialog;

class DialogDriver : public WindowDriver {
public:
    explicit DialogDriver(Dialog& dialog);

    Dialog& dialog() const { return *m_dialog; }

    bool press(int id);

private:
    Dialog* m_dialog;
};

} // namespace plat

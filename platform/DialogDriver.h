#pragma once
// Drives a running dialog as its user would (see WindowDriver for the actions, and for
// IDCANCEL pressed on a dialog without such a button, which is the Escape key). What it
// adds: the dialog itself.
#include "WindowDriver.h"

namespace plat {

class Dialog;

class DialogDriver : public WindowDriver {
public:
    explicit DialogDriver(Dialog& dialog);

    Dialog& dialog() const { return *m_dialog; }

private:
    Dialog* m_dialog;
};

} // namespace plat

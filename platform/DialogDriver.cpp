/*
 * Builds a window driver over the dialog's controls and keeps the dialog.
 */
#include "DialogDriver.h"

#include "Dialog.h"

namespace plat {

DialogDriver::DialogDriver(Dialog& dialog)
    : WindowDriver(dialog.controls())
    , m_dialog(&dialog)
{
}

} // namespace plat

#include "DialogDriver.h"

#include "CommandIds.h"
#include "Dialog.h"

namespace plat {

DialogDriver::DialogDriver(Dialog& dialog)
    : WindowDriver(dialog.controls())
    , m_dialog(&dialog)
{
}

bool DialogDriver::press(int id)
{
    if (id == IDCANCEL && !control(id)) {
        m_dialog->reject();
        return true;
    }
    return WindowDriver::press(id);
}

} // namespace plat

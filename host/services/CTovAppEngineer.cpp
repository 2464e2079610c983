/*
 * Records the latest constructed application object as the process instance and asks the watcher
 * for the active view.
 */
#include "CTovAppEngineer.h"

#include "CAVWatcher.h"

namespace {
CTovAppEngineer* g_instance = nullptr;
}

CTovAppEngineer::CTovAppEngineer()
{
    g_instance = this;
}

CTovAppEngineer::~CTovAppEngineer()
{
    // Only this object's own registration is cleared.
    if (g_instance == this)
        g_instance = nullptr;
}

CTovAppEngineer* CTovAppEngineer::getInstance()
{
    return g_instance;
}

CHisView* CTovAppEngineer::getHisActiveView() const
{
    return CAVWatcher::getInstance()->getHisActiveView();
}

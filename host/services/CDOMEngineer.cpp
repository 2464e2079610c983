/*
 * Finds the active page document by going from the application singleton to its current adapter;
 * any null step yields null.
 */
#include "CDOMEngineer.h"

#include "CTovAdapterIF.h"
#include "CTovAppEngineer.h"

CDOMEngineer* CDOMEngineer::getInstance()
{
    static CDOMEngineer engineer;
    return &engineer;
}

Document* CDOMEngineer::getDocument() const
{
    CTovAppEngineer* app = CTovAppEngineer::getInstance();
    CTovAdapterIF* adapter = app ? app->getCurrentAdapterIF() : nullptr;
    return adapter ? adapter->getDocument() : nullptr;
}

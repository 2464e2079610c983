/*
 * Builds a part insertion for the selected template, account and server when a drag starts. The
 * control keeps it with one reference, so it outlives the drop. The insertion is marked to ask for
 * its settings on insert. Each new drag releases the previous drag's insertion, and the destructor
 * releases the last one.
 */
#include "CTovAffiliatePartListCtrl.h"

#include "AffiliateServer.h"
#include "CParamEngineer.h"
#include "CTovAffiliateContext.h"
#include "CTovAffiliateInsertionIF.h"
#include "Desktop.h"
#include "PartTemplate.h"

#include <QMimeData>

CTovAffiliatePartListCtrl::CTovAffiliatePartListCtrl(QWidget* parent, unsigned style)
    : plat::ListCtrl(parent, style)
{
}

CTovAffiliatePartListCtrl::~CTovAffiliatePartListCtrl()
{
    // Null when no drag was ever made.
    releaseInsertion(m_pDragInsertion);
}

void CTovAffiliatePartListCtrl::OnBeginDrag(int item)
{
    plat::ListCtrl::OnBeginDrag(item);
    CParamEngineer* param = CParamEngineer::getInstance();
    // The insertion is built from the first selected row, not from the item argument.
    auto* part = GetItemDataAs<PartTemplate>(GetNextItem(-1, plat::LVNI_SELECTED));
    if (!param || !part)
        return;
    CTovAffiliateContext* context = getAffiliateContext();
    AffiliateServer* server = context->getSelectedServer();
    CTovAffiliateUser* account = context->getSelectedAccount();
    // Without a selected server and account, no drag starts and the previous insertion is kept.
    if (!server || !account)
        return;
    // Only one drag insertion is held at a time; the old reference goes before the new one is
    // made.
    releaseInsertion(m_pDragInsertion);
    // The server name chooses the kind of part; a name with no kind gives null, and then no drag.
    m_pDragInsertion = createPartInsertion(server->serverName);
    if (!m_pDragInsertion)
        return;
    m_pDragInsertion->setUser(account);
    m_pDragInsertion->setServer(server);
    m_pDragInsertion->setPartTemplate(part);
    // The drop runs the dialog before inserting.
    m_pDragInsertion->setShowDialogOnInsert(1);
    plat::startDrag(this, std::unique_ptr<QMimeData>(param->makeDragData(m_pDragInsertion)),
                    Qt::CopyAction | Qt::MoveAction | Qt::LinkAction);
}

/*
 * Fills the part list with the catalogue's templates and places them in one column. Selection
 * changes update the pane's buttons. Insert builds a part insertion from the selected server,
 * account and template, runs its dialog, and inserts only when the dialog is confirmed. The page
 * then releases its own reference.
 */
#include "CTovAffiliatePartPage.h"

#include "AffiliateServer.h"
#include "AfxMessageBox.h"
#include "CTovAffiliateContext.h"
#include "CTovAffiliateInsertionIF.h"
#include "CTovAffiliatePartListCtrl.h"
#include "CommandIds.h"
#include "PartTemplate.h"
#include "ResourceChain.h"
#include "ResourceIds.h"

CTovAffiliatePartPage::CTovAffiliatePartPage()
    : CTovAffiliatePropertyPage(tovaff::IDD_PART_PAGE, tovaff::IDC_PART_LIST)
{
}

CTovAffiliatePartPage::~CTovAffiliatePartPage() = default;

QWidget* CTovAffiliatePartPage::CreateControl(const plat::ControlTemplate& control)
{
    // The part list gets its own control class so that drags carry insertions.
    if (control.id == tovaff::IDC_PART_LIST)
        return new CTovAffiliatePartListCtrl(nullptr, control.style);
    return CTovAffiliatePropertyPage::CreateControl(control);
}

CTovAffiliatePartListCtrl* CTovAffiliatePartPage::partList() const
{
    // Null before the page's window exists.
    return dlgItem<CTovAffiliatePartListCtrl>(tovaff::IDC_PART_LIST);
}

bool CTovAffiliatePartPage::OnInitDialog()
{
    CTovAffiliatePropertyPage::OnInitDialog();
    CTovAffiliatePartListCtrl* list = partList();
    if (!list)
        return true;
    PartCatalogue* catalogue = getPartCatalogue();
    list->SetImageList(&catalogue->images, plat::LVSIL_NORMAL);
    int i = 0;
    // Row data points at templates that stay owned by the catalogue; rows follow the catalogue's
    // order.
    for (const std::unique_ptr<PartTemplate>& part : catalogue->templates) {
        list->InsertItem(i, part->name, part->imageIndex);
        list->SetItemData(i, part.get());
        ++i;
    }
    // One column down the left edge, whatever the pane's width.
    if (list->GetItemCount() > 0) {
        // Every icon keeps the first icon's size. Example: an icon 64 high at top 5 is placed at
        // (10,5), then (10,79), then (10,153), each row moving down by height plus 10.
        QRect rect = list->GetItemRect(0);
        rect.moveLeft(kIconGap);
        for (int item = 0; item < list->GetItemCount(); ++item) {
            list->SetItemPosition(item, rect.topLeft());
            rect.translate(0, rect.height() + kIconGap);
        }
    }
    return true;
}

void CTovAffiliatePartPage::OnCommand(int id, int notifyCode)
{
    if (id == tovaff::IDC_PART_LIST && notifyCode == plat::LVN_ITEMCHANGED) {
        CTovAffiliateContext* context = getAffiliateContext();
        // Buttons are updated only while the pane has a bar.
        if (context->m_pBar)
            context->updateButtons(nullptr, nullptr);
        return;
    }
    CTovAffiliatePropertyPage::OnCommand(id, notifyCode);
}

PartTemplate* getSelectedTemplate(const CTovAffiliatePartPage* page)
{
    const CTovAffiliatePartListCtrl* list = page ? page->partList() : nullptr;
    if (!list)
        return nullptr;
    const int item = list->GetNextItem(-1, plat::LVNI_SELECTED);
    return item >= 0 ? list->GetItemDataAs<PartTemplate>(item) : nullptr;
}

int CTovAffiliatePartPage::canInsert()
{
    // Both a selected template and a selected account are needed; the server is checked only in
    // onInsert.
    return getSelectedTemplate(this) && getAffiliateContext()->getSelectedAccount() ? 1 : 0;
}

void CTovAffiliatePartPage::onInsert()
{
    CTovAffiliateContext* context = getAffiliateContext();
    AffiliateServer* server = context->getSelectedServer();
    CTovAffiliateUser* account = context->getSelectedAccount();
    // Nothing happens without the bar, a server or an account.
    if (!context->m_pBar || !server || !account)
        return;
    PartTemplate* part = getSelectedTemplate(this);
    if (!part)
        return;
    CTovAffiliateInsertionIF* insertion = createPartInsertion(server->serverName);
    if (!insertion) {
        // The selected server has no part kind.
        tov::afxMessageBox(plat::loadString(tovaff::IDS_PROVIDER_UNSUPPORTED), plat::MB_OK);
        return;
    }
    insertion->setUser(account);
    insertion->setServer(server);
    insertion->setPartTemplate(part);
    // A cancelled dialog ends quietly; only a confirmed dialog followed by a failed insert shows
    // the error.
    if (insertion->showDialog() && !insertion->insert())
        tov::afxMessageBox(plat::loadString(tovaff::IDS_PART_INSERT_FAILED), plat::MB_OK);
    // Frees the creator's reference; anything else holding one, such as the history store, keeps
    // the insertion alive.
    releaseInsertion(insertion);
}

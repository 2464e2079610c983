/*
 * Keeps the on-screen account list in step with the account list in memory. Each list-box row
 * carries a pointer to its account as item data, so selecting, editing and deleting all reach the
 * same object. Add, Edit and Delete change the list itself, then rebuild every row with
 * fillAccountList and reselect by pointer through findAccountRow. The Edit and Delete buttons
 * follow whether any rows remain.
 */
#include "CTovAffiliateSetupDlg.h"

#include "AffiliateAccountList.h"
#include "AffiliateApiHost.h"
#include "CTovAffiliateContext.h"
#include "CTovAffiliateDlgBar.h"
#include "CTovAffiliateRakutenUser.h"
#include "CTovAffiliateSelectServerDlg.h"
#include "CommandIds.h"
#include "ListBox.h"
#include "MessageBox.h"
#include "ResourceChain.h"

#include <memory>

namespace {

// The account's address becomes the row's identity; the const_cast only lets it fit a void*
// QVariant.
QVariant rowData(const CTovAffiliateUser* account)
{
    return QVariant::fromValue(static_cast<void*>(const_cast<CTovAffiliateUser*>(account)));
}

} // namespace

CTovAffiliateSetupDlg::CTovAffiliateSetupDlg(QWidget* parent) : plat::Dialog(IDD, parent) {}

CTovAffiliateSetupDlg::~CTovAffiliateSetupDlg()
{
    // The pane's combo box may still show accounts this dialog added, changed or deleted.
    if (CTovAffiliateDlgBar* pane = getAffiliateContext()->m_pBar)
        pane->refreshAccounts();
}

plat::ListBox* CTovAffiliateSetupDlg::accounts() const
{
    return dlgItem<plat::ListBox>(IDC_ACCOUNTS);
}

void CTovAffiliateSetupDlg::fillAccountList(const AffiliateAccountList* list)
{
    plat::ListBox* box = accounts();
    if (!box)
        return;
    box->clear();
    if (!list)
        return;
    for (const CTovAffiliateUser* account : list->accounts)
        box->addString(account->getDisplayName(), rowData(account));
}

int CTovAffiliateSetupDlg::findAccountRow(const CTovAffiliateUser* account) const
{
    const plat::ListBox* box = accounts();
    if (!account || !box)
        return -1;
    const QVariant wanted = rowData(account);
    // Rows are matched by stored pointer, not by display text.
    for (int row = 0; row < box->count(); ++row) {
        if (box->itemData(row) == wanted)
            return row;
    }
    return -1;
}

CTovAffiliateUser* CTovAffiliateSetupDlg::selectedAccount() const
{
    const plat::ListBox* box = accounts();
    if (!box || box->currentRow() < 0)
        return nullptr;
    return static_cast<CTovAffiliateUser*>(box->itemData(box->currentRow()).value<void*>());
}

void CTovAffiliateSetupDlg::selectRow(int row)
{
    if (plat::ListBox* box = accounts())
        box->setCurrentRow(row);
}

void CTovAffiliateSetupDlg::enableEditing(bool enable)
{
    for (int id : {IDC_EDIT, IDC_DELETE}) {
        if (QWidget* button = GetDlgItem(id))
            button->setEnabled(enable);
    }
}

bool CTovAffiliateSetupDlg::OnInitDialog()
{
    plat::Dialog::OnInitDialog();
    fillAccountList(getAccountList());
    if (!accounts() || accounts()->count() == 0)
        enableEditing(false);
    else
        selectRow(0);
    return true;
}

void CTovAffiliateSetupDlg::OnCommand(int id, int notifyCode)
{
    if (notifyCode != plat::BN_CLICKED) {
        plat::Dialog::OnCommand(id, notifyCode);
        return;
    }
    switch (id) {
    case IDC_ADD:
        onAdd();
        break;
    case IDC_EDIT:
        onEdit();
        break;
    case IDC_DELETE:
        onDelete();
        break;
    default:
        plat::Dialog::OnCommand(id, notifyCode);
        break;
    }
}

void CTovAffiliateSetupDlg::onAdd()
{
    QString serverName;
    if (CTovAffiliateSelectServerDlg(serverName, this).DoModal() != plat::IDOK)
        return;
    // Only the server whose name matches affiliateApiHost, ignoring case, can get a new account
    // here; any other choice adds nothing.
    if (serverName.compare(affiliateApiHost(), Qt::CaseInsensitive) != 0)
        return;
    auto account = std::make_unique<CTovAffiliateRakutenUser>();
    // Unless edit() returns 1, the unique_ptr deletes the unused account when onAdd returns.
    if (account->edit() == 1) {
        AffiliateAccountList* list = getAccountList();
        list->accounts.append(account.get());
        // Released only after the append, so exactly one side owns the account at each moment; its
        // address is kept to find its sorted row.
        const CTovAffiliateUser* added = account.release(); // the list's now
        fillAccountList(list);
        selectRow(findAccountRow(added));
    }
    // With a single row, Edit and Delete are switched on; they were off while the list was empty.
    if (accounts() && accounts()->count() == 1)
        enableEditing(true);
}

void CTovAffiliateSetupDlg::onEdit()
{
    CTovAffiliateUser* account = selectedAccount();
    if (!account || account->edit() != 1)
        return;
    // Editing can change the display text and so the sorted position, so the rows are rebuilt and
    // the same pointer is looked up again.
    fillAccountList(getAccountList());
    selectRow(findAccountRow(account));
}

void CTovAffiliateSetupDlg::onDelete()
{
    if (plat::messageBox(this, plat::loadString(tovaff::IDS_CONFIRM_DELETE_ACCOUNT), {},
                         plat::MB_YESNO | plat::MB_ICONQUESTION)
        != plat::IDYES)
        return;
    AffiliateAccountList* list = getAccountList();
    // The account leaves the list before it is deleted, so the list never holds a freed pointer;
    // with nothing selected, only the refill happens.
    if (CTovAffiliateUser* account = selectedAccount()) {
        list->accounts.removeOne(account);
        delete account;
    }
    fillAccountList(list);
    if (!accounts() || accounts()->count() == 0)
        enableEditing(false);
    else
        selectRow(0);
}

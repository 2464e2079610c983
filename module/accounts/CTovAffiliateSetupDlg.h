#pragma once
// The affiliate settings list: every account by its display text, with Add, Edit and
// Delete working directly on the account list in memory (the list is written to its file
// when the module unloads). Run by the plug-in's setup entry.
#include "Dialog.h"
#include "ResourceIds.h"

struct AffiliateAccountList;
class CTovAffiliateUser;

namespace plat {
class ListBox;
}

class CTovAffiliateSetupDlg : public plat::Dialog {
    Q_OBJECT
public:
    enum {
        IDD = tovaff::IDD_SETUP,
        IDC_ADD = tovaff::IDC_SETUP_ADD,
        IDC_EDIT = tovaff::IDC_SETUP_EDIT,
        IDC_DELETE = tovaff::IDC_SETUP_DELETE,
        IDC_ACCOUNTS = tovaff::IDC_SETUP_LIST,
    };

    explicit CTovAffiliateSetupDlg(QWidget* parent = nullptr);
    // Makes the current pane, if any, refill its account combo box with the list as the
    // dialog left it.
    ~CTovAffiliateSetupDlg() override;

    // Empties the list box and adds every account's display text with the account as
    // the row's item data; the list box keeps the rows sorted by text.
    void fillAccountList(const AffiliateAccountList* list);
    // The first row holding the account, -1 for none (and for null).
    int findAccountRow(const CTovAffiliateUser* account) const;

protected:
    // Fills the list and selects its first row; Edit and Delete are off with no rows.
    bool OnInitDialog() override;
    // Add (2001), Edit (2002), Delete (2003); Close (IDOK) ends the dialog.
    void OnCommand(int id, int notifyCode) override;

private:
    // Add: the user chooses the service, then fills in a new account, which is appended
    // to the list when confirmed; another service adds nothing.
    void onAdd();
    // Edit: the account dialog on the selected account, which is selected again after.
    void onEdit();
    // Delete: after question 9007, the selected account leaves the list and is deleted.
    void onDelete();

    plat::ListBox* accounts() const;
    CTovAffiliateUser* selectedAccount() const;
    void selectRow(int row);
    void enableEditing(bool enable);
};

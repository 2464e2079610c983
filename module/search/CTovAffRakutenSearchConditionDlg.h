#pragma once
// The search condition dialog: search type, keyword, genre and sort order of a product
// search, written into the condition at OK. The genres are fetched once the dialog is
// shown, behind a progress dialog standing over it; Detail opens the detail dialog,
// which writes its own values at its own OK.
#include "Dialog.h"
#include "ResourceIds.h"

class CTovAffiliateRakutenCondition;
class CTovAffiliateUser;

class CTovAffRakutenSearchConditionDlg : public plat::Dialog {
    Q_OBJECT
public:
    enum {
        IDD = tovaff::IDD_SEARCH_CONDITION,
        IDC_TYPE = tovaff::IDC_SEARCH_TYPE,
        IDC_KEYWORD = tovaff::IDC_SEARCH_KEYWORD,
        IDC_GENRE = tovaff::IDC_SEARCH_GENRE,
        IDC_SORT_KEY = tovaff::IDC_SEARCH_SORT_KEY,
        IDC_SORT_ORDER = tovaff::IDC_SEARCH_SORT_ORDER,
        IDC_DETAIL = tovaff::IDC_SEARCH_DETAIL,
    };

    // Neither is owned; account gives the identifiers the genres are fetched with.
    CTovAffRakutenSearchConditionDlg(CTovAffiliateRakutenCondition* condition, CTovAffiliateUser* account,
                                     QWidget* parent = nullptr);

protected:
    // Fills the search type, keyword and sort lists from the condition.
    bool OnInitDialog() override;
    // Fetches the genres and fills their list (9034 when they cannot be had).
    void OnShown() override;
    // Detail, and the sort order's choice (random leaves no key to choose).
    void OnCommand(int id, int notifyCode) override;
    // Refuses an empty keyword (9032); otherwise writes the condition and closes.
    void OnOK() override;

private:
    CTovAffiliateRakutenCondition* m_pCondition;
    CTovAffiliateUser* m_pAccount;
};

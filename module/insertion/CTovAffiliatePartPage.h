#pragma once
// The affiliate parts tab (template 2002, list control 2038): the installed part
// templates as large icons in one column. Insert (or a drag onto the page) makes a part
// of the selected template for the selected account, after the part condition dialog.
#include "CTovAffiliatePropertyPage.h"

class CTovAffiliatePartListCtrl;
struct PartTemplate;

class CTovAffiliatePartPage : public CTovAffiliatePropertyPage {
    Q_OBJECT
public:
    CTovAffiliatePartPage();
    ~CTovAffiliatePartPage() override;

    void onInsert() override;
    // A template is selected and the pane has an account.
    int canInsert() override;

    // The list control, once the page's window exists.
    CTovAffiliatePartListCtrl* partList() const;

    // Space left of the icon column and between two icons.
    static constexpr int kIconGap = 10;

protected:
    bool OnInitDialog() override;
    void OnCommand(int id, int notifyCode) override;
    QWidget* CreateControl(const plat::ControlTemplate& control) override;
};

// The template of the page's first selected item, or null.
PartTemplate* getSelectedTemplate(const CTovAffiliatePartPage* page);

#pragma once
// The dialog in which the user sets up an affiliate part before it is inserted: how many
// products and how often they refresh, their arrangement and picture, descriptions and
// width, what the page's visitor may change, the credit, and the keyword and search
// type. It edits the part's condition only on OK, and makes the part's display name.
#include "Dialog.h"
#include "ResourceIds.h"

#include <QString>

struct PartCondition;

class CTovAffiliateRakutenPartConditionDlg : public plat::Dialog {
    Q_OBJECT
public:
    // condition: not owned; null opens an empty dialog that changes nothing.
    explicit CTovAffiliateRakutenPartConditionDlg(PartCondition* condition, QWidget* parent = nullptr);

protected:
    bool OnInitDialog() override;
    void OnCommand(int id, int notifyCode) override;
    void DoDataExchange(plat::DataExchange& dx) override;
    void OnOK() override;

private:
    void updateEnabledStates();

    PartCondition* m_pCondition; // not owned
    unsigned m_nNumber = 0;
    unsigned m_nInterval = 0;
    QString m_strKeyword;
    int m_bKeywordInput = 0;
    int m_bTypeInput = 0;
    int m_bSortInput = 0;
    // Not taken from the condition: each opening starts with descriptions off, the
    // credit on, and the two numbers below.
    int m_bShowDescription = 0;
    int m_bShowCredit = 1;
    unsigned m_nDesMaxLen = 100;
    unsigned m_nWidth = 200;
};

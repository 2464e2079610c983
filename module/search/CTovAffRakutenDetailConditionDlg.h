#pragma once
// The detail dialog of the search condition: products per page, the image and
// availability filters, the price range, the excluded keyword and the display
// environment, written into the condition at its own OK once every value is valid.
#include "Dialog.h"
#include "ResourceIds.h"

class CTovAffiliateRakutenCondition;

class CTovAffRakutenDetailConditionDlg : public plat::Dialog {
    Q_OBJECT
public:
    enum {
        IDD = tovaff::IDD_DETAIL_CONDITION,
        IDC_HITS = tovaff::IDC_DETAIL_HITS,
        IDC_IMAGE_FLAG = tovaff::IDC_DETAIL_IMAGE_FLAG,
        IDC_MAX_PRICE = tovaff::IDC_DETAIL_MAX_PRICE,
        IDC_MIN_PRICE = tovaff::IDC_DETAIL_MIN_PRICE,
        IDC_AVAILABILITY = tovaff::IDC_DETAIL_AVAILABILITY,
        IDC_NG_KEYWORD = tovaff::IDC_DETAIL_NG_KEYWORD,
        IDC_CARRIER_PC = tovaff::IDC_DETAIL_CARRIER_PC,
        IDC_CARRIER_MOBILE = tovaff::IDC_DETAIL_CARRIER_MOBILE,
    };

    explicit CTovAffRakutenDetailConditionDlg(CTovAffiliateRakutenCondition* condition, QWidget* parent = nullptr);

protected:
    bool OnInitDialog() override;
    // The two display environments are kept exclusive here.
    void OnCommand(int id, int notifyCode) override;
    // Validates per page (9031), minimum (9033) and maximum price (9030, 9029) in that
    // order, stopping at the first refusal; then writes the condition and closes.
    void OnOK() override;

private:
    // Shows the refusal and leaves the offending edit focused with its text selected.
    void refuse(int stringId, int editId);

    CTovAffiliateRakutenCondition* m_pCondition;
};

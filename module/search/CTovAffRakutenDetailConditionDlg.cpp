/*
 * Edits the detail part of a search condition in place: OnInitDialog copies the condition's values
 * into the edits, lists and the two carrier buttons, OnCommand keeps those buttons exclusive, and
 * OnOK checks per page, minimum and maximum price in that order. The condition is written only
 * once every check passes; the first failure goes through refuse, which keeps the dialog open on
 * the offending edit. A dialog built without a condition shows empty controls and closes as
 * cancelled.
 */
#include "CTovAffRakutenDetailConditionDlg.h"

#include "CTovAffiliateRakutenCondition.h"
#include "ComboBox.h"
#include "CommandIds.h"
#include "MessageBox.h"
#include "ResourceChain.h"

#include <QLineEdit>
#include <optional>

namespace {

using namespace tovaff;

// The largest value an int holds, so the int() conversions in OnOK cannot overflow once a price
// has passed the range checks.
constexpr double kMaxPrice = 2147483647.0;

// The value of a text that is a number (trimmed, not empty, the digits 0 to 9 only);
// nothing otherwise. Read as a floating-point number, so that ten digits cannot wrap.
std::optional<double> number(const QString& text)
{
    // Leading and trailing spaces are allowed: " 007 " gives 7, while "12a", "-5", "+5" and "1.5"
    // give nothing.
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    for (const QChar c : t) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
    }
    // Read as a double, "9999999999" becomes 9999999999.0 and fails the range check instead of
    // wrapping to a small int.
    return t.toDouble();
}

// A price shown in its edit: a bound of 0 or none shows as empty.
QString priceText(int price)
{
    // A stored -1 (no bound) or 0 shows an empty edit; 500 shows "500".
    return price > 0 ? QString::number(price) : QString();
}

} // namespace

CTovAffRakutenDetailConditionDlg::CTovAffRakutenDetailConditionDlg(CTovAffiliateRakutenCondition* condition,
                                                                   QWidget* parent)
    : plat::Dialog(IDD, parent), m_pCondition(condition)
{
}

bool CTovAffRakutenDetailConditionDlg::OnInitDialog()
{
    plat::Dialog::OnInitDialog();
    // Two digits are enough for the per-page limit of 30; ten digits fit the 2147483647 of
    // kMaxPrice.
    for (const auto& [id, length] : {std::pair{int(IDC_HITS), 2}, {int(IDC_MAX_PRICE), 10}, {int(IDC_MIN_PRICE), 10}}) {
        if (auto* edit = dlgItem<QLineEdit>(id))
            edit->setMaxLength(length);
    }
    auto* images = dlgItem<plat::ComboBox>(IDC_IMAGE_FLAG);
    auto* availability = dlgItem<plat::ComboBox>(IDC_AVAILABILITY);
    // Without a condition or either list, every value edit stays empty; OnOK then closes as
    // cancelled without reading them.
    if (!m_pCondition || !images || !availability)
        return true;

    SetDlgItemText(IDC_HITS, QString::number(m_pCondition->m_nHits));
    images->addString(plat::loadString(IDS_ALL_PRODUCTS));
    images->addString(plat::loadString(IDS_WITH_IMAGE_ONLY));
    // A stored flag outside the list, such as 5 with two entries, selects nothing; OnOK then keeps
    // the stored 5.
    images->setCurrentIndex(m_pCondition->m_nImageFlag >= 0 && m_pCondition->m_nImageFlag < images->count()
                                ? m_pCondition->m_nImageFlag
                                : -1);
    SetDlgItemText(IDC_MAX_PRICE, priceText(m_pCondition->m_nMaxPrice));
    SetDlgItemText(IDC_MIN_PRICE, priceText(m_pCondition->m_nMinPrice));
    availability->addString(plat::loadString(IDS_ALL_PRODUCTS));
    availability->addString(plat::loadString(IDS_AVAILABLE_ONLY));
    availability->setCurrentIndex(
        m_pCondition->m_nAvailability >= 0 && m_pCondition->m_nAvailability < availability->count()
            ? m_pCondition->m_nAvailability
            : -1);
    SetDlgItemText(IDC_NG_KEYWORD, m_pCondition->m_strNGKeyword);
    // Any carrier other than 0 shows as mobile, and OnOK writes it back as 1, so a stored 2
    // becomes 1.
    const bool pc = m_pCondition->m_nCarrier == 0;
    CheckDlgButton(IDC_CARRIER_PC, pc ? 1 : 0);
    CheckDlgButton(IDC_CARRIER_MOBILE, pc ? 0 : 1);
    return true;
}

void CTovAffRakutenDetailConditionDlg::OnCommand(int id, int notifyCode)
{
    if ((id == IDC_CARRIER_PC || id == IDC_CARRIER_MOBILE) && notifyCode == plat::BN_CLICKED) {
        // The clicked button is always checked and the other cleared, so exactly one stays set.
        CheckDlgButton(id, 1);
        CheckDlgButton(id == IDC_CARRIER_PC ? IDC_CARRIER_MOBILE : IDC_CARRIER_PC, 0);
        return;
    }
    plat::Dialog::OnCommand(id, notifyCode);
}

void CTovAffRakutenDetailConditionDlg::refuse(int stringId, int editId)
{
    // The dialog stays open after the box so the user can correct the value.
    plat::messageBox(this, plat::loadString(stringId), {}, plat::MB_OK | plat::MB_ICONINFORMATION);
    if (auto* edit = dlgItem<QLineEdit>(editId)) {
        edit->selectAll();
        edit->setFocus();
    }
}

void CTovAffRakutenDetailConditionDlg::OnOK()
{
    if (!m_pCondition) {
        EndDialog(plat::IDCANCEL);
        return;
    }
    const std::optional<double> hits = number(GetDlgItemText(IDC_HITS));
    // Per page must be 1 to 30: empty, "0" and "31" are all refused.
    if (!hits || *hits < 1 || *hits > 30) {
        refuse(IDS_HITS_RANGE, IDC_HITS);
        return;
    }
    const bool noMin = GetDlgItemText(IDC_MIN_PRICE).trimmed().isEmpty();
    // An empty minimum counts as 0 for the comparison with the maximum but is stored as -1.
    const std::optional<double> min = noMin ? std::optional<double>(0) : number(GetDlgItemText(IDC_MIN_PRICE));
    if (!min || *min < 0 || *min > kMaxPrice) {
        refuse(IDS_MIN_PRICE_RANGE, IDC_MIN_PRICE);
        return;
    }
    const bool noMax = GetDlgItemText(IDC_MAX_PRICE).trimmed().isEmpty();
    // An empty maximum means no upper bound and skips both maximum checks.
    const std::optional<double> max = noMax ? std::nullopt : number(GetDlgItemText(IDC_MAX_PRICE));
    if (!noMax) {
        if (!max || *max < 1 || *max > kMaxPrice) {
            refuse(IDS_MAX_PRICE_RANGE, IDC_MAX_PRICE);
            return;
        }
        // The maximum must be strictly above the minimum: 100 to 100 is refused, while an empty
        // minimum with a maximum of 1 passes.
        if (!(*min < *max)) {
            refuse(IDS_MAX_PRICE_NOT_ABOVE_MIN, IDC_MAX_PRICE);
            return;
        }
    }

    m_pCondition->m_nHits = int(*hits);
    m_pCondition->m_nMinPrice = noMin ? -1 : int(*min);
    m_pCondition->m_nMaxPrice = noMax ? -1 : int(*max);
    // A stored filter that the lists do not offer shows no choice; unless the user
    // makes one, the stored value stays rather than an index of none.
    if (const auto* images = dlgItem<plat::ComboBox>(IDC_IMAGE_FLAG); images && images->currentIndex() >= 0)
        m_pCondition->m_nImageFlag = images->currentIndex();
    if (const auto* availability = dlgItem<plat::ComboBox>(IDC_AVAILABILITY);
        availability && availability->currentIndex() >= 0)
        m_pCondition->m_nAvailability = availability->currentIndex();
    // The excluded keyword is stored as typed, without trimming.
    m_pCondition->m_strNGKeyword = GetDlgItemText(IDC_NG_KEYWORD);
    m_pCondition->m_nCarrier = IsDlgButtonChecked(IDC_CARRIER_MOBILE) ? 1 : 0;
    EndDialog(plat::IDOK);
}

/*
 * Edits the main part of a search condition: OnInitDialog fills the search type and the sort lists
 * from the fixed tables below, and OnShown fetches the genre list with the account's identifiers
 * each time the dialog is shown. A stored sort is the chosen order's value followed by the key's
 * value, or "random" alone. OnCommand opens the detail dialog on the same condition and enables
 * the key list only for a non-random order. OnOK refuses an empty keyword and otherwise writes
 * type, sort and genre back.
 */
#include "CTovAffRakutenSearchConditionDlg.h"

#include "CTovAffRakutenDetailConditionDlg.h"
#include "CTovAffiliateRakutenCondition.h"
#include "CTovAffiliateRakutenGenreId.h"
#include "ComboBox.h"
#include "CommandIds.h"
#include "DecimalText.h"
#include "MessageBox.h"
#include "ResourceChain.h"

namespace {

using namespace tovaff;

// Must equal the value of the random entry in kSortOrders, since OnInitDialog and OnOK compare the
// stored sort and the list data with it.
const QString kRandom = QStringLiteral("random");

// The string id is what the list shows; value is kept as the item's data and ends up in the
// condition.
struct Entry {
    int stringId;
    const char* value;
};

// The entries' order is the lists' order.
const Entry kTypes[] = {{IDS_API_ITEM_SEARCH, "ItemSearch"}};
const Entry kSortKeys[] = {
    {IDS_KEY_RATE, "affiliateRate"},
    {IDS_KEY_REVIEWS, "reviewCount"},
    {IDS_KEY_PRICE, "itemPrice"},
    {IDS_KEY_UPDATED, "updateTimestamp"},
};
const Entry kSortOrders[] = {{IDS_ORDER_ASC, "%2B"}, {IDS_ORDER_DESC, "-"}, {IDS_KEY_RANDOM, "random"}};
// Positions in kSortOrders and kSortKeys; they must follow any change to those arrays' order.
constexpr int kRandomOrder = 2;
constexpr int kUpdatedKey = 3;

template <std::size_t N> void fill(plat::ComboBox* list, const Entry (&entries)[N])
{
    for (const Entry& e : entries)
        list->addString(plat::loadString(e.stringId), QString::fromLatin1(e.value));
}

// An empty result, from a missing list or no choice, makes OnOK keep the stored value.
QString selectedValue(const plat::ComboBox* list)
{
    return list && list->currentIndex() >= 0 ? list->currentData().toString() : QString();
}

} // namespace

CTovAffRakutenSearchConditionDlg::CTovAffRakutenSearchConditionDlg(CTovAffiliateRakutenCondition* condition,
                                                                   CTovAffiliateUser* account, QWidget* parent)
    : plat::Dialog(IDD, parent), m_pCondition(condition), m_pAccount(account)
{
}

bool CTovAffRakutenSearchConditionDlg::OnInitDialog()
{
    plat::Dialog::OnInitDialog();
    auto* type = dlgItem<plat::ComboBox>(IDC_TYPE);
    auto* keys = dlgItem<plat::ComboBox>(IDC_SORT_KEY);
    auto* orders = dlgItem<plat::ComboBox>(IDC_SORT_ORDER);
    if (!type || !keys || !orders || !m_pCondition)
        return true;

    fill(type, kTypes);
    // An operation not in kTypes gives findData's -1, so no type is shown.
    type->setCurrentIndex(type->findData(m_pCondition->m_strOperation));
    SetDlgItemText(IDC_KEYWORD, m_pCondition->m_strKeyword);

    fill(keys, kSortKeys);
    fill(orders, kSortOrders);
    const QString& sort = m_pCondition->m_strSort;
    // With random the key list shows the update key but is disabled, since the key plays no part
    // in the stored sort.
    if (sort == kRandom) {
        orders->setCurrentIndex(kRandomOrder);
        keys->setCurrentIndex(kUpdatedKey);
        keys->setEnabled(false);
    } else {
        orders->setCurrentIndex(-1);
        keys->setCurrentIndex(-1);
        // Only the two non-random orders are tried, each paired with every key; "-" followed by
        // "itemPrice" matches order 1 and key 2. An unmatched sort leaves both lists empty.
        for (int order = 0; order < kRandomOrder && keys->currentIndex() < 0; ++order) {
            for (int key = 0; key < keys->count(); ++key) {
                if (orders->itemData(order).toString() + keys->itemData(key).toString() == sort) {
                    orders->setCurrentIndex(order);
                    keys->setCurrentIndex(key);
                    break;
                }
            }
        }
    }
    return true;
}

void CTovAffRakutenSearchConditionDlg::OnShown()
{
    auto* genres = dlgItem<plat::ComboBox>(IDC_GENRE);
    if (!genres || !m_pCondition)
        return;
    // The fetch runs each time the dialog is shown, and the list is rebuilt from scratch
    // afterwards.
    CTovAffiliateRakutenGenreId catalogue(m_pAccount);
    const int loaded = catalogue.load(this);
    genres->clear();
    genres->addString(plat::loadString(IDS_ALL_GENRES), 0);
    // On failure the list holds only the all-genres entry, data 0, which is selected.
    if (!loaded) {
        // Blaming the identifiers for a connection that failed would send the user to
        // the settings for nothing.
        plat::messageBox(this, plat::loadString(catalogue.unreachable() ? IDS_CONNECTION_FAILED : IDS_WRONG_IDS), {},
                         plat::MB_OK);
        genres->setCurrentIndex(0);
        return;
    }
    for (const GenreItem* genre : catalogue.getGenres())
        genres->addString(genre->genreName, genre->genreId);
    const int index = genres->findData(decimalPrefix(m_pCondition->m_strGenreId));
    // A stored genre that the fetched list lacks falls back to all genres.
    genres->setCurrentIndex(index >= 0 ? index : 0);
}

void CTovAffRakutenSearchConditionDlg::OnCommand(int id, int notifyCode)
{
    if (id == IDC_DETAIL && notifyCode == plat::BN_CLICKED) {
        // The detail dialog writes into the same condition at its own OK, so pressing Cancel here
        // later does not undo those values.
        CTovAffRakutenDetailConditionDlg detail(m_pCondition);
        detail.DoModal();
        return;
    }
    if (id == IDC_SORT_ORDER && notifyCode == plat::CBN_SELCHANGE) {
        if (QWidget* keys = GetDlgItem(IDC_SORT_KEY))
            keys->setEnabled(selectedValue(dlgItem<plat::ComboBox>(IDC_SORT_ORDER)) != kRandom);
        return;
    }
    plat::Dialog::OnCommand(id, notifyCode);
}

void CTovAffRakutenSearchConditionDlg::OnOK()
{
    if (!m_pCondition) {
        EndDialog(plat::IDCANCEL);
        return;
    }
    // The keyword is trimmed before the check, so blanks alone are refused, and it is stored
    // trimmed.
    const QString keyword = GetDlgItemText(IDC_KEYWORD).trimmed();
    if (keyword.isEmpty()) {
        plat::messageBox(this, plat::loadString(IDS_ENTER_KEYWORD), {}, plat::MB_OK | plat::MB_ICONINFORMATION);
        if (QWidget* edit = GetDlgItem(IDC_KEYWORD))
            edit->setFocus();
        return;
    }
    m_pCondition->m_strKeyword = keyword;

    // A stored operation or sort that the lists do not offer shows no choice; unless
    // the user makes one, the stored value stays rather than an empty one.
    const QString type = selectedValue(dlgItem<plat::ComboBox>(IDC_TYPE));
    if (!type.isEmpty())
        m_pCondition->m_strOperation = type;
    const QString order = selectedValue(dlgItem<plat::ComboBox>(IDC_SORT_ORDER));
    const QString key = selectedValue(dlgItem<plat::ComboBox>(IDC_SORT_KEY));
    // Random is stored alone whatever key is shown; any other sort needs both an order and a key
    // chosen.
    if (order == kRandom)
        m_pCondition->m_strSort = kRandom;
    else if (!order.isEmpty() && !key.isEmpty())
        m_pCondition->m_strSort = order + key;

    const auto* genres = dlgItem<plat::ComboBox>(IDC_GENRE);
    // Without a genre list or a choice the genre is stored as "0", the all-genres data.
    const int genre = genres && genres->currentIndex() >= 0 ? genres->currentData().toInt() : 0;
    m_pCondition->m_strGenreId = QString::number(quint32(genre));
    EndDialog(plat::IDOK);
}

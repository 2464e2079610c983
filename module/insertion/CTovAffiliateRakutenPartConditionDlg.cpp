/*
 * Edits an affiliate part's PartCondition in a dialog. OnInitDialog fills three combo boxes from
 * fixed tables of label resource and stored value, copies the count, interval, keyword and three
 * input flags from the condition, and pushes them into the controls. DoDataExchange moves values
 * between controls and members and checks their ranges. OnOK validates the input, writes the combo
 * values and members back into the condition, and builds its display name from a resource pattern.
 * The type checkbox and the description-length edit are enabled only while their controlling
 * checkbox is ticked.
 */
#include "CTovAffiliateRakutenPartConditionDlg.h"

#include "ComboBox.h"
#include "CommandIds.h"
#include "DataExchange.h"
#include "MessageBox.h"
#include "PartCondition.h"
#include "ResourceChain.h"

#include <limits>

namespace {

using namespace tovaff;

// label is the string resource shown in the combo box; value is the text stored in the condition.
struct Entry {
    int label;
    const char* value;
};

const Entry kDirections[] = {{IDS_DIRECTION_VERTICAL, "vertical"}, {IDS_DIRECTION_HORIZONTAL, "horizontal"}};
const Entry kImageFormats[] = {{IDS_IMAGE_LARGE, "large"}, {IDS_IMAGE_SMALL, "small"}, {IDS_IMAGE_NONE, "no"}};
const Entry kTypes[] = {{IDS_TYPE_ITEM_SEARCH, "ItemSearch"}};

// The upper bound used where a number has no limit beyond the unsigned range.
constexpr unsigned kMaxUnsigned = std::numeric_limits<unsigned>::max();

// Fills the combo box and selects its first entry, then the one whose value equals
// current without regard to case.
template <std::size_t N> void fill(plat::ComboBox* combo, const Entry (&entries)[N], const QString& current)
{
    // For example, a current value of "HORIZONTAL" selects the horizontal entry. A value matching
    // no entry leaves the first entry selected.
    if (!combo)
        return;
    combo->clear();
    for (const Entry& e : entries)
        combo->addString(plat::loadString(e.label), QString::fromLatin1(e.value));
    combo->setCurrentIndex(0);
    for (int i = 0; i < combo->count(); ++i)
        if (combo->itemData(i).toString().compare(current, Qt::CaseInsensitive) == 0)
            combo->setCurrentIndex(i);
}

// The selected entry's value into field (unchanged without a selection); its text.
QString takeSelection(const plat::ComboBox* combo, QString* field)
{
    // With no combo box or no selection, field is left untouched and the text is empty.
    if (!combo || combo->currentIndex() < 0)
        return {};
    if (field)
        *field = combo->currentData().toString();
    return combo->currentText();
}

} // namespace

CTovAffiliateRakutenPartConditionDlg::CTovAffiliateRakutenPartConditionDlg(PartCondition* condition, QWidget* parent)
    : plat::Dialog(IDD_PART_CONDITION, parent), m_pCondition(condition)
{
}

void CTovAffiliateRakutenPartConditionDlg::DoDataExchange(plat::DataExchange& dx)
{
    dx.number(IDC_PART_NUMBER, m_nNumber);
    // The count must lie in 1..30; the interval may be any unsigned value, including 0.
    dx.minMax(m_nNumber, 1u, 30u);
    dx.number(IDC_PART_INTERVAL, m_nInterval);
    dx.minMax(m_nInterval, 0u, kMaxUnsigned);
    dx.text(IDC_PART_KEYWORD, m_strKeyword);
    dx.check(IDC_PART_KEYWORD_INPUT, m_bKeywordInput);
    dx.check(IDC_PART_TYPE_INPUT, m_bTypeInput);
    dx.check(IDC_PART_SORT_INPUT, m_bSortInput);
    dx.check(IDC_PART_SHOW_DESCRIPTION, m_bShowDescription);
    // With descriptions off the length is not used, so whatever the edit holds is let be.
    if (!dx.saving() || m_bShowDescription) {
        dx.number(IDC_PART_DESCRIPTION_LENGTH, m_nDesMaxLen);
        dx.minMax(m_nDesMaxLen, 1u, kMaxUnsigned);
    }
    dx.number(IDC_PART_WIDTH, m_nWidth);
    // The width must be at least 1.
    dx.minMax(m_nWidth, 1u, kMaxUnsigned);
    dx.check(IDC_PART_SHOW_CREDIT, m_bShowCredit);
}

bool CTovAffiliateRakutenPartConditionDlg::OnInitDialog()
{
    plat::Dialog::OnInitDialog();
    // Without a condition, the controls keep their defaults and OnOK only closes the dialog.
    if (!m_pCondition)
        return false;
    const PartCondition& c = *m_pCondition;
    fill(dlgItem<plat::ComboBox>(IDC_PART_DIRECTION), kDirections, c.m_strDirection);
    fill(dlgItem<plat::ComboBox>(IDC_PART_IMAGE_FORMAT), kImageFormats, c.m_strImageFormat);
    // The type combo box always selects its first entry, whatever the condition holds.
    fill(dlgItem<plat::ComboBox>(IDC_PART_TYPE), kTypes, QString::fromLatin1(kTypes[0].value));
    m_nNumber = unsigned(c.m_nDisplayNumber);
    m_nInterval = unsigned(c.m_nUpdatingInterval);
    m_strKeyword = c.m_strKeyword;
    m_bKeywordInput = c.m_bKeywordInput;
    m_bTypeInput = c.m_bReferenceTypeInput;
    m_bSortInput = c.m_bSortingInput;
    // The controls must be filled before updateEnabledStates, because that method reads the
    // checkboxes.
    UpdateData(false);
    updateEnabledStates();
    return true;
}

void CTovAffiliateRakutenPartConditionDlg::updateEnabledStates()
{
    if (QWidget* type = GetDlgItem(IDC_PART_TYPE_INPUT))
        type->setEnabled(IsDlgButtonChecked(IDC_PART_KEYWORD_INPUT) == 1);
    if (QWidget* length = GetDlgItem(IDC_PART_DESCRIPTION_LENGTH))
        length->setEnabled(IsDlgButtonChecked(IDC_PART_SHOW_DESCRIPTION) == 1);
}

void CTovAffiliateRakutenPartConditionDlg::OnCommand(int id, int notifyCode)
{
    // A click on either controlling checkbox refreshes the enabled states; every other command
    // goes to the base dialog.
    if (notifyCode == plat::BN_CLICKED && (id == IDC_PART_KEYWORD_INPUT || id == IDC_PART_SHOW_DESCRIPTION))
        updateEnabledStates();
    else
        plat::Dialog::OnCommand(id, notifyCode);
}

void CTovAffiliateRakutenPartConditionDlg::OnOK()
{
    // Nothing to edit: the empty dialog only closes.
    if (!m_pCondition) {
        EndDialog(plat::IDOK);
        return;
    }
    // A value out of range keeps the dialog open.
    if (!UpdateData(true))
        return;
    // A keyword is required only when the page's visitor cannot type one.
    if (!m_bKeywordInput && m_strKeyword.isEmpty()) {
        plat::messageBox(this, plat::loadString(IDS_PART_KEYWORD_REQUIRED), {}, plat::MB_OK);
        if (QWidget* keyword = GetDlgItem(IDC_PART_KEYWORD))
            keyword->setFocus();
        return;
    }
    if (PartCondition* c = m_pCondition) {
        const QString direction = takeSelection(dlgItem<plat::ComboBox>(IDC_PART_DIRECTION), &c->m_strDirection);
        takeSelection(dlgItem<plat::ComboBox>(IDC_PART_IMAGE_FORMAT), &c->m_strImageFormat);
        const QString type = takeSelection(dlgItem<plat::ComboBox>(IDC_PART_TYPE), &c->m_strReferenceType);
        // The resource text is the pattern for the name, and the final name replaces it below.
        c->m_strDisplayName = plat::loadString(IDS_PART_DISPLAY_NAME);
        // The name's four fields in order: direction, number, keyword, type. Filled one
        // at a time, so a keyword holding "%s" stays as it is.
        const QString fields[] = {direction, QString::number(m_nNumber), m_strKeyword, type};
        QString name;
        const QString pattern = c->m_strDisplayName;
        int field = 0;
        // Only "%s" or "%d" followed by a field is replaced, up to four times. Any other "%", or a
        // fifth marker, is copied as it is. For example, with fields X, 5, shoes, Y the pattern
        // "%s %d: %s (%s)" gives "X 5: shoes (Y)".
        for (qsizetype i = 0; i < pattern.size(); ++i) {
            if (pattern[i] == u'%' && i + 1 < pattern.size() && (pattern[i + 1] == u's' || pattern[i + 1] == u'd')
                && field < 4) {
                name += fields[field++];
                ++i;
            } else {
                name += pattern[i];
            }
        }
        c->m_strDisplayName = name;
        // The type input needs keyword input, and a length of 0 is stored when descriptions are
        // off.
        if (!m_bKeywordInput)
            m_bTypeInput = 0;
        if (!m_bShowDescription)
            m_nDesMaxLen = 0;
        c->m_nDisplayNumber = int(m_nNumber);
        c->m_nUpdatingInterval = int(m_nInterval);
        c->m_strKeyword = m_strKeyword;
        c->m_bKeywordInput = m_bKeywordInput;
        c->m_bReferenceTypeInput = m_bTypeInput;
        c->m_bSortingInput = m_bSortInput;
        c->m_nDesMaxLen = int(m_nDesMaxLen);
        c->m_nDivWidth = int(m_nWidth);
        c->m_bShowCredit = m_bShowCredit;
    }
    EndDialog(plat::IDOK);
}

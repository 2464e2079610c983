/*
 * Shows the history store as a two-column list of name and insertion time, one row per non-null
 * entry. The page registers itself in the affiliate context when its dialog starts, so the store
 * can refresh it, and removes that registration when destroyed. The list's rows hold the store's
 * pointers; drags and the context menu start in the list control. Menu commands come back to the
 * page through OnCommand. Deletions ask first, then change the store and refill the list.
 */
#include "CTovAffiliateHistoryPage.h"

#include "AfxMessageBox.h"
#include "CTovAffiliateContext.h"
#include "CTovAffiliateHistoryMgr.h"
#include "Desktop.h"
#include "Menu.h"
#include "ResourceChain.h"
#include "ResourceIds.h"
#include "WindowMessages.h"

#include <QMimeData>

using namespace tovaff;

namespace {

constexpr int kColumnWidth = 200;

} // namespace

// ---------------------------------------------------------------- list

void CTovAffiliateHistoryListCtrl::OnBeginDrag(int item)
{
    // The row data is the store's insertion pointer set by refreshList; a row without one starts
    // no drag.
    auto* entry = GetItemDataAs<CTovAffiliateInsertionIF>(item);
    if (!entry)
        return;
    // Through the interface, whatever the entry's class: the host resolves drops as it.
    std::unique_ptr<QMimeData> data(entry->makeDragData());
    // No drag starts when the insertion makes no drag data.
    if (data)
        plat::startDrag(this, std::move(data), Qt::CopyAction | Qt::MoveAction | Qt::LinkAction);
}

void CTovAffiliateHistoryListCtrl::OnContextMenu(const QPoint& globalPos)
{
    // The popup is the first submenu of the history menu resource; when it cannot be loaded,
    // nothing is shown.
    const plat::Menu menu = plat::Menu::load(IDR_HISTORY_MENU).subMenu(0);
    if (menu.isNull())
        return;
    // GetNextItem from -1 gives the first selected row, or -1 when none is selected.
    const bool selected = GetNextItem(-1, plat::LVNI_SELECTED) >= 0;
    const bool any = GetItemCount() > 0;
    // Items are enabled just before the menu shows: Delete needs a selection and Delete all needs
    // at least one row.
    const int command = menu.trackPopup(globalPos, this, [&](plat::Menu::Item& item) {
        if (item.id == ID_HISTORY_DELETE)
            item.enabled = selected;
        else if (item.id == ID_HISTORY_DELETE_ALL)
            item.enabled = any;
    });
    // The page (the list's parent) receives the command.
    if (command)
        if (auto* page = qobject_cast<plat::Dialog*>(parentWidget()))
            page->sendCommand(command, plat::BN_CLICKED);
}

// ---------------------------------------------------------------- page

CTovAffiliateHistoryPage::CTovAffiliateHistoryPage()
    : CTovAffiliatePropertyPage(IDD_HISTORY_PAGE, IDC_HISTORY_LIST)
{
}

// The context's registration is cleared only while it still names this page, so a later page's
// registration is kept.
CTovAffiliateHistoryPage::~CTovAffiliateHistoryPage()
{
    if (CTovAffiliateContext* context = existingAffiliateContext(); context && context->m_pHistoryPage == this)
        context->m_pHistoryPage = nullptr;
}

// Only the history list is made here; m_list is a QPointer, so it turns null once the control is
// destroyed.
QWidget* CTovAffiliateHistoryPage::CreateControl(const plat::ControlTemplate& control)
{
    if (control.id != IDC_HISTORY_LIST)
        return CTovAffiliatePropertyPage::CreateControl(control);
    m_list = new CTovAffiliateHistoryListCtrl(nullptr, control.style);
    return m_list;
}

bool CTovAffiliateHistoryPage::OnInitDialog()
{
    CTovAffiliatePropertyPage::OnInitDialog();
    // Registered before the first fill, so the store's later changes refill this page.
    getAffiliateContext()->m_pHistoryPage = this;
    if (m_list) {
        m_list->InsertColumn(0, plat::loadString(IDS_COLUMN_NAME), plat::LVCFMT_LEFT, kColumnWidth);
        m_list->InsertColumn(1, plat::loadString(IDS_COLUMN_TIME), plat::LVCFMT_LEFT, kColumnWidth);
    }
    refreshList();
    return true;
}

// Rows are numbered only for non-null entries, so rows stay contiguous; two entries give rows 0
// and 1, each showing getName and getInsertTime.
void CTovAffiliateHistoryPage::refreshList()
{
    if (!m_list)
        return;
    // Rows point at the store's entries without taking a reference, so the list is refilled after
    // every removal, as both delete handlers do.
    m_list->DeleteAllItems();
    int row = 0;
    for (CTovAffiliateInsertionIF* entry : getAffiliateContext()->m_history.insertions()) {
        if (!entry)
            continue;
        const int item = m_list->InsertItem(row++, entry->getName(), -1);
        m_list->SetItemText(item, 1, entry->getInsertTime());
        m_list->SetItemData(item, entry);
    }
}

CTovAffiliateInsertionIF* CTovAffiliateHistoryPage::getSelectedInsertion() const
{
    // Without a list or a selection the result is null.
    const int item = m_list ? m_list->GetNextItem(-1, plat::LVNI_SELECTED) : -1;
    return item >= 0 ? m_list->GetItemDataAs<CTovAffiliateInsertionIF>(item) : nullptr;
}

int CTovAffiliateHistoryPage::canInsert()
{
    return getSelectedInsertion() != nullptr;
}

void CTovAffiliateHistoryPage::onInsert()
{
    // The entry has its time already: inserting it again makes no second entry.
    if (CTovAffiliateInsertionIF* entry = getSelectedInsertion())
        entry->insert();
}

// Delete and Delete all arrive here from the list's context menu through sendCommand.
void CTovAffiliateHistoryPage::OnCommand(int id, int notifyCode)
{
    if (id == IDC_HISTORY_LIST && notifyCode == plat::LVN_ITEMCHANGED) {
        // Insert follows the selection.
        getAffiliateContext()->updateButtons(nullptr, nullptr);
        return;
    }
    if (id == ID_HISTORY_DELETE) {
        onDelete();
        return;
    }
    if (id == ID_HISTORY_DELETE_ALL) {
        onDeleteAll();
        return;
    }
    CTovAffiliatePropertyPage::OnCommand(id, notifyCode);
}

// The selection is read only after the user confirms; when nothing is selected, nothing is
// removed, but the list is still refilled.
void CTovAffiliateHistoryPage::onDelete()
{
    if (tov::afxMessageBox(plat::loadString(IDS_CONFIRM_DELETE_HISTORY), plat::MB_YESNO | plat::MB_ICONQUESTION)
        == plat::IDYES) {
        if (CTovAffiliateInsertionIF* entry = getSelectedInsertion())
            getAffiliateContext()->m_history.removeInsertion(entry);
        refreshList();
    }
    // Focus returns to the list whatever the answer.
    if (m_list)
        m_list->setFocus();
}

// On confirmation every entry is released and the list is emptied.
void CTovAffiliateHistoryPage::onDeleteAll()
{
    if (tov::afxMessageBox(plat::loadString(IDS_CONFIRM_DELETE_ALL_HISTORY), plat::MB_YESNO | plat::MB_ICONQUESTION)
        == plat::IDYES) {
        getAffiliateContext()->m_history.removeAll();
        refreshList();
    }
    if (m_list)
        m_list->setFocus();
}

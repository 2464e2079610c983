#pragma once
// The insertion history tab (template 2004, list control 2040): one row per entry of the
// history store, oldest first, with its name and insertion time. The pane's Insert
// button inserts the selected entry again (no dialog, no new entry); the entry can be
// dragged onto the page; the list's context menu (9027) deletes one or all entries.
#include "CTovAffiliatePropertyPage.h"
#include "ListCtrl.h"

#include <QPointer>

class CTovAffiliateInsertionIF;

// The history list: a drag offers the selected entry (the store keeps it; the drag
// takes no reference); the context menu sends Delete / Delete all to the page.
class CTovAffiliateHistoryListCtrl : public plat::ListCtrl {
    Q_OBJECT
public:
    using plat::ListCtrl::ListCtrl;

protected:
    void OnBeginDrag(int item) override;
    void OnContextMenu(const QPoint& globalPos) override;
};

class CTovAffiliateHistoryPage : public CTovAffiliatePropertyPage {
    Q_OBJECT
public:
    CTovAffiliateHistoryPage();
    ~CTovAffiliateHistoryPage() override;

    // The pane's Insert button: inserts the selected entry again, if any.
    void onInsert() override;
    // Whether an entry is selected.
    int canInsert() override;
    // Fills the list again from the history store (the selection is not kept).
    void refreshList();
    // The selected entry, or null.
    CTovAffiliateInsertionIF* getSelectedInsertion() const;

    // The list control, or null before the page's window exists.
    CTovAffiliateHistoryListCtrl* list() const { return m_list; }

protected:
    QWidget* CreateControl(const plat::ControlTemplate& control) override;
    bool OnInitDialog() override;
    // LVN_ITEMCHANGED of the list, and the menu's Delete (32773) / Delete all (32774).
    void OnCommand(int id, int notifyCode) override;

private:
    void onDelete();
    void onDeleteAll();

    QPointer<CTovAffiliateHistoryListCtrl> m_list; // child of the page's window
};

#pragma once
// The affiliate pane: the account combo box, the Settings button, the sheet with the
// product, part and history pages, and two rows of command buttons acting on the active
// page. The host makes it (CTovAffUtil::getBar or this class's constructor), calls Create
// with its frame as parent, docks it, and before deleting it calls DestroyWindow.
//
// Commands arrive as the buttons' IDs (OnCommand); the buttons change state only in
// updateButtons. User-interface thread only.
#include "CTovAffiliatePropertySheetIF.h"
#include "CTovSizableControlBar.h"
#include "WindowControls.h"

#include <QRect>
#include <QString>
#include <memory>

class CHisView;
class CTovAffButton;
class CTovAffFan;
class CTovAffiliateHistoryPage;
class CTovAffiliatePartPage;
class CTovAffiliateProductPage;
class CTovAffiliatePropertyPage;
class CTovAffiliatePropertySheet;
class CTovAffiliateUser;
class CTovComboBoxEx;
class QPushButton;
namespace plat {
class PropertyPage;
}

class CTovAffiliateDlgBar : public CTovSizableControlBar, public CTovAffiliatePropertySheetIF {
    Q_OBJECT
public:
    // Control and command IDs.
    enum {
        IDC_ACCOUNT = 1000,
        IDC_PREV = 1002,
        IDC_NEXT = 1003,
        IDC_VIEW = 1004,
        IDC_SEARCH = 1005,
        IDC_INSERT = 1006,
        IDC_VIEW_MENU = 1007,
        IDC_SETTINGS = 1008,
        ID_VIEW_LIST = 32777,
        ID_VIEW_THUMBNAILS = 32778,
    };
    // The host command that opens the affiliate settings.
    static constexpr int kHostSettingsCommand = 52025;
    // The view menu's resource.
    static constexpr int kViewMenu = 9030;
    // Pane identifier given to the host when the focus leaves the pane.
    static constexpr int kPaneId = 16;

    // Reads the view setting, becomes the context's current pane and makes the pages.
    CTovAffiliateDlgBar();
    // Saves the view setting, deletes the pages; the context forgets this pane.
    ~CTovAffiliateDlgBar() override;

    // Where layoutControls puts each control for a client rectangle (right and bottom
    // exclusive, as L, T, R, B) and the combo box's closed height.
    struct Layout {
        QRect combo; // its height is the dropped-down list's
        bool comboVisible = true;
        QRect settings, sheet, prev, next, search, view, viewMenu, insert;
    };
    static Layout computeLayout(int l, int t, int r, int b, int comboHeight);

    // Places every control for the pane's current size; nothing when its client area
    // is empty.
    void layoutControls();
    // Sizes a page of the sheet as the active page is laid out (7 pixels inside the
    // sheet's right and bottom); called whenever a page becomes active, since a page
    // chosen again keeps the size it had when it was last shown otherwise.
    void placePage(plat::PropertyPage* page);
    // Refills the account combo box from the account list, keeping the selected account
    // when it still exists (window creation, and after the settings dialog).
    void refreshAccounts();
    // The user chose an account entry: when it differs from the current one (ignoring
    // case) asks message 9088 and, on OK, clears the results and the history; on Cancel
    // the previous account is chosen again.
    void onAccountChanged();
    // Enables each command button from page's can... operations (the active page when
    // null); Insert also needs view (the application's active view when null) to take
    // insertions.
    void updateButtons(CTovAffiliatePropertyPage* page, CHisView* view);
    // Handles a command of a button, the combo box or the view menu.
    void OnCommand(int id, int notifyCode = 0);

    // The account of the selected combo entry, or null.
    CTovAffiliateUser* selectedAccount() const;
    // 0 list view, 1 thumbnails.
    unsigned viewSetting() const { return m_nViewSetting; }
    const QString& accountName() const { return m_strAccountName; }
    CTovAffiliatePropertySheet* sheet() const { return m_sheet; }
    CTovAffiliateProductPage* productPage() const { return m_pProductPage.get(); }
    CTovAffiliatePartPage* partPage() const { return m_pPartPage.get(); }
    CTovAffiliateHistoryPage* historyPage() const { return m_pHistoryPage.get(); }
    CTovAffFan* fan() const { return m_pFan.get(); }
    bool isSubscribed() const { return m_bSubscribed; }
    // The pane's own controls by ID (for the host's automation and tests).
    plat::WindowControls& controls() { return m_controls; }

    bool focusOutOfPane() override;
    bool focusLastPaneControl() override;
    bool focusFirstPaneButton() override;

protected:
    int OnCreate() override;
    void OnSize(int cx, int cy) override;
    void OnDestroy() override;
    void OnShowChanged(bool shown) override;
    // F6 leaves the pane for the host; F1 opens the help of the control with the focus
    // (or of the page shown); Ctrl+Tab, Ctrl+Shift+Tab, Ctrl+PageDown and
    // Ctrl+PageUp switch the sheet's tabs.
    bool PreTranslateKey(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    QPushButton* makeTextButton(int id, int textId);
    // Cancel on the switch: back to the entry whose text is previous.
    void keepPreviousAccount(const QString& previous);
    void showViewMenu();
    void toggleView();
    CTovAffiliatePropertyPage* activePage() const;
    void writeActivePage();
    void unsubscribe();

    plat::WindowControls m_controls;
    // Child widgets, made with the window.
    CTovComboBoxEx* m_comboAccount = nullptr;
    CTovAffiliatePropertySheet* m_sheet = nullptr;
    QPushButton* m_btnPrev = nullptr;
    QPushButton* m_btnNext = nullptr;
    QPushButton* m_btnView = nullptr;
    QPushButton* m_btnSearch = nullptr;
    QPushButton* m_btnInsert = nullptr;
    CTovAffButton* m_btnViewMenu = nullptr;
    QPushButton* m_btnSettings = nullptr;
    // Owned; they outlive the sheet's window, which only refers to them.
    std::unique_ptr<CTovAffiliateProductPage> m_pProductPage;
    std::unique_ptr<CTovAffiliatePartPage> m_pPartPage;
    std::unique_ptr<CTovAffiliateHistoryPage> m_pHistoryPage;
    std::unique_ptr<CTovAffFan> m_pFan;
    bool m_bSubscribed = false;
    bool m_bCreated = false;
    unsigned m_nViewSetting = 0;
    QString m_strAccountName;
};

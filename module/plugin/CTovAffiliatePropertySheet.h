#pragma once
// The pane's sheet: the three pages as tabs, painted in the host's style, passing the
// keyboard focus to the pane's own controls at its ends (see CTovAffiliatePropertySheetIF).
#include "PropertySheet.h"

class CTovAffiliatePropertySheetIF;
class CTovSheetTabCtrl;

class CTovAffiliatePropertySheet : public plat::PropertySheet {
    Q_OBJECT
public:
    // owner (not owned, may be null) gets the focus at the sheet's ends; without one the
    // sheet handles keys as a plain sheet.
    explicit CTovAffiliatePropertySheet(CTovAffiliatePropertySheetIF* owner, QWidget* parent = nullptr);
    ~CTovAffiliatePropertySheet() override;

    CTovSheetTabCtrl* tabCtrl() const { return m_tabCtrl; }

    // F6 leaves the pane; Shift+Tab on the tab control goes to the pane's last control;
    // Tab that wraps onto the tab control goes on to the pane's first button.
    bool PreTranslateMessage(QKeyEvent* event, QWidget* target) override;

protected:
    QTabBar* CreateTabControl() override;
    // The host's middle background in four strips round the pages.
    void paintEvent(QPaintEvent* event) override;

private:
    CTovSheetTabCtrl* m_tabCtrl = nullptr;       // child widget, made with the window
    CTovAffiliatePropertySheetIF* m_pOwner;      // the pane; outlives its sheet
};

#pragma once
// The base of the pane's pages. The pane's buttons act on the active page through these
// operations and ask them whether each button is usable; a page that becomes active
// refreshes the pane's buttons. The page's one list control fills the page, 7 pixels in.
#include "PropertyPage.h"

class CTovAffiliatePropertyPage : public plat::PropertyPage {
    Q_OBJECT
public:
    // mainCtrlId: the template's control that fills the page (its list control).
    CTovAffiliatePropertyPage(int templateId, int mainCtrlId);
    ~CTovAffiliatePropertyPage() override;

    // Insert button (1006).
    virtual void onInsert() = 0;
    // Search button (1005). Does nothing here.
    virtual void onSearch();
    // View button (1004) and the view menu. Does nothing here.
    virtual void onChangeView();
    // Whether Previous, Next, View, Search and Insert are usable; all FALSE here.
    virtual int canPrev();
    virtual int canNext();
    virtual int canChangeView();
    virtual int canSearch();
    // The pane also requires an active view that takes insertions.
    virtual int canInsert();
    // Next (1003) and Previous (1002) buttons; the result is not used. 0 here.
    virtual int onNext();
    virtual int onPrev();

    // The control that fills the page, or null before the page's window exists.
    QWidget* mainCtrl() const { return m_pMainCtrl; }

    bool OnSetActive() override;

protected:
    bool OnInitDialog() override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    // Space between the page's edges and its main control.
    static constexpr int kMainCtrlInset = 7;

private:
    void placeMainCtrl();

    int m_nMainCtrlId;
    QWidget* m_pMainCtrl = nullptr; // child widget of the page's window
};

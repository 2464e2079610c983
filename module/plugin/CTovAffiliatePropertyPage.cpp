/*
 * Gives the pane's pages their shared behaviour. The button hooks default to doing nothing and
 * reporting unusable. Activation refreshes the pane's buttons and lets the pane size the page. The
 * main control is looked up when the dialog is made and placed again on every resize, inset on all
 * sides.
 */
#include "CTovAffiliatePropertyPage.h"

#include "CTovAffiliateContext.h"
#include "CTovAffiliateDlgBar.h"
#include "PropertySheet.h"

#include <QPainter>

CTovAffiliatePropertyPage::CTovAffiliatePropertyPage(int templateId, int mainCtrlId)
    : plat::PropertyPage(templateId)
    , m_nMainCtrlId(mainCtrlId)
{
}

CTovAffiliatePropertyPage::~CTovAffiliatePropertyPage() = default;

// Defaults for pages without these buttons: a 0 from a can method leaves that button unusable.
void CTovAffiliatePropertyPage::onSearch() {}
void CTovAffiliatePropertyPage::onChangeView() {}
int CTovAffiliatePropertyPage::canPrev() { return 0; }
int CTovAffiliatePropertyPage::canNext() { return 0; }
int CTovAffiliatePropertyPage::canChangeView() { return 0; }
int CTovAffiliatePropertyPage::canSearch() { return 0; }
int CTovAffiliatePropertyPage::canInsert() { return 0; }
int CTovAffiliatePropertyPage::onNext() { return 0; }
int CTovAffiliatePropertyPage::onPrev() { return 0; }

bool CTovAffiliatePropertyPage::OnSetActive()
{
    // The sheet still reports the previous page as active here, so this page is named.
    getAffiliateContext()->updateButtons(this, nullptr);
    // The pane this page's sheet belongs to sizes it.
    if (auto* bar = sheet() ? qobject_cast<CTovAffiliateDlgBar*>(sheet()->parentWidget()) : nullptr)
        bar->placePage(this);
    return plat::PropertyPage::OnSetActive();
}

bool CTovAffiliatePropertyPage::OnInitDialog()
{
    // Looked up before the base runs, so that the control fills the page at once; a null result
    // makes placeMainCtrl do nothing.
    m_pMainCtrl = GetDlgItem(m_nMainCtrlId);
    placeMainCtrl();
    return plat::PropertyPage::OnInitDialog();
}

void CTovAffiliatePropertyPage::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
}

void CTovAffiliatePropertyPage::resizeEvent(QResizeEvent* event)
{
    plat::PropertyPage::resizeEvent(event);
    placeMainCtrl();
}

void CTovAffiliatePropertyPage::placeMainCtrl()
{
    // With the inset of 7, a 300×200 page gives the control 286×186 at (7,7).
    if (m_pMainCtrl)
        m_pMainCtrl->setGeometry(rect().adjusted(kMainCtrlInset, kMainCtrlInset, -kMainCtrlInset, -kMainCtrlInset));
}

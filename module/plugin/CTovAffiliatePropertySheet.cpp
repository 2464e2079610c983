/*
 * Builds the pane's sheet on the platform sheet, with its own tab control and a frame of host
 * background round the pages. F6, Shift+Tab and Tab pressed without Ctrl or Alt can move the focus
 * out to the pane's controls through the owner. Any other key, or one the owner does not take,
 * goes to the base sheet.
 */
#include "CTovAffiliatePropertySheet.h"

#include "CEraseBkgnd.h"
#include "CTovAffiliatePropertySheetIF.h"
#include "CTovSheetTabCtrl.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>

CTovAffiliatePropertySheet::CTovAffiliatePropertySheet(CTovAffiliatePropertySheetIF* owner, QWidget* parent)
    : plat::PropertySheet(parent)
    , m_pOwner(owner)
{
    // Controls on the sheet take the host's background as their own.
    QPalette palette = this->palette();
    palette.setBrush(QPalette::Window, CEraseBkgnd::getInstance()->getBkBrush());
    setPalette(palette);
}

CTovAffiliatePropertySheet::~CTovAffiliatePropertySheet() = default;

QTabBar* CTovAffiliatePropertySheet::CreateTabControl()
{
    // Kept so that tabCtrl() can return it.
    m_tabCtrl = new CTovSheetTabCtrl;
    return m_tabCtrl;
}

bool CTovAffiliatePropertySheet::PreTranslateMessage(QKeyEvent* event, QWidget* target)
{
    if (!m_pOwner || (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return plat::PropertySheet::PreTranslateMessage(event, target);
    const bool onTabs = [this] { return GetTabControl() && QApplication::focusWidget() == GetTabControl(); }();
    const bool backwards = event->key() == Qt::Key_Backtab
        || (event->key() == Qt::Key_Tab && (event->modifiers() & Qt::ShiftModifier));
    if (event->key() == Qt::Key_F6) {
        if (m_pOwner->focusOutOfPane())
            return true;
    } else if (backwards) {
        if (onTabs && m_pOwner->focusLastPaneControl())
            return true;
    } else if (event->key() == Qt::Key_Tab) {
        // The base moves the focus first. Only when that lands on the tab control, meaning the
        // focus wrapped round from the last page control, does the pane's first button take it.
        // Once the base has handled it, the key counts as handled whether or not the owner took
        // the focus.
        if (!plat::PropertySheet::PreTranslateMessage(event, target))
            return false;
        if (QApplication::focusWidget() == GetTabControl())
            m_pOwner->focusFirstPaneButton();
        return true;
    }
    return plat::PropertySheet::PreTranslateMessage(event, target);
}

void CTovAffiliatePropertySheet::paintEvent(QPaintEvent*)
{
    const CEraseBkgnd* look = CEraseBkgnd::getInstance();
    QPainter painter(this);
    const QRect c = rect();
    const int h = c.height();
    // The top and bottom strips are 8 and 3 rows (offsets 0 and h − 3), and the side strips are
    // 7-pixel columns; for a 400-wide sheet the right one starts at x = 393.
    look->drawMiddleBkgnd(c, &painter, 0, 8);
    look->drawMiddleBkgnd(c, &painter, h - 3, 3);
    look->drawMiddleBkgnd(QRect(c.left(), c.top(), 7, h), &painter, 0, h);
    look->drawMiddleBkgnd(QRect(c.right() + 1 - 7, c.top(), 7, h), &painter, 0, h);
}

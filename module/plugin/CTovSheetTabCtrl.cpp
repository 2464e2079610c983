/*
 * Paints the sheet's tab bar itself. The band down to the tabs' bottom edge gets the host
 * background colour and the rest the attribute-tab background. Each unselected tab is painted
 * next, then the selected one on top. Focus changes only trigger a repaint, so that the dotted
 * focus mark appears or goes.
 */
#include "CTovSheetTabCtrl.h"

#include "CEraseBkgnd.h"

#include <QPainter>

CTovSheetTabCtrl::CTovSheetTabCtrl(QWidget* parent)
    : QTabBar(parent)
{
}

CTovSheetTabCtrl::~CTovSheetTabCtrl() = default;

void CTovSheetTabCtrl::paintEvent(QPaintEvent*)
{
    const CEraseBkgnd* look = CEraseBkgnd::getInstance();
    QPainter painter(this);
    const int n = count();
    QRect client = rect();
    if (n > 0) {
        // The first row under the tabs: tabs 24 rows high from y 0 give 24, so rows 0–23 form the
        // band and the tab background starts at 24.
        const int tabBottom = tabRect(0).bottom() + 1;
        painter.fillRect(QRect(client.left(), 0, client.width(), tabBottom), look->getBkColor());
        client.setTop(tabBottom);
    }
    look->drawAttributeTabBg(&painter, client);

    const int selected = currentIndex();
    for (int i = 0; i < n; ++i) {
        if (i == selected)
            continue;
        QRect r = tabRect(i);
        // Unselected tabs are stretched up to the top and one row lower, so that they cover the
        // band's full height.
        r.setTop(0);
        r.setBottom(r.bottom() + 1);
        look->drawAttributeTabItem(&painter, r, paintedText(i), false);
    }
    if (selected >= 0 && selected < n)
        look->drawAttributeTabItem(&painter, selectedTabRect(), paintedText(selected), true);
    if (hasFocus()) {
        // Every other pixel, as the platform's focus rectangle is drawn.
        const QRect mark = focusMarkRect();
        const auto dot = [&painter](int x, int y) { painter.fillRect(x, y, 1, 1, Qt::black); };
        // A dot on every second pixel from the corner: a mark spanning x 0 to 9 gets dots at 0, 2,
        // 4, 6 and 8 on its top and bottom edges.
        for (int x = mark.left(); x <= mark.right(); x += 2) {
            dot(x, mark.top());
            dot(x, mark.bottom());
        }
        for (int y = mark.top(); y <= mark.bottom(); y += 2) {
            dot(mark.left(), y);
            dot(mark.right(), y);
        }
    }
}

QRect CTovSheetTabCtrl::selectedTabRect() const
{
    const int selected = currentIndex();
    if (selected < 0 || selected >= count())
        return {};
    // A pixel larger than its neighbours, so that it overlaps them.
    QRect r = tabRect(selected);
    r.setRight(r.right() + 1);
    r.setBottom(r.bottom() + 1);
    r.setTop(0);
    return r;
}

QRect CTovSheetTabCtrl::focusMarkRect() const
{
    const QRect tab = selectedTabRect();
    return tab.isEmpty() ? QRect() : tab.adjusted(3, 3, -3, -3);
}

void CTovSheetTabCtrl::focusInEvent(QFocusEvent* event)
{
    QTabBar::focusInEvent(event);
    update();
}

void CTovSheetTabCtrl::focusOutEvent(QFocusEvent* event)
{
    QTabBar::focusOutEvent(event);
    update();
}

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
        r.setTop(0);
        r.setBottom(r.bottom() + 1);
        look->drawAttributeTabItem(&painter, r, paintedText(i), false);
    }
    if (selected >= 0 && selected < n) {
        QRect r = tabRect(selected);
        r.setRight(r.right() + 1);
        r.setBottom(r.bottom() + 1);
        r.setTop(0);
        look->drawAttributeTabItem(&painter, r, paintedText(selected), true);
    }
}

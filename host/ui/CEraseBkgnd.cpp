/*
 * Paints the host's bars, tab rows and gradient bands from a fixed set of colours held by one
 * lazily made object. The gradient is computed row by row from middleColorAt, so a band drawn in
 * pieces matches one drawn whole.
 */
#include "CEraseBkgnd.h"

#include <QFontMetrics>
#include <QPainter>
#include <QRect>
#include <QString>

CEraseBkgnd::CEraseBkgnd()
    : m_clrBack(222, 227, 239)
    , m_clrLight(244, 246, 251)
    , m_clrFrame(160, 170, 190)
    , m_clrPage(255, 255, 255)
    , m_brushBack(m_clrBack)
{
}

CEraseBkgnd* CEraseBkgnd::getInstance()
{
    // A function-local static, made on first use and destroyed at exit.
    static CEraseBkgnd look;
    return &look;
}

QColor CEraseBkgnd::middleColorAt(int y, int height) const
{
    if (height <= 1 || y <= 0)
        return m_clrLight;
    if (y >= height - 1)
        return m_clrBack;
    // Integer interpolation between the light and background colours: with height 11, row 5 gets
    // red 244 + (222 - 244) * 5 / 10 = 233.
    auto mix = [&](int a, int b) { return a + (b - a) * y / (height - 1); };
    return QColor(mix(m_clrLight.red(), m_clrBack.red()), mix(m_clrLight.green(), m_clrBack.green()),
                  mix(m_clrLight.blue(), m_clrBack.blue()));
}

void CEraseBkgnd::drawMiddleBkgnd(const QRect& rect, QPainter* painter, int offset, int extent) const
{
    if (!painter || rect.isEmpty())
        return;
    const int first = qMax(0, offset);
    // Rows outside 0 .. height - 1 are clipped: offset -3 with extent 5 paints rows 0 and 1 only.
    const int last = qMin(rect.height(), offset + extent); // exclusive
    for (int y = first; y < last; ++y)
        painter->fillRect(rect.left(), rect.top() + y, rect.width(), 1, middleColorAt(y, rect.height()));
}

void CEraseBkgnd::drawAttributeTabBg(QPainter* painter, const QRect& rect) const
{
    if (!painter || rect.isEmpty())
        return;
    painter->fillRect(rect, m_clrPage);
    painter->save();
    painter->setPen(m_clrFrame);
    // Shrunk by one pixel, since drawRect with a one-pixel pen reaches one row and column past the
    // rectangle.
    painter->drawRect(rect.adjusted(0, 0, -1, -1));
    painter->restore();
}

void CEraseBkgnd::drawAttributeTabItem(QPainter* painter, const QRect& rect, const QString& text, bool selected) const
{
    if (!painter || rect.isEmpty())
        return;
    painter->save();
    painter->fillRect(rect, selected ? m_clrPage : m_clrBack);
    painter->setPen(m_clrFrame);
    const QRect r = rect.adjusted(0, 0, -1, -1);
    painter->drawLine(r.topLeft(), r.topRight());
    painter->drawLine(r.topLeft(), r.bottomLeft());
    painter->drawLine(r.topRight(), r.bottomRight());
    if (!selected)
        painter->drawLine(r.bottomLeft(), r.bottomRight());
    painter->setPen(Qt::black);
    // The text keeps 4 pixels from each side and is elided to that narrower width.
    const QRect textRect = rect.adjusted(4, 1, -4, 0);
    painter->drawText(textRect, Qt::AlignCenter,
                      QFontMetrics(painter->font()).elidedText(text, Qt::ElideRight, textRect.width()));
    painter->restore();
}

void CEraseBkgnd::drawBarFrame(QPainter* painter, const QRect& rect) const
{
    if (!painter || rect.isEmpty())
        return;
    painter->fillRect(rect, m_brushBack);
    painter->save();
    painter->setPen(m_clrFrame);
    painter->drawRect(rect.adjusted(0, 0, -1, -1));
    painter->restore();
}

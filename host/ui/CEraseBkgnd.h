#pragma once
// The host's look: the colours and backgrounds its bars, sheets and tabs share, so
// that the module's windows sit in the host like its own. User-interface thread only.
#include <QBrush>
#include <QColor>

class QPainter;
class QRect;
class QString;

class CEraseBkgnd {
public:
    // The look of this process; never null.
    static CEraseBkgnd* getInstance();

    // The background colour of bars and sheets (the band behind tabs, too).
    QColor getBkColor() const { return m_clrBack; }
    // The brush controls on a bar paint their background with.
    const QBrush& getBkBrush() const { return m_brushBack; }

    // Paints rows offset .. offset + extent - 1 (counted from rect's top) of the middle
    // background laid over the whole of rect: a vertical gradient from the light top
    // to the background colour, so that bands painted apart join seamlessly.
    void drawMiddleBkgnd(const QRect& rect, QPainter* painter, int offset, int extent) const;
    // The area under a row of tabs: the page colour inside a frame line.
    void drawAttributeTabBg(QPainter* painter, const QRect& rect) const;
    // One tab with its text (elided to fit); the selected tab is drawn in the page
    // colour and open at the bottom so that it joins its page.
    void drawAttributeTabItem(QPainter* painter, const QRect& rect, const QString& text, bool selected) const;
    // A bar's background with the frame line around it.
    void drawBarFrame(QPainter* painter, const QRect& rect) const;

    // The colour drawMiddleBkgnd paints in row y of a band height rows high.
    QColor middleColorAt(int y, int height) const;

private:
    CEraseBkgnd();

    QColor m_clrBack;
    QColor m_clrLight;
    QColor m_clrFrame;
    QColor m_clrPage;
    QBrush m_brushBack;
};

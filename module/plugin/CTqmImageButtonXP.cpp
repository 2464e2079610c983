/*
 * Draws the image button through the application's style when its theme reports itself active, and
 * falls back to the classic drawing otherwise. DrawItem checks the theme once per paint,
 * optionally erases the rectangle, and then calls drawFrame. drawFrame paints the bevel clipped
 * one pixel inside, fills the style's content area with the face colour and stores that area in
 * m_contentRect. drawImageThemed reads m_contentRect, so drawFrame must run before it. Focus is
 * drawn last, over the image.
 */
#include "CTqmImageButtonXP.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>

// The erase colour and the face colour both start as the palette's window colour, so an erase and
// the face match the surrounding window until setBackColor changes the face.
CTqmImageButtonXP::CTqmImageButtonXP(QWidget* parent)
    : CTqmFlatImageButton(parent)
    , m_clrErase(QApplication::palette().color(QPalette::Window))
{
    m_clrBack = QApplication::palette().color(QPalette::Window);
    // The theme is opened once here. themeActive asks it again at every paint, so a theme switched
    // on or off shows from the next draw.
    m_theme.OpenThemeData(this, CXPTheme::ButtonTheme);
}

void CTqmImageButtonXP::DrawItem(QPainter& painter, const plat::DrawItemState& state)
{
    // m_bThemed records the path taken for this paint. m_bThemeStale is cleared because the theme
    // state was just sampled.
    m_bThemed = themeActive();
    m_bThemeStale = false;
    if (!m_bThemed) {
        drawClassic(painter, state);
        return;
    }
    // m_bEraseFill defaults to false. When it is set, the whole rectangle is filled before the
    // frame, so the bevel's rounded corners sit on m_clrErase rather than on whatever was there
    // before.
    if (m_bEraseFill)
        painter.fillRect(state.rect, m_clrErase);
    // The full rectangle is a fallback for the classic drawFrame, which does not touch
    // m_contentRect. If themeActive changes between the two calls, the image is then placed in
    // this paint's rectangle rather than in a stale content rectangle.
    m_contentRect = state.rect;
    drawFrame(painter, state.rect, state.disabled);
    drawImageThemed(painter, m_contentRect, state.disabled);
    if (state.focused)
        drawFocus(painter, state.rect, state.disabled);
}

void CTqmImageButtonXP::drawThemedFrame(QPainter& painter, const QRect& rect, bool disabled)
{
    QStyleOptionButton option;
    option.initFrom(this);
    option.rect = rect;
    // initFrom copies the widget's own hover, press and focus state. Clearing them lets only the
    // states chosen below reach the style, and State_Sunken is never set, so the themed bevel
    // never looks pressed.
    option.state &= ~(QStyle::State_MouseOver | QStyle::State_Sunken | QStyle::State_On | QStyle::State_HasFocus);
    // Disabled, hot or normal: the theme has no pressed look for this button.
    if (disabled)
        option.state &= ~QStyle::State_Enabled;
    else if (m_bHover)
        option.state |= QStyle::State_MouseOver;
    painter.save();
    // The clip keeps the style from painting the outermost pixel ring of rect. save and restore
    // limit the clip to the bevel alone.
    painter.setClipRect(rect.adjusted(1, 1, -1, -1));
    style()->drawControl(QStyle::CE_PushButtonBevel, &option, &painter, this);
    painter.restore();
    // The style's content area, shrunk by one pixel on each side: contents at (4,4) sized 92×22
    // become (5,5) sized 90×20. The fill below puts the face colour there, so the recoloured image
    // blends into it.
    m_contentRect = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this).adjusted(1, 1, -1, -1);
    painter.fillRect(m_contentRect, m_clrBack);
}

void CTqmImageButtonXP::drawFrame(QPainter& painter, const QRect& rect, bool disabled)
{
    // The theme is asked again here instead of reading m_bThemed, so a drawFrame call made outside
    // DrawItem also follows the current theme.
    if (themeActive())
        drawThemedFrame(painter, rect, disabled);
    else
        CTqmFlatImageButton::drawFrame(painter, rect, disabled);
}

void CTqmImageButtonXP::drawImageThemed(QPainter& painter, const QRect& rect, bool disabled)
{
    // With no image, or a null one, nothing is drawn and the face fill from drawFrame stays
    // visible.
    if (!m_pBitmap || m_pBitmap->isNull())
        return;
    // The content rectangle's own top is passed, so the image's vertical offset is measured from
    // inside the bevel rather than from the button's edge.
    paintBitmap(painter, imagePosition(rect, rect.top()), disabled);
}

// Left empty: the themed path draws no text.
void CTqmImageButtonXP::drawTextThemed(QPainter&, const QRect&, bool)
{
}

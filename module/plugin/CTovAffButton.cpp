#include "CTovAffButton.h"

#include <QPainter>

CTovAffButton::CTovAffButton(QWidget* parent)
    : CTqmImageButtonXP(parent)
{
}

void CTovAffButton::drawFrame(QPainter& painter, const QRect& rect, bool disabled)
{
    // The classic drawing draws its frame after the image: filling there would wipe the
    // arrow out, and the face is already filled by then.
    if (themeActive())
        painter.fillRect(rect, m_clrBack);
    CTqmImageButtonXP::drawFrame(painter, rect, disabled);
}

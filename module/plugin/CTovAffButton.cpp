#include "CTovAffButton.h"

#include <QPainter>

CTovAffButton::CTovAffButton(QWidget* parent)
    : CTqmImageButtonXP(parent)
{
}

void CTovAffButton::drawFrame(QPainter& painter, const QRect& rect, bool disabled)
{
    painter.fillRect(rect, m_clrBack);
    CTqmImageButtonXP::drawFrame(painter, rect, disabled);
}

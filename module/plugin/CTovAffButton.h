#pragma once
// The pane's drop-down arrow beside the View button: the themed image button on a fixed
// face colour, which it paints under the themed frame so no style colour shows round
// it (the classic look fills its face itself).
#include "CTqmImageButtonXP.h"

class CTovAffButton : public CTqmImageButtonXP {
    Q_OBJECT
public:
    explicit CTovAffButton(QWidget* parent = nullptr);

protected:
    void drawFrame(QPainter& painter, const QRect& rect, bool disabled) override;
};

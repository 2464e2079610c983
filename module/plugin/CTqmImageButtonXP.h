#pragma once
// The image button drawn with the visual theme when one is in use: the push-button look
// of the application's style, hot while the mouse is over it, and the face colour inside
// the theme's content area. Without a theme it draws as the classic button does.
// Whether a theme is in use is the host theme's decision (CXPTheme), opened for the
// button: its own style, else the application's.
#include "CTqmFlatImageButton.h"
#include "CXPTheme.h"

class CTqmImageButtonXP : public CTqmFlatImageButton {
    Q_OBJECT
public:
    explicit CTqmImageButtonXP(QWidget* parent = nullptr);

    // Whether the last drawing used the theme.
    bool isThemed() const { return m_bThemed; }
    // Whether the button draws with the theme now.
    bool themeActive() const { return m_theme.IsActive(); }

protected:
    void DrawItem(QPainter& painter, const plat::DrawItemState& state) override;
    // The themed frame; rect becomes the content rectangle, filled with the face colour.
    void drawFrame(QPainter& painter, const QRect& rect, bool disabled) override;
    virtual void drawImageThemed(QPainter& painter, const QRect& rect, bool disabled);
    virtual void drawTextThemed(QPainter& painter, const QRect& rect, bool disabled);

    // The content rectangle drawFrame left for the image.
    QRect m_contentRect;
    bool m_bThemed = false;
    bool m_bThemeStale = true;
    bool m_bEraseFill = false;
    QColor m_clrErase;

private:
    CXPTheme m_theme; // opened for this button
    void drawThemedFrame(QPainter& painter, const QRect& rect, bool disabled);
};

#pragma once
// An owner-drawn push button that shows a bitmap, lights up while the mouse is over it
// and draws itself as a classic raised 3-D button (sunken while held down). The light
// grey of a 16-colour image takes the button's face colour, so the image sits on the
// face whatever colour the face has.
#include "OwnerDrawButton.h"

#include <QColor>
#include <QImage>
#include <QPixmap>
#include <memory>

class CTqmFlatImageButton : public plat::OwnerDrawButton {
    Q_OBJECT
public:
    explicit CTqmFlatImageButton(QWidget* parent = nullptr);
    ~CTqmFlatImageButton() override;

    // The hover timer's ID and period.
    static constexpr int kHoverTimer = 3104;
    static constexpr int kHoverPeriod = 100;

    // Loads the bitmap with that ID through the resource chain and rebuilds the image.
    void setBitmap(int bitmapId);
    // Recolours the loaded bitmap for the current face colour (also on a system colour
    // change). Does nothing without a bitmap or when the resource cannot be found.
    void rebuildImage();
    // Face colour; call rebuildImage to apply it to the image.
    void setBackColor(const QColor& color) { m_clrBack = color; }
    QColor backColor() const { return m_clrBack; }

    bool isHover() const { return m_bHover; }
    bool isPressed() const { return m_bPressed; }
    int bitmapId() const { return m_nBitmapId; }
    // The image as last rebuilt, or null.
    const QPixmap* image() const { return m_pBitmap.get(); }
    QSize imageSize() const { return QSize(m_nImageWidth, m_nImageHeight); }

    // A 16-colour image with its first light grey (192, 192, 192) table entry replaced
    // by face; any other format is returned as it is.
    static QImage recolour(const QImage& image, const QColor& face);
    // The image as a disabled button shows it: its dark pixels in shadow, embossed with
    // highlight one pixel right and down; light pixels unchanged.
    static QImage disabledImage(const QImage& image, const QColor& shadow, const QColor& highlight);

protected:
    // Drawing steps, each given the painter, the rectangle and whether the button is
    // disabled. The selection setter and drawText are unused by this module's buttons.
    virtual void drawImage(QPainter& painter, const QRect& rect, bool disabled);
    virtual void drawFrame(QPainter& painter, const QRect& rect, bool disabled);
    virtual void drawText(QPainter& painter, const QRect& rect, bool disabled);
    virtual void drawFocus(QPainter& painter, const QRect& rect, bool disabled);
    virtual void fillFace(QPainter& painter, const QRect& rect, bool disabled);

    void DrawItem(QPainter& painter, const plat::DrawItemState& state) override;
    void OnTimer(int timerId) override;
    // Where the image goes in rect: centred across, at top + 3 or centred down, one
    // pixel further right and down while pressed.
    QPoint imagePosition(const QRect& rect, int top) const;
    void drawClassic(QPainter& painter, const plat::DrawItemState& state);
    // Draws the image at a point, greyed when disabled.
    void paintBitmap(QPainter& painter, const QPoint& at, bool disabled);

    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

    bool m_bHover = false;
    bool m_bPressed = false;
    bool m_bImageAtTop = true;
    std::unique_ptr<QPixmap> m_pBitmap;
    int m_nImageWidth = 16;
    int m_nImageHeight = 16;
    int m_nBitmapId = 0;
    QColor m_clrBack;
};

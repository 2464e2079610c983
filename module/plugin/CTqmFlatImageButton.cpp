/*
 * Draws a flat button that shows only an image. It draws a face in its background colour, a raised
 * or sunken edge depending on whether the left button is down, and the image centred (or at the
 * top), shifted a pixel while pressed. A focus rectangle comes last. The image is loaded by
 * resource id, its 16-colour grey face is recoloured to the button's background, and it is rebuilt
 * on palette change. Disabled, it is drawn embossed. Hover is tracked by polling the cursor on a
 * timer.
 */
#include "CTqmFlatImageButton.h"

#include "ResourceChain.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QFontDatabase>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

namespace {

// The light grey that 16-colour images use for "button face".
constexpr QRgb kFaceGrey = qRgb(192, 192, 192);

// Light top and left edges, dark right and bottom ones. The top and left lines stop a pixel short,
// so the corners take the dark colour: for a 20×10 rect the top line is 19 wide and the bottom one
// 20.
void draw3dRect(QPainter& painter, const QRect& r, const QColor& topLeft, const QColor& bottomRight)
{
    painter.fillRect(r.left(), r.top(), r.width() - 1, 1, topLeft);
    painter.fillRect(r.left(), r.top(), 1, r.height() - 1, topLeft);
    painter.fillRect(r.right(), r.top(), 1, r.height(), bottomRight);
    painter.fillRect(r.left(), r.bottom(), r.width(), 1, bottomRight);
}

} // namespace

CTqmFlatImageButton::CTqmFlatImageButton(QWidget* parent)
    : plat::OwnerDrawButton(parent)
    , m_clrBack(QApplication::palette().color(QPalette::Button))
{
    setMouseTracking(true);
    setFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
}

CTqmFlatImageButton::~CTqmFlatImageButton() = default;

void CTqmFlatImageButton::setBitmap(int bitmapId)
{
    // A fresh pixmap marks that an image is wanted; if the resource cannot be loaded it stays null
    // and drawImage draws nothing.
    m_pBitmap = std::make_unique<QPixmap>();
    m_nBitmapId = bitmapId;
    rebuildImage();
}

QImage CTqmFlatImageButton::recolour(const QImage& image, const QColor& face)
{
    // Only palette images of 1 to 16 colours are recoloured; any other image, such as a 24-bit
    // one, is returned unchanged.
    if (image.format() != QImage::Format_Indexed8 || image.colorCount() == 0 || image.colorCount() > 16)
        return image;
    QImage result = image;
    QList<QRgb> table = result.colorTable();
    // Only the first table entry equal to the face grey is replaced; pixels keep their indices, so
    // every pixel using that entry changes colour.
    for (QRgb& entry : table) {
        if (qRed(entry) == qRed(kFaceGrey) && qGreen(entry) == qGreen(kFaceGrey) && qBlue(entry) == qBlue(kFaceGrey)) {
            entry = face.rgb();
            break;
        }
    }
    result.setColorTable(table);
    return result;
}

void CTqmFlatImageButton::rebuildImage()
{
    if (!m_pBitmap)
        return;
    const QImage resource = plat::loadBitmap(m_nBitmapId);
    if (resource.isNull())
        return;
    const QImage image = recolour(resource, m_clrBack);
    m_nImageWidth = image.width();
    m_nImageHeight = image.height();
    *m_pBitmap = QPixmap::fromImage(image);
    update();
}

QPoint CTqmFlatImageButton::imagePosition(const QRect& rect, int top) const
{
    // Centred by integer halves: a 40-wide rect and a 16-wide image give x = left + 12; pressed,
    // the image moves one pixel right and down.
    int x = rect.left() + (rect.width() - m_nImageWidth) / 2;
    int y = m_bImageAtTop ? top : rect.top() + (rect.height() - m_nImageHeight) / 2;
    if (m_bPressed) {
        ++x;
        ++y;
    }
    return QPoint(x, y);
}

void CTqmFlatImageButton::drawImage(QPainter& painter, const QRect& rect, bool disabled)
{
    if (!m_pBitmap || m_pBitmap->isNull())
        return;
    paintBitmap(painter, imagePosition(rect, 3), disabled);
}

QImage CTqmFlatImageButton::disabledImage(const QImage& image, const QColor& shadow, const QColor& highlight)
{
    // The platform's disabled effect: the image's dark ink in the shadow colour with a
    // highlight copy one pixel right and down, the light field and face left as they
    // are. A style's generated disabled pixmap only dims black to a dark grey, which
    // reads as enabled beside a greyed label.
    const QImage source = image.convertToFormat(QImage::Format_ARGB32);
    QImage result = source;
    // A pixel is ink when at least half opaque and darker than mid-grey; positions outside the
    // image never are, so the first row and column get no highlight.
    const auto isInk = [&source](int x, int y) {
        if (x < 0 || y < 0 || x >= source.width() || y >= source.height())
            return false;
        const QRgb pixel = source.pixel(x, y);
        return qAlpha(pixel) >= 128 && qGray(pixel) < 128;
    };
    for (int y = 0; y < source.height(); ++y) {
        for (int x = 0; x < source.width(); ++x) {
            // Ink wins over highlight: an ink pixel stays in the shadow colour even when its
            // up-left neighbour is ink too.
            if (isInk(x, y))
                result.setPixel(x, y, shadow.rgb());
            else if (isInk(x - 1, y - 1))
                result.setPixel(x, y, highlight.rgb());
        }
    }
    return result;
}

void CTqmFlatImageButton::paintBitmap(QPainter& painter, const QPoint& at, bool disabled)
{
    if (disabled) {
        const QPalette& palette = this->palette();
        painter.drawImage(at, disabledImage(m_pBitmap->toImage(), palette.color(QPalette::Disabled, QPalette::ButtonText),
                                            palette.color(QPalette::Light)));
    } else {
        painter.drawPixmap(at, *m_pBitmap);
    }
}

void CTqmFlatImageButton::drawFrame(QPainter& painter, const QRect&, bool)
{
    const QPalette& palette = this->palette();
    // The edge goes round the whole widget, not the rect passed in; pressing swaps the colours for
    // a sunken look.
    const QRect whole(0, 0, width(), height());
    if (m_bPressed)
        draw3dRect(painter, whole, palette.color(QPalette::Dark), palette.color(QPalette::Light));
    else
        draw3dRect(painter, whole, palette.color(QPalette::Light), palette.color(QPalette::Dark));
}

void CTqmFlatImageButton::drawText(QPainter&, const QRect&, bool)
{
}

void CTqmFlatImageButton::drawFocus(QPainter& painter, const QRect& rect, bool)
{
    QStyleOptionFocusRect option;
    option.initFrom(this);
    option.rect = rect.adjusted(3, 3, -3, -3);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
}

void CTqmFlatImageButton::fillFace(QPainter& painter, const QRect& rect, bool)
{
    // The face stops 2 pixels inside, leaving the outer ring in the palette's button colour that
    // drawClassic filled first.
    painter.fillRect(rect.adjusted(2, 2, -2, -2), m_clrBack);
}

void CTqmFlatImageButton::drawClassic(QPainter& painter, const plat::DrawItemState& state)
{
    painter.fillRect(state.rect, palette().color(QPalette::Button));
    fillFace(painter, state.rect, state.disabled);
    drawImage(painter, state.rect, state.disabled);
    drawFrame(painter, state.rect, state.disabled);
    if (state.focused)
        drawFocus(painter, state.rect, state.disabled);
}

void CTqmFlatImageButton::DrawItem(QPainter& painter, const plat::DrawItemState& state)
{
    drawClassic(painter, state);
}

void CTqmFlatImageButton::mouseMoveEvent(QMouseEvent* event)
{
    // The first move over the button starts polling; OnTimer sets the hover state on its first
    // tick.
    if (!m_bHover)
        SetTimer(kHoverTimer, kHoverPeriod);
    plat::OwnerDrawButton::mouseMoveEvent(event);
}

void CTqmFlatImageButton::OnTimer(int timerId)
{
    if (timerId != kHoverTimer)
        return;
    // Polled rather than taken from leave events: a leave can be missed while another
    // window grabs the mouse, and the hot look must still go.
    if (rect().contains(mapFromGlobal(QCursor::pos()))) {
        if (!m_bHover) {
            m_bHover = true;
            update();
        }
    } else {
        KillTimer(kHoverTimer);
        m_bHover = false;
        update();
    }
}

void CTqmFlatImageButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_bPressed = true;
    plat::OwnerDrawButton::mousePressEvent(event);
}

void CTqmFlatImageButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        // Pressed is cleared on a left-button release wherever the cursor is, and the repaint
        // restores the raised edge.
        m_bPressed = false;
        update();
    }
    plat::OwnerDrawButton::mouseReleaseEvent(event);
}

void CTqmFlatImageButton::changeEvent(QEvent* event)
{
    plat::OwnerDrawButton::changeEvent(event);
    // The system's colours changed: the face colour may have, too.
    if (event->type() == QEvent::PaletteChange)
        rebuildImage();
}

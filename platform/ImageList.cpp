/*
 * Keeps each cell twice, as an ARGB32 image and as an icon drawn from it, in two lists that are
 * changed together so one index reaches both. Create sets the cell size that every later add cuts
 * by, append turns a bitmap strip into cells, and every change emits changed for the controls
 * showing the list.
 */
#include "ImageList.h"

#include <QPixmap>

namespace plat {

ImageList::ImageList(QObject* parent)
    : QObject(parent)
{
}

ImageList::~ImageList() = default;

bool ImageList::Create(int cx, int cy, unsigned flags, int initial, int grow)
{
    // Cleared first, so a failed Create leaves the list uncreated rather than with its old cells.
    DeleteImageList();
    if (cx <= 0 || cy <= 0)
        return false;
    m_cellSize = QSize(cx, cy);
    m_flags = flags;
    m_cells.reserve(qMax(0, initial) + qMax(0, grow));
    m_icons.reserve(m_cells.capacity());
    emit changed();
    return true;
}

void ImageList::DeleteImageList()
{
    const bool had = isCreated();
    m_cells.clear();
    m_icons.clear();
    m_cellSize = QSize();
    m_flags = 0;
    if (had)
        emit changed();
}

int ImageList::Add(const QImage& bitmap, const QColor& mask)
{
    return append(bitmap, &mask);
}

int ImageList::Add(const QImage& bitmap)
{
    return append(bitmap, nullptr);
}

int ImageList::append(const QImage& bitmap, const QColor* mask)
{
    // A bitmap narrower than a cell would give no whole cell.
    if (!isCreated() || bitmap.isNull() || bitmap.width() < m_cellSize.width())
        return -1;
    const QImage source = bitmap.convertToFormat(QImage::Format_ARGB32);
    // Without the 32-bit flag, alpha is dropped and every pixel from the bitmap is made opaque.
    const bool keepAlpha = (m_flags & ILC_COLOR32) == ILC_COLOR32;
    // The mask colour is compared without alpha, so a pixel matches by its colour alone.
    const QRgb maskRgb = mask ? (mask->rgb() & RGB_MASK) : 0;
    const int first = GetImageCount();
    // Leftover columns are dropped: a 100-pixel strip with 16-pixel cells gives 6 cells and loses
    // the last 4 columns.
    const int count = source.width() / m_cellSize.width();
    for (int i = 0; i < count; ++i) {
        // A bitmap lower than a cell leaves the rest of the cell transparent.
        QImage cell = source.copy(QRect(QPoint(i * m_cellSize.width(), 0), m_cellSize));
        for (int y = 0; y < cell.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(cell.scanLine(y));
            for (int x = 0; x < cell.width(); ++x) {
                if (mask && (line[x] & RGB_MASK) == maskRgb)
                    line[x] = 0;
                else if (!keepAlpha && y < source.height())
                    line[x] |= ~RGB_MASK;
            }
        }
        m_icons.append(QIcon(QPixmap::fromImage(cell)));
        m_cells.append(std::move(cell));
    }
    emit changed();
    return first;
}

bool ImageList::Remove(int index)
{
    // -1 clears every cell; any other index outside the list is refused.
    if (index == -1) {
        m_cells.clear();
        m_icons.clear();
    } else if (index >= 0 && index < GetImageCount()) {
        m_cells.removeAt(index);
        m_icons.removeAt(index);
    } else {
        return false;
    }
    emit changed();
    return true;
}

QImage ImageList::image(int index) const
{
    // value() gives a null image for an index out of range.
    return m_cells.value(index);
}

QIcon ImageList::icon(int index) const
{
    return m_icons.value(index);
}

} // namespace plat

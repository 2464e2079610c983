#pragma once
// An image list: a row of fixed-size picture cells reached by index. Indexes are kept in
// the order the cells were added, so two lists filled in step (a large and a small one)
// share their indexes. A masked add makes one colour of a bitmap transparent and cuts a
// strip into as many cells as fit across it. List controls show the cells by index and
// repaint when the list changes, so one list can serve both views of a list control.
//
// User-interface thread only (it tells the list controls that show it about changes);
// a worker adds through a blocking call onto that thread.
#include <QColor>
#include <QIcon>
#include <QImage>
#include <QList>
#include <QObject>
#include <QSize>

namespace plat {

// Creation flags: the colour depth, and whether the list keeps a mask.
enum : unsigned {
    ILC_MASK = 0x0001,
    ILC_COLOR24 = 0x0018,
    ILC_COLOR32 = 0x0020,
};

class ImageList : public QObject {
    Q_OBJECT
public:
    explicit ImageList(QObject* parent = nullptr);
    ~ImageList() override;

    // Makes an empty list of cx x cy cells; any cells of an earlier Create go. initial and
    // grow only reserve room. Returns false (and stays uncreated) for an empty cell size.
    bool Create(int cx, int cy, unsigned flags, int initial, int grow);
    // Drops every cell and the cell size: the list is as before Create.
    void DeleteImageList();
    bool isCreated() const { return m_cellSize.isValid(); }

    QSize imageSize() const { return m_cellSize; }
    unsigned flags() const { return m_flags; }
    int GetImageCount() const { return int(m_cells.size()); }

    // Cuts the bitmap into cells from the left (width / cell width of them, the top rows
    // only), each pixel of the mask colour made transparent, and appends them. Returns the
    // index of the first new cell, or -1 when the list is not created or the bitmap is
    // narrower than one cell.
    int Add(const QImage& bitmap, const QColor& mask);
    // The same without a mask colour: every pixel is kept (opaque in a 24-bit list).
    int Add(const QImage& bitmap);
    // Removes one cell; later cells move down one index. -1 removes every cell.
    bool Remove(int index);

    // A cell as an image (ARGB32, transparent where masked), or a null image.
    QImage image(int index) const;
    // A cell for drawing; a null icon for an index out of range.
    QIcon icon(int index) const;

signals:
    // Cells were added or removed, or the list was made anew.
    void changed();

private:
    int append(const QImage& bitmap, const QColor* mask);

    QSize m_cellSize;
    unsigned m_flags = 0;
    QList<QImage> m_cells;
    QList<QIcon> m_icons; // drawn from m_cells once, since views ask on every paint
};

} // namespace plat

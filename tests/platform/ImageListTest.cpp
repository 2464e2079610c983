// Image lists: the masked add of the module's strips, cells cut from wider and shorter
// bitmaps, index order, and removal from the end.
#include "ImageList.h"
#include "ModuleResources.h"
#include "ResourceChain.h"

#include <QColor>
#include <QImage>
#include <gtest/gtest.h>

namespace {

const QColor kMagenta(255, 0, 255);

QImage solid(int width, int height, QColor colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

TEST(ImageList, MaskedAddCutsTheStripsIntoThreeCellsWithMagentaTransparent)
{
    struct Strip {
        int id;
        int cell;
    };
    for (const Strip s : {Strip{9028, 66}, Strip{9029, 16}}) {
        const QImage strip = plat::loadBitmap(s.id).convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(strip.isNull()) << s.id;
        plat::ImageList list;
        ASSERT_TRUE(list.Create(s.cell, s.cell, plat::ILC_COLOR24, 0, 0));
        EXPECT_EQ(list.Add(strip, kMagenta), 0) << s.id;
        ASSERT_EQ(list.GetImageCount(), 3) << s.id;
        int transparent = 0;
        for (int i = 0; i < 3; ++i) {
            const QImage cell = list.image(i);
            ASSERT_EQ(cell.size(), QSize(s.cell, s.cell));
            for (int y = 0; y < s.cell; ++y) {
                for (int x = 0; x < s.cell; ++x) {
                    const QRgb source = strip.pixel(i * s.cell + x, y);
                    const QRgb got = cell.pixel(x, y);
                    if (QColor(source) == kMagenta) {
                        ASSERT_EQ(qAlpha(got), 0) << s.id << " cell " << i << " at " << x << "," << y;
                        ++transparent;
                    } else {
                        ASSERT_EQ(got, source | 0xFF000000u) << s.id << " cell " << i << " at " << x << "," << y;
                    }
                }
            }
        }
        // The empty frame's inside shows through; its edge does not.
        const int mid = s.cell / 2;
        EXPECT_EQ(qAlpha(list.image(2).pixel(mid, mid)), 0) << s.id;
        EXPECT_EQ(QColor(list.image(2).pixel(1, mid)), QColor(Qt::black)) << s.id;
        EXPECT_EQ(QColor(list.image(0).pixel(2, 2)), QColor(Qt::cyan)) << s.id;
        EXPECT_GT(transparent, s.cell * s.cell) << s.id;
    }
}

TEST(ImageList, ThumbnailsFollowTheFixedCellsAndGoFromTheEnd)
{
    plat::ImageList list;
    ASSERT_TRUE(list.Create(16, 16, plat::ILC_COLOR24, 0, 0));
    ASSERT_EQ(list.Add(plat::loadBitmap(9029), kMagenta), 0);
    const QImage waiting = list.image(0);

    // A thumbnail masked with black: its black pixels become transparent.
    QImage red = solid(16, 16, Qt::red);
    red.setPixel(3, 4, qRgb(0, 0, 0));
    EXPECT_EQ(list.Add(red, QColor(Qt::black)), 3);
    EXPECT_EQ(list.Add(solid(16, 16, Qt::blue), QColor(Qt::black)), 4);
    ASSERT_EQ(list.GetImageCount(), 5);
    EXPECT_EQ(qAlpha(list.image(3).pixel(3, 4)), 0);
    EXPECT_EQ(QColor(list.image(3).pixel(5, 5)), QColor(Qt::red));
    EXPECT_EQ(QColor(list.image(4).pixel(5, 5)), QColor(Qt::blue));

    while (list.GetImageCount() > 3)
        ASSERT_TRUE(list.Remove(list.GetImageCount() - 1));
    EXPECT_EQ(list.image(0), waiting);
    EXPECT_TRUE(list.image(3).isNull());
    EXPECT_FALSE(list.Remove(3));
    EXPECT_FALSE(list.Remove(-2));

    // The next thumbnail takes the first free index again.
    EXPECT_EQ(list.Add(solid(16, 16, Qt::green)), 3);
    EXPECT_TRUE(list.Remove(-1));
    EXPECT_EQ(list.GetImageCount(), 0);
}

TEST(ImageList, AddTakesWholeCellsOnlyAndKeepsTheColourDepth)
{
    plat::ImageList uncreated;
    EXPECT_EQ(uncreated.Add(solid(16, 16, Qt::red)), -1);
    EXPECT_FALSE(uncreated.Create(0, 16, plat::ILC_COLOR24, 0, 0));
    EXPECT_FALSE(uncreated.isCreated());

    plat::ImageList list;
    ASSERT_TRUE(list.Create(16, 16, plat::ILC_COLOR24, 1, 1));
    EXPECT_EQ(list.Add(solid(15, 16, Qt::red)), -1); // narrower than a cell
    EXPECT_EQ(list.Add(QImage()), -1);
    EXPECT_EQ(list.Add(solid(40, 16, Qt::red)), 0); // two whole cells; the rest is dropped
    EXPECT_EQ(list.GetImageCount(), 2);

    // A bitmap lower than a cell leaves the cell's bottom transparent.
    EXPECT_EQ(list.Add(solid(16, 10, Qt::green)), 2);
    EXPECT_EQ(QColor(list.image(2).pixel(8, 9)), QColor(Qt::green));
    EXPECT_EQ(qAlpha(list.image(2).pixel(8, 10)), 0);

    // Half-transparent pixels: opaque in a 24-bit list, kept in a 32-bit one.
    QImage glass(16, 16, QImage::Format_ARGB32);
    glass.fill(qRgba(0, 0, 255, 128));
    EXPECT_EQ(qAlpha(list.image(list.Add(glass)).pixel(0, 0)), 255);
    plat::ImageList deep;
    ASSERT_TRUE(deep.Create(16, 16, plat::ILC_COLOR32 | plat::ILC_MASK, 0, 1));
    EXPECT_EQ(qAlpha(deep.image(deep.Add(glass)).pixel(0, 0)), 128);

    // Made anew, the list starts empty with the new size.
    ASSERT_TRUE(list.Create(66, 66, plat::ILC_COLOR24, 0, 0));
    EXPECT_EQ(list.GetImageCount(), 0);
    EXPECT_EQ(list.imageSize(), QSize(66, 66));
}

} // namespace

/*
 * Renders a product's picture by mapping each pixel onto a 64 by 64 grid and asking patternIndex
 * for that grid cell's palette index. Each index is coloured from a 16-entry palette built from
 * the product's hue. encode then passes the indexed image to GifEncoder, or to Qt's PNG or JPEG
 * writer, according to the product's format.
 */
#include "sim/ImageMaker.h"

#include "sim/GifEncoder.h"

#include <QBuffer>
#include <QColor>

#include <algorithm>
#include <cstdlib>

namespace sim {

namespace {

constexpr int kBorderIndex = 15;
// Sharp stripes blur at the usual quality of 75; product photos were rarely that poor.
constexpr int kJpegQuality = 90;

// Palette index of a point on a 64 x 64 grid laid over the picture.
int patternIndex(int pattern, int gx, int gy)
{
    // The two outer cells on each side form the frame, drawn in the last and darkest palette
    // entry.
    if (gx < 2 || gy < 2 || gx > 61 || gy > 61)
        return kBorderIndex;
    const int dx = gx - 32;
    const int dy = gy - 32;
    switch (pattern) {
    // Pattern 0 is a checkerboard of 16-cell squares, 1 is bands 8 cells tall, and 2 is diagonal
    // stripes 12 cells wide. Pattern 3 is a disc of radius 22 inside a ring out to 26, on entry 0.
    // Any other value gives concentric squares 6 cells apart.
    case 0:
        return (gx / 16 + gy / 16) % 2 ? 1 : 2;
    case 1:
        return 1 + (gy / 8) % 3;
    case 2:
        return 1 + ((gx + gy) / 12) % 4;
    case 3: {
        const int d2 = dx * dx + dy * dy;
        return d2 < 22 * 22 ? 3 : (d2 < 26 * 26 ? 2 : 0);
    }
    default:
        return 1 + (std::max(std::abs(dx), std::abs(dy)) / 6) % 4;
    }
}

QList<QRgb> palette(int hue)
{
    QList<QRgb> colours;
    colours << QColor::fromHsv(hue, 50, 245).rgb()
            << QColor::fromHsv(hue, 150, 225).rgb()
            << QColor::fromHsv(hue, 255, 170).rgb()
            << QColor::fromHsv((hue + 180) % 360, 200, 230).rgb()
            << QColor::fromHsv((hue + 120) % 360, 180, 210).rgb();
    // Sixteen entries in all, the most GifEncoder accepts, with entry 15 as the dark frame.
    for (int i = 5; i < kBorderIndex; ++i)
        colours << QColor::fromHsv((hue + i * 30) % 360, 120, 200).rgb();
    colours << QColor::fromHsv(hue, 200, 60).rgb();
    return colours;
}

} // namespace

QImage ImageMaker::draw(const Product& product, int size)
{
    QImage image(size, size, QImage::Format_Indexed8);
    image.setColorTable(palette(product.hue));
    for (int y = 0; y < size; ++y) {
        uchar* row = image.scanLine(y);
        // Grid coordinates come from integer scaling, so a 128-pixel picture gives each cell 2 by
        // 2 pixels, and the drawing is the same at every size.
        const int gy = y * 64 / size;
        for (int x = 0; x < size; ++x)
            row[x] = uchar(patternIndex(product.pattern, x * 64 / size, gy));
    }
    return image;
}

QByteArray ImageMaker::encode(const Product& product, int size)
{
    const QImage image = draw(product, size);
    if (product.imageFormat == ImageFormat::Gif)
        return GifEncoder::encode(image);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (product.imageFormat == ImageFormat::Png)
        image.save(&buffer, "PNG");
    else
        image.save(&buffer, "JPEG", kJpegQuality);
    return bytes;
}

// Jpeg and any other value give image/jpeg.
QByteArray ImageMaker::mimeType(ImageFormat format)
{
    switch (format) {
    case ImageFormat::Png:
        return "image/png";
    case ImageFormat::Gif:
        return "image/gif";
    case ImageFormat::Jpeg:
        break;
    }
    return "image/jpeg";
}

} // namespace sim

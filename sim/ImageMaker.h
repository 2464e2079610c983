#pragma once
// Draws a product's picture: a coloured square with a simple pattern and a dark
// frame, the same drawing at every size and in every format, so that a test can tell
// one product's picture from another's after decoding.
#include "sim/Catalogue.h"

#include <QByteArray>
#include <QImage>

namespace sim {

class ImageMaker {
public:
    // 16-colour indexed picture of the product, size x size pixels.
    static QImage draw(const Product& product, int size);
    // The picture encoded in the product's own format.
    static QByteArray encode(const Product& product, int size);
    static QByteArray mimeType(ImageFormat format);
};

} // namespace sim

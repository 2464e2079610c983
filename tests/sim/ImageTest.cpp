// Product pictures: served in JPEG, PNG and GIF at 64 and 128 pixels, and decodable.
#include "SimTestSupport.h"

#include "sim/GifEncoder.h"
#include "sim/ImageMaker.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QSet>

#include <cstdlib>

using namespace simtest;

namespace {

// Reads the bytes through a QImageReader on an in-memory buffer, with no format hint, so the
// format name comes from the content itself. That name is taken before read() and handed back
// through format, which must not be null.
QImage decode(const std::string& bytes, QByteArray* format)
{
    QByteArray data = QByteArray::fromStdString(bytes);
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    *format = reader.format();
    return reader.read();
}

// Largest difference of one colour channel between two pictures of the same size.
int largestDifference(const QImage& a, const QImage& b)
{
    // Both pictures are brought to RGB32 so that indexed, JPEG and PNG pictures compare channel by
    // channel. The loops take their bounds from a alone, so callers pass pictures of the same
    // size.
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    int worst = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int col = 0; col < x.width(); ++col) {
            const QRgb p = x.pixel(col, row);
            const QRgb q = y.pixel(col, row);
            // Alpha is ignored. A result of 0 means every pixel agrees exactly in red, green and
            // blue.
            worst = std::max({worst, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                              std::abs(qBlue(p) - qBlue(q))});
        }
    return worst;
}

// Average difference per channel, for the lossy format.
double meanDifference(const QImage& a, const QImage& b)
{
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    double sum = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int col = 0; col < x.width(); ++col) {
            const QRgb p = x.pixel(col, row);
            const QRgb q = y.pixel(col, row);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    // The summed absolute differences are divided by three channels times the pixel count. For two
    // 64×64 pictures this is sum / 12288, a value between 0 and 255.
    return sum / (3.0 * x.width() * x.height());
}

// A product whose picture differs clearly from the given one's.
const sim::Product& otherPicture(const sim::Catalogue& catalogue, const sim::Product& product)
{
    // Takes the first product in catalogue order that has a picture, another pattern and a hue
    // more than 60 away. If none exists, ADD_FAILURE marks the test failed but returns the product
    // itself, so callers still get a valid reference.
    for (const sim::Product& p : catalogue.products())
        if (p.hasImage && p.pattern != product.pattern && std::abs(p.hue - product.hue) > 60)
            return p;
    ADD_FAILURE() << "no other picture";
    return product;
}

} // namespace

TEST_F(SimTest, PicturesDecodeInEachFormatAndSize)
{
    struct Case {
        sim::ImageFormat format;
        const char* mime;
        const char* readerFormat;
        bool lossless;
    };
    const Case cases[] = {
        {sim::ImageFormat::Jpeg, "image/jpeg", "jpeg", false},
        {sim::ImageFormat::Png, "image/png", "png", true},
        {sim::ImageFormat::Gif, "image/gif", "gif", true},
    };
    for (const Case& c : cases) {
        const sim::Product& product = productWithImage(simulator.catalogue(), c.format);
        for (const int size : {64, 128}) {
            SCOPED_TRACE(imagePath(product, size));
            const HttpResult r = get(simulator, imagePath(product, size));
            ASSERT_EQ(r.status, 200);
            EXPECT_EQ(r.contentType, c.mime);
            QByteArray format;
            const QImage image = decode(r.body, &format);
            ASSERT_FALSE(image.isNull());
            EXPECT_EQ(format, c.readerFormat);
            EXPECT_EQ(image.size(), QSize(size, size));
            // What arrives is the product's own drawing: exactly, or for the lossy format
            // far closer to it than to another product's.
            const QImage drawn = sim::ImageMaker::draw(product, size);
            // PNG and GIF must reproduce the drawing exactly. For JPEG the mean error against its
            // own drawing must be under a quarter of the error against the other product's
            // drawing: if the other error is 40, the own error must stay below 10.
            if (c.lossless) {
                EXPECT_EQ(largestDifference(image, drawn), 0);
            } else {
                const QImage other = sim::ImageMaker::draw(otherPicture(simulator.catalogue(), product), size);
                EXPECT_LT(4 * meanDifference(image, drawn), meanDifference(image, other));
            }
        }
    }
}

TEST_F(SimTest, ProductsHaveDifferentPictures)
{
    // Pictures differ between products, and the patterns vary over the catalogue.
    const sim::Product& a = productWithImage(simulator.catalogue(), sim::ImageFormat::Png);
    // A mean of more than 30 per channel between two products' 64-pixel drawings counts as clearly
    // different.
    EXPECT_GT(meanDifference(sim::ImageMaker::draw(a, 64), sim::ImageMaker::draw(otherPicture(simulator.catalogue(), a), 64)), 30);
    QSet<QByteArray> distinct;
    // Reads products by index without a bounds check, so the catalogue needs at least 40 products.
    for (int i = 0; i < 40; ++i) {
        const sim::Product& p = simulator.catalogue().products()[size_t(i)];
        const QImage image = sim::ImageMaker::draw(p, 16);
        // Keys the set on the raw pixel bytes of each 16-pixel drawing, so only byte-identical
        // drawings collapse into one entry.
        distinct.insert(QByteArray(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes()));
    }
    EXPECT_GE(distinct.size(), 5);
}

TEST_F(SimTest, MissingPicturesAreNotFound)
{
    const sim::Catalogue& catalogue = simulator.catalogue();
    const sim::Product& png = productWithImage(catalogue, sim::ImageFormat::Png);
    const sim::Product* without = nullptr;
    for (const sim::Product& p : catalogue.products())
        if (!p.hasImage) {
            without = &p;
            break;
        }
    ASSERT_NE(without, nullptr);
    const std::string wrongExtension = "/img/64/" + std::to_string(png.number) + ".jpg";
    // The paths are a product without a picture, a PNG product asked for as .jpg, an unserved size
    // of 32, a fixed number 1, and a directory with no file name.
    for (const std::string& path : {imagePath(*without, 64), wrongExtension, "/img/32/" + std::to_string(png.number) + ".png",
                                    std::string("/img/64/1.png"), std::string("/img/64/")}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(get(simulator, path).status, 404);
    }
}

// The encoder alone, on sizes that do not fill its code groups and sub-blocks evenly.
TEST(GifEncoderTest, RoundTripsOddSizes)
{
    for (const QSize size : {QSize(1, 1), QSize(13, 7), QSize(255, 3), QSize(300, 301)}) {
        // Labels failures with width × 1000 + height, for example 13007 for 13×7.
        SCOPED_TRACE(size.width() * 1000 + size.height());
        QImage image(size, QImage::Format_Indexed8);
        QList<QRgb> colours;
        for (int i = 0; i < 16; ++i)
            colours << qRgb(i * 16, 255 - i * 16, (i * 53) % 256);
        image.setColorTable(colours);
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                image.setPixel(x, y, uint((x * 7 + y * 3) % 16));
        const QByteArray gif = sim::GifEncoder::encode(image);
        QImage decoded;
        // The "GIF" format is named explicitly, so a failure here means the bytes are not a
        // readable GIF.
        ASSERT_TRUE(decoded.loadFromData(gif, "GIF"));
        ASSERT_EQ(decoded.size(), size);
        // The decoded picture is compared with the indexed source after both go to RGB32. A result
        // of 0 means each pixel kept its colour.
        EXPECT_EQ(largestDifference(decoded, image), 0);
    }
    // Not an indexed picture of 16 colours: nothing is written.
    EXPECT_TRUE(sim::GifEncoder::encode(QImage(4, 4, QImage::Format_RGB32)).isEmpty());
}

#include "sim/GifEncoder.h"

#include <cstdint>

namespace sim {

namespace {

constexpr int kMinCodeSize = 4;                  // 16-colour palette
constexpr int kClearCode = 1 << kMinCodeSize;    // 16
constexpr int kEndCode = kClearCode + 1;         // 17
constexpr int kCodeWidth = kMinCodeSize + 1;     // 5 bits, never grows
// Decoders widen the code once the next free table entry passes 31. After a clear code
// that entry is 18 and moves one step per code read, so 14 pixel codes between clear
// codes keep every code 5 bits wide.
constexpr int kPixelsPerClear = (1 << kMinCodeSize) - 2;

void putWord(QByteArray& out, int value)
{
    out += char(value & 0xFF);
    out += char((value >> 8) & 0xFF);
}

// Packs codes least significant bit first and cuts the stream into sub-blocks of at
// most 255 bytes, as the format requires.
class CodeWriter {
public:
    explicit CodeWriter(QByteArray& out) : m_out(out) {}

    void put(int code)
    {
        m_bits |= uint32_t(code) << m_count;
        m_count += kCodeWidth;
        while (m_count >= 8) {
            byte(char(m_bits & 0xFF));
            m_bits >>= 8;
            m_count -= 8;
        }
    }

    void finish()
    {
        if (m_count > 0)
            byte(char(m_bits & 0xFF));
        flushBlock();
        m_out += char(0);  // block terminator
    }

private:
    void byte(char b)
    {
        m_block += b;
        if (m_block.size() == 255)
            flushBlock();
    }

    void flushBlock()
    {
        if (m_block.isEmpty())
            return;
        m_out += char(m_block.size());
        m_out += m_block;
        m_block.clear();
    }

    QByteArray& m_out;
    QByteArray m_block;
    uint32_t m_bits = 0;
    int m_count = 0;
};

} // namespace

QByteArray GifEncoder::encode(const QImage& image)
{
    if (image.format() != QImage::Format_Indexed8 || image.colorCount() > (1 << kMinCodeSize)
        || image.width() > 0xFFFF || image.height() > 0xFFFF || image.isNull())
        return {};

    QByteArray out("GIF89a");
    putWord(out, image.width());
    putWord(out, image.height());
    // Global colour table of 16 entries, 8 bits per primary.
    out += char(0x80 | (7 << 4) | (kMinCodeSize - 1));
    out += char(0);  // background colour index
    out += char(0);  // no aspect ratio
    const QList<QRgb> colours = image.colorTable();
    for (int i = 0; i < (1 << kMinCodeSize); ++i) {
        const QRgb c = i < colours.size() ? colours[i] : qRgb(0, 0, 0);
        out += char(qRed(c));
        out += char(qGreen(c));
        out += char(qBlue(c));
    }

    out += char(0x2C);  // image descriptor
    putWord(out, 0);
    putWord(out, 0);
    putWord(out, image.width());
    putWord(out, image.height());
    out += char(0);     // no local table, not interlaced
    out += char(kMinCodeSize);

    CodeWriter codes(out);
    int sinceClear = kPixelsPerClear;
    for (int y = 0; y < image.height(); ++y) {
        const uchar* row = image.constScanLine(y);
        for (int x = 0; x < image.width(); ++x) {
            if (sinceClear == kPixelsPerClear) {
                codes.put(kClearCode);
                sinceClear = 0;
            }
            codes.put(row[x] & (kClearCode - 1));
            ++sinceClear;
        }
    }
    codes.put(kEndCode);
    codes.finish();
    out += char(0x3B);  // trailer
    return out;
}

} // namespace sim

#pragma once
// Writes GIF89a files. Qt reads GIF but cannot write it, so the simulator carries this
// small encoder. It uses the "uncompressed" form of LZW: a clear code before the code
// table could grow past the starting code width, so every pixel is one plain code. The
// files are larger than a real compressor's, but any GIF decoder reads them.
#include <QByteArray>
#include <QImage>

namespace sim {

class GifEncoder {
public:
    // image: Format_Indexed8 with at most 16 colours. Returns empty bytes otherwise.
    static QByteArray encode(const QImage& image);
};

} // namespace sim

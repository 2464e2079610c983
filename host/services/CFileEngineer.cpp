/*
 * Wraps Qt's UTF-8 conversion. Decoding strips one leading byte-order mark first, and encoding
 * converts a prefix whose length is clamped to the text.
 */
#include "CFileEngineer.h"

#include <cstring>

QString CFileEngineer::UTF8ToUnicode(const char* bytes, qsizetype length)
{
    if (!bytes)
        return {};
    if (length < 0)
        length = qsizetype(std::strlen(bytes));
    // EF BB BF is the UTF-8 byte-order mark; shorter input is decoded unchanged.
    if (length >= 3 && static_cast<unsigned char>(bytes[0]) == 0xEF
        && static_cast<unsigned char>(bytes[1]) == 0xBB && static_cast<unsigned char>(bytes[2]) == 0xBF) {
        bytes += 3;
        length -= 3;
    }
    return QString::fromUtf8(bytes, length);
}

QString CFileEngineer::UTF8ToUnicode(const QByteArray& bytes)
{
    return UTF8ToUnicode(bytes.constData(), bytes.size());
}

QByteArray CFileEngineer::converToUTF8(const QString& text, int, qsizetype length)
{
    // Asking for 5 units of a 3-unit text takes all 3.
    if (length < 0 || length > text.size())
        length = text.size();
    return QStringView(text).left(length).toUtf8();
}

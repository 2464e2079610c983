#pragma once
// Conversion between the UTF-8 of files and answers and the module's UTF-16 text.
#include <QByteArray>
#include <QString>

class CFileEngineer {
public:
    // Decodes UTF-8 bytes; a leading byte-order mark is skipped and invalid sequences
    // become U+FFFD. A length below 0 reads up to the first NUL.
    static QString UTF8ToUnicode(const char* bytes, qsizetype length = -1);
    static QString UTF8ToUnicode(const QByteArray& bytes);
    // Encodes text as UTF-8 without a byte-order mark. A length below 0 takes the whole
    // text; the flag is kept for the callers' sake and changes nothing.
    static QByteArray converToUTF8(const QString& text, int flag = 1, qsizetype length = -1);
};

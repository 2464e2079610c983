#include "HtmlPageFile.h"

#include "Document.h"
#include "DomParsers.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringDecoder>
#include <QSysInfo>

#include <cerrno>
#include <iconv.h>

namespace {

const char* hostUtf16()
{
    return QSysInfo::ByteOrder == QSysInfo::LittleEndian ? "UTF-16LE" : "UTF-16BE";
}

QByteArray orUtf8(const QByteArray& encoding)
{
    return encoding.isEmpty() ? QByteArray("UTF-8") : encoding;
}

// One iconv conversion, closed when it goes.
class Converter {
public:
    Converter(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}
    ~Converter()
    {
        if (valid())
            iconv_close(m_cd);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    bool valid() const { return m_cd != iconv_t(-1); }

    // Converts as much of in as it can into out (growing it); returns false at a
    // sequence it cannot convert, with errno set, in pointing at that sequence.
    bool run(const char*& in, size_t& inLeft, QByteArray& out)
    {
        for (;;) {
            const qsizetype used = out.size();
            out.resize(used + qMax<qsizetype>(qsizetype(inLeft) * 2, 64));
            char* to = out.data() + used;
            size_t toLeft = size_t(out.size() - used);
            const size_t r = in ? iconv(m_cd, const_cast<char**>(&in), &inLeft, &to, &toLeft)
                                : iconv(m_cd, nullptr, nullptr, &to, &toLeft);
            const int error = errno;
            out.resize(to - out.data());
            if (r != size_t(-1))
                return true;
            if (error != E2BIG) {
                errno = error;
                return false;
            }
        }
    }

private:
    iconv_t m_cd;
};

// Markup is a '<' followed by what can start a tag, a comment or a doctype.
bool hasMarkup(const QString& text)
{
    for (qsizetype i = text.indexOf(QLatin1Char('<')); i >= 0 && i + 1 < text.size();
         i = text.indexOf(QLatin1Char('<'), i + 1)) {
        const QChar next = text[i + 1];
        if (next.isLetter() || next == QLatin1Char('!') || next == QLatin1Char('/') || next == QLatin1Char('?'))
            return true;
    }
    return false;
}

int japaneseLetters(const QString& text)
{
    int n = 0;
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if ((u >= 0x3040 && u <= 0x30FF) || (u >= 0x4E00 && u <= 0x9FFF))
            ++n;
    }
    return n;
}

} // namespace

QByteArray HtmlPageFile::encodingForLabel(const QString& label)
{
    const QString l = label.trimmed().toLower();
    static const QStringList shiftJis = {"shift_jis", "shift-jis", "sjis", "x-sjis", "ms_kanji", "csshiftjis",
                                         "windows-31j", "cp932", "ms932", "x-ms-cp932"};
    static const QStringList eucJp = {"euc-jp", "x-euc-jp", "eucjp", "cseucpkdfmtjapanese", "x-euc"};
    // Pages labelled Shift_JIS or EUC-JP were written with the Windows extensions (circled
    // numbers and the like), which the strict tables lack.
    if (shiftJis.contains(l))
        return "CP932";
    if (eucJp.contains(l))
        return "EUC-JP-MS";
    if (l == u"iso-2022-jp" || l == u"csiso2022jp")
        return "ISO-2022-JP";
    // A UTF-16 label on bytes without a byte order mark cannot be true of the bytes that
    // were read to find it.
    if (l == u"utf-8" || l == u"utf8" || l == u"unicode-1-1-utf-8" || l.startsWith(u"utf-16"))
        return "UTF-8";
    static const QRegularExpression plain(QStringLiteral("^[a-z0-9][a-z0-9._:-]{0,39}$"));
    if (!plain.match(l).hasMatch())
        return {};
    const QByteArray name = l.toUpper().toLatin1();
    return Converter(hostUtf16(), name.constData()).valid() ? name : QByteArray();
}

QByteArray HtmlPageFile::detectEncoding(const QByteArray& bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return "UTF-8";
    if (bytes.startsWith("\xFF\xFE"))
        return "UTF-16LE";
    if (bytes.startsWith("\xFE\xFF"))
        return "UTF-16BE";
    // Declarations stand near the start; pages of the era put long comments before them.
    const QByteArray declared = encodingForLabel(DomParsers::declaredCharset(QString::fromLatin1(bytes.left(8192))));
    if (!declared.isEmpty())
        return declared;
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString asUtf8 = utf8(bytes);
    if (!utf8.hasError())
        return "UTF-8";
    int sjisErrors = 0, eucErrors = 0;
    const QString sjis = decode(bytes, "CP932", &sjisErrors);
    const QString euc = decode(bytes, "EUC-JP-MS", &eucErrors);
    if (sjisErrors != eucErrors)
        return sjisErrors < eucErrors ? "CP932" : "EUC-JP-MS";
    return japaneseLetters(euc) > japaneseLetters(sjis) ? "EUC-JP-MS" : "CP932";
}

QString HtmlPageFile::decode(const QByteArray& bytes, const QByteArray& encoding, int* undecodable)
{
    int errors = 0;
    QByteArray out;
    Converter converter(hostUtf16(), orUtf8(encoding).constData());
    if (!converter.valid()) {
        QStringDecoder utf8(QStringDecoder::Utf8);
        const QString text = utf8(bytes);
        if (undecodable)
            *undecodable = utf8.hasError() ? 1 : 0;
        return text;
    }
    const char* in = bytes.constData();
    size_t left = size_t(bytes.size());
    while (!converter.run(in, left, out)) {
        // A byte that is no text in this encoding: a replacement character, and on.
        const char16_t replacement = 0xFFFD;
        out.append(reinterpret_cast<const char*>(&replacement), 2);
        ++in;
        --left;
        ++errors;
    }
    const char* flush = nullptr;
    size_t none = 0;
    converter.run(flush, none, out);
    if (undecodable)
        *undecodable = errors;
    return QString(reinterpret_cast<const QChar*>(out.constData()), out.size() / 2);
}

QByteArray HtmlPageFile::encode(const QString& text, const QByteArray& encoding)
{
    const QByteArray name = orUtf8(encoding);
    Converter converter(name.constData(), hostUtf16());
    if (!converter.valid())
        return text.toUtf8();
    QByteArray out;
    const char* begin = reinterpret_cast<const char*>(text.constData());
    const char* in = begin;
    size_t left = size_t(text.size()) * 2;
    while (!converter.run(in, left, out)) {
        // A character the encoding lacks: its reference, converted like the rest so
        // that stateful encodings shift back to ASCII for it.
        const qsizetype at = (in - begin) / 2;
        const bool pair = at + 1 < text.size() && text[at].isHighSurrogate() && text[at + 1].isLowSurrogate();
        const char32_t c = pair ? QChar::surrogateToUcs4(text[at], text[at + 1])
                         : text[at].isSurrogate() ? 0xFFFD : text[at].unicode();
        const QString reference = QStringLiteral("&#%1;").arg(uint(c));
        const char* r = reinterpret_cast<const char*>(reference.constData());
        size_t rLeft = size_t(reference.size()) * 2;
        converter.run(r, rLeft, out);
        in += pair ? 4 : 2;
        left -= pair ? 4 : 2;
    }
    const char* flush = nullptr;
    size_t none = 0;
    converter.run(flush, none, out);
    return out;
}

HtmlPageFile::Result HtmlPageFile::load(Document* page, const QString& path)
{
    Result result;
    const QFileInfo info(path);
    if (!info.exists())
        return {NotFound, QFile::tr("No such file"), {}, 0};
    QFile file(path);
    if (info.isDir() || !file.open(QIODevice::ReadOnly))
        return {Unreadable, info.isDir() ? QFile::tr("It is a folder") : file.errorString(), {}, 0};
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return {Unreadable, file.errorString(), {}, 0};
    result.encoding = detectEncoding(bytes);
    if (!result.encoding.startsWith("UTF-16") && bytes.left(8192).contains('\0'))
        return {NotText, QFile::tr("The file holds binary data"), result.encoding, 0};
    const QString text = decode(bytes, result.encoding, &result.undecodable);
    // An empty file is an empty page; words without a single tag are not a page.
    if (!text.trimmed().isEmpty() && !hasMarkup(text))
        return {NotText, QFile::tr("The file holds no markup"), result.encoding, 0};
    page->createNodes(text, int(text.size()), nullptr, false);
    page->setEncoding(result.encoding);
    return result;
}

HtmlPageFile::Result HtmlPageFile::save(const Document* page, const QString& path)
{
    Result result;
    result.encoding = orUtf8(page->encoding());
    const QByteArray bytes = encode(page->getChildSource(), result.encoding);
    const QFileInfo info(path);
    // Replacing the file would go past its read-only mark.
    if (info.exists() && !info.isWritable())
        return {ReadOnly, QFile::tr("The file is read-only"), result.encoding, 0};
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {Unwritable, file.errorString(), result.encoding, 0};
    if (file.write(bytes) != bytes.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return {Unwritable, reason, result.encoding, 0};
    }
    if (!file.commit())
        return {Unwritable, file.errorString(), result.encoding, 0};
    return result;
}

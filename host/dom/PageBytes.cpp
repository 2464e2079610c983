#include "PageBytes.h"

#include <QHash>
#include <QStringDecoder>
#include <QSysInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>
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
class Iconv {
public:
    Iconv(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}
    ~Iconv()
    {
        if (valid())
            iconv_close(m_cd);
    }
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;
    bool valid() const { return m_cd != iconv_t(-1); }

    size_t operator()(const char** in, size_t* inLeft, char** out, size_t* outLeft)
    {
        return iconv(m_cd, const_cast<char**>(in), inLeft, out, outLeft);
    }
    void reset() { iconv(m_cd, nullptr, nullptr, nullptr, nullptr); }

    // Converts as much of in as it can onto out; false at a sequence it cannot convert,
    // with errno set and in pointing at that sequence. A null in flushes the state.
    bool append(const char*& in, size_t& inLeft, QByteArray& out)
    {
        for (;;) {
            const qsizetype used = out.size();
            out.resize(used + qMax<qsizetype>(qsizetype(inLeft) * 2, 64));
            char* to = out.data() + used;
            size_t toLeft = size_t(out.size() - used);
            const size_t r = in ? (*this)(&in, &inLeft, &to, &toLeft) : iconv(m_cd, nullptr, nullptr, &to, &toLeft);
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

// Bytes where a stateless encoding that holds ASCII always starts a character: no
// multi-byte sequence of Shift_JIS, EUC-JP, UTF-8, GBK, GB18030 or Big5 holds them.
bool startsCharacter(char b)
{
    return b == '\n' || b == '<' || b == '>';
}

// Chunks are read on their own, so that a character's bytes are found again by reading
// at most one chunk.
constexpr qsizetype kChunk = 4096;

// Reads [in, in + left) onto text at used, a U+FFFD for each byte that is no text, or
// for each code unit of unit bytes: a unit that is no text is passed over whole, so that
// what follows it is read in step. errors counts the bytes.
void decodeInto(Iconv& cd, const char* in, size_t left, QString& text, qsizetype& used, int& errors, int unit = 1)
{
    while (left > 0) {
        if (text.size() - used < 8)
            text.resize(qMax<qsizetype>(text.size() * 2, used + 64));
        char* out = reinterpret_cast<char*>(text.data() + used);
        size_t outLeft = size_t(text.size() - used) * 2;
        const size_t r = cd(&in, &left, &out, &outLeft);
        const int error = errno;
        used = reinterpret_cast<QChar*>(out) - text.data();
        if (r != size_t(-1))
            return;
        if (error == E2BIG) {
            text.resize(text.size() * 2 + 64);
            continue;
        }
        if (text.size() - used < 1)
            text.resize(text.size() * 2 + 64);
        text[used++] = QChar(QChar::ReplacementCharacter);
        for (int k = 0; k < unit && left > 0; ++k) {
            ++in;
            --left;
            ++errors;
        }
    }
}

bool isIso2022Jp(const QByteArray& upperName)
{
    return upperName == "ISO-2022-JP" || upperName == "CSISO2022JP";
}

// The length of the ISO-2022-JP escape sequence at data (ASCII, JIS X 0201 Roman and
// katakana, JIS X 0208 old and new, JIS X 0212); 0 for none of them.
qsizetype escapeLength(const char* data, qsizetype left)
{
    static const char* const escapes[] = {"\x1B(B", "\x1B(J", "\x1B(I", "\x1B$@", "\x1B$B", "\x1B$(D"};
    for (const char* e : escapes) {
        const qsizetype length = qsizetype(std::strlen(e));
        if (left >= length && std::memcmp(data, e, size_t(length)) == 0)
            return length;
    }
    return 0;
}

bool isDoubleByte(const QByteArray& shift)
{
    return shift.startsWith("\x1B$");
}

bool isUnicode(const QByteArray& name)
{
    return name.startsWith("UTF-") || name.startsWith("UCS-");
}

bool isEucJp(const QByteArray& name)
{
    return name.contains("EUC-JP") || name.contains("EUCJP") || name.contains("EUC-JISX0213");
}

void appendReference(QByteArray& out, char32_t c)
{
    out += "&#";
    out += QByteArray::number(uint(c));
    out += ';';
}

// Converts text as it stands, a character the encoding lacks as its reference (itself
// converted, so that a stateful encoding shifts back to ASCII for it).
void appendConverted(Iconv& cd, QStringView text, QByteArray& out)
{
    const char* begin = reinterpret_cast<const char*>(text.data());
    const char* in = begin;
    size_t left = size_t(text.size()) * 2;
    while (!cd.append(in, left, out)) {
        const qsizetype at = (in - begin) / 2;
        const bool pair = at + 1 < text.size() && text[at].isHighSurrogate() && text[at + 1].isLowSurrogate();
        const char32_t c = pair ? QChar::surrogateToUcs4(text[at], text[at + 1])
                         : text[at].isSurrogate() ? 0xFFFD : text[at].unicode();
        const QString reference = QStringLiteral("&#%1;").arg(uint(c));
        const char* r = reinterpret_cast<const char*>(reference.constData());
        size_t rLeft = size_t(reference.size()) * 2;
        cd.append(r, rLeft, out);
        in += pair ? 4 : 2;
        left -= pair ? 4 : 2;
    }
}

} // namespace

bool PageBytes::isStateful(const QByteArray& encoding)
{
    const QByteArray name = orUtf8(encoding).toUpper();
    return name.startsWith("ISO-2022") || name.startsWith("CSISO2022") || name.startsWith("UTF-16")
        || name.startsWith("UTF-32") || name.startsWith("UCS-") || name.startsWith("UTF-7") || name == "HZ"
        || name.startsWith("UNICODE");
}

PageBytes::PageBytes(QByteArray bytes, QByteArray encoding)
    : m_bytes(std::move(bytes))
    , m_encoding(orUtf8(encoding))
{
    Iconv cd(hostUtf16(), m_encoding.constData());
    if (!cd.valid()) {
        QStringDecoder utf8(QStringDecoder::Utf8);
        m_text = utf8(m_bytes);
        m_undecodable = utf8.hasError() ? 1 : 0;
        return;
    }
    const QByteArray upper = m_encoding.toUpper();
    if (isIso2022Jp(upper)) {
        readShifted();
        return;
    }
    const bool chunked = !isStateful(m_encoding);
    const bool utf16 = upper.startsWith("UTF-16");
    const int unit = utf16 ? 2 : 1;
    const qsizetype n = m_bytes.size();
    const char* data = m_bytes.constData();
    m_text.resize(n + 64);
    qsizetype used = 0;
    for (qsizetype pos = 0; pos < n;) {
        qsizetype end = n;
        if (chunked && n - pos > kChunk) {
            end = pos + kChunk;
            while (end < n && !startsCharacter(data[end]))
                ++end;
        }
        m_marks.push_back({used, pos, {}});
        decodeInto(cd, data + pos, size_t(end - pos), m_text, used, m_undecodable, unit);
        pos = end;
    }
    m_text.resize(used);
    if (m_text.capacity() - used > used / 4 + 64)
        m_text.squeeze();
    if (chunked)
        m_map = Map::Chunks;
    // Each code unit of the text is two bytes of the file, the byte order mark (read as
    // U+FEFF), unreadable units and an odd last byte (one U+FFFD each) included.
    else if (utf16 && m_text.size() == (m_bytes.size() + 1) / 2)
        m_map = Map::CodeUnits;
}

void PageBytes::readShifted()
{
    // The file is read one shift at a time, each stretch from the escape sequence that
    // begins it: the escape sequences themselves are no characters, so each stretch's
    // characters are found again by reading it alone, shifted as it was.
    Iconv cd(hostUtf16(), m_encoding.constData());
    const qsizetype n = m_bytes.size();
    const char* data = m_bytes.constData();
    m_text.resize(n + 64);
    qsizetype used = 0;
    QByteArray shift;
    qsizetype from = 0;
    auto readStretch = [&](qsizetype end) {
        m_marks.push_back({used, from, shift});
        cd.reset();
        if (!shift.isEmpty())
            decodeInto(cd, shift.constData(), size_t(shift.size()), m_text, used, m_undecodable);
        decodeInto(cd, data + from, size_t(end - from), m_text, used, m_undecodable);
    };
    for (qsizetype pos = 0; pos < n;) {
        const qsizetype length = data[pos] == '\x1B' ? escapeLength(data + pos, n - pos) : 0;
        if (length > 0) {
            readStretch(pos);
            const QByteArray escape(data + pos, length);
            shift = escape == "\x1B(B" ? QByteArray() : escape;
            pos += length;
            from = pos;
            continue;
        }
        // A long stretch of single bytes may be cut anywhere between them.
        if (pos - from >= kChunk && !isDoubleByte(shift) && startsCharacter(data[pos])) {
            readStretch(pos);
            from = pos;
        }
        ++pos;
    }
    readStretch(n);
    m_text.resize(used);
    m_text.squeeze();
    m_map = Map::ShiftedChunks;
}

qsizetype PageBytes::locate(qsizetype offset, QByteArray* shift) const
{
    if (shift)
        shift->clear();
    if (m_map == Map::CodeUnits)
        return offset < 0 || offset > m_text.size() ? -1 : offset == m_text.size() ? m_bytes.size() : offset * 2;
    if (m_map == Map::None) {
        if (offset == 0)
            return 0;
        return offset == m_text.size() ? m_bytes.size() : -1;
    }
    if (offset < 0 || offset > m_text.size() || m_marks.empty())
        return -1;
    // The last chunk that begins at or before offset: for a character right after an
    // escape sequence, the one that sequence begins.
    auto mark = std::upper_bound(m_marks.begin(), m_marks.end(), offset,
                                 [](qsizetype o, const Mark& m) { return o < m.character; });
    --mark;
    if (shift)
        *shift = mark->shift;
    const qsizetype end = mark + 1 == m_marks.end() ? m_bytes.size() : (mark + 1)->byte;
    if (offset == m_text.size() && m_map == Map::Chunks)
        return m_bytes.size();
    qsizetype c = mark->character;
    qsizetype b = mark->byte;
    if (c == offset)
        return b;
    // One character at a time from the chunk's start: an output of one UTF-16 unit
    // holds one character (two units when it lies beyond the first plane).
    Iconv cd(hostUtf16(), m_encoding.constData());
    const char* data = m_bytes.constData();
    while (c < offset && b < end) {
        char16_t units[2];
        qsizetype produced = 0;
        const char* in = data + b;
        for (size_t room : {size_t(2), size_t(4)}) {
            cd.reset();
            if (!mark->shift.isEmpty()) {
                const char* s = mark->shift.constData();
                size_t sLeft = size_t(mark->shift.size());
                char16_t none[2];
                char* out = reinterpret_cast<char*>(none);
                size_t outLeft = sizeof none;
                cd(&s, &sLeft, &out, &outLeft);
            }
            in = data + b;
            size_t left = size_t(end - b);
            char* out = reinterpret_cast<char*>(units);
            size_t outLeft = room;
            const size_t r = cd(&in, &left, &out, &outLeft);
            const int error = errno;
            produced = (reinterpret_cast<char16_t*>(out) - units);
            if (produced > 0 || r != size_t(-1) || error != E2BIG)
                break;
        }
        if (produced == 0) {
            in = data + b + 1; // no text: one U+FFFD for the byte
            produced = 1;
        }
        c += produced;
        b = in - data;
    }
    return c == offset ? b : -1;
}

qsizetype PageBytes::byteOffset(qsizetype offset) const
{
    return locate(offset, nullptr);
}

bool PageBytes::appendSlice(qsizetype from, qsizetype to, QByteArray& out) const
{
    QByteArray shiftFrom;
    QByteArray shiftTo;
    const qsizetype begin = locate(from, &shiftFrom);
    const qsizetype end = begin >= 0 ? locate(to, &shiftTo) : -1;
    if (begin < 0 || end < begin)
        return false;
    out += shiftFrom;
    out.append(m_bytes.constData() + begin, end - begin);
    if (!shiftTo.isEmpty())
        out += "\x1B(B";
    return true;
}

QByteArray PageBytes::encode(QStringView text, const QByteArray& encoding)
{
    const QByteArray name = orUtf8(encoding);
    Iconv to(name.constData(), hostUtf16());
    if (!to.valid())
        return text.toUtf8();
    QByteArray out;
    out.reserve(text.size() + text.size() / 2 + 16);
    if (isUnicode(name) || isStateful(name)) {
        appendConverted(to, text, out);
        const char* flush = nullptr;
        size_t none = 0;
        to.append(flush, none, out);
        return out;
    }
    // ASCII runs as they stand; every other character only where its code reads back as
    // that character, the way browsers decode the encoding.
    Iconv back(hostUtf16(), name.constData());
    const bool eucJp = isEucJp(name.toUpper());
    QHash<char32_t, QByteArray> codes; // empty: written as a reference
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n;) {
        qsizetype j = i;
        while (j < n && text[j].unicode() < 0x80)
            ++j;
        if (j > i) {
            appendConverted(to, text.mid(i, j - i), out);
            i = j;
            continue;
        }
        const bool pair = i + 1 < n && text[i].isHighSurrogate() && text[i + 1].isLowSurrogate();
        const QStringView one = text.mid(i, pair ? 2 : 1);
        const char32_t c = pair ? QChar::surrogateToUcs4(text[i], text[i + 1])
                         : text[i].isSurrogate() ? 0xFFFD : text[i].unicode();
        i += one.size();
        auto known = codes.constFind(c);
        if (known == codes.constEnd()) {
            QByteArray code;
            const char* in = reinterpret_cast<const char*>(one.data());
            size_t left = size_t(one.size()) * 2;
            to.reset();
            if (to.append(in, left, code) && !code.isEmpty() && !(eucJp && quint8(code[0]) == 0x8F)) {
                QByteArray units;
                const char* b = code.constData();
                size_t bLeft = size_t(code.size());
                back.reset();
                if (!back.append(b, bLeft, units)
                    || QStringView(reinterpret_cast<const QChar*>(units.constData()), units.size() / 2) != one)
                    code.clear();
            } else {
                code.clear();
            }
            known = codes.insert(c, code);
        }
        if (known->isEmpty())
            appendReference(out, c);
        else
            out += *known;
    }
    return out;
}

std::shared_ptr<const PageOrigin> PageOrigin::ofFile(std::shared_ptr<const PageBytes> file)
{
    auto origin = std::make_shared<PageOrigin>();
    origin->text = file->text();
    if (!origin->text.isEmpty())
        origin->runs.push_back({0, origin->text.size(), 0});
    origin->file = std::move(file);
    return origin;
}

void PageOrigin::edit(qsizetype position, qsizetype removed, qsizetype added)
{
    const qsizetype cut = position + removed;
    std::vector<Run> next;
    next.reserve(runs.size() + 1);
    for (const Run& r : runs) {
        const qsizetype end = r.from + r.size;
        if (end <= position) {
            next.push_back(r);
        } else if (r.from >= cut) {
            next.push_back({r.from - removed + added, r.size, r.fileFrom});
        } else {
            if (r.from < position)
                next.push_back({r.from, position - r.from, r.fileFrom});
            if (end > cut)
                next.push_back({position + added, end - cut, r.fileFrom + (cut - r.from)});
        }
    }
    runs = std::move(next);
}

std::vector<PageOrigin::Run> PageOrigin::runsIn(qsizetype position, qsizetype size) const
{
    std::vector<Run> out;
    const qsizetype end = position + size;
    for (const Run& r : runs) {
        const qsizetype from = qMax(r.from, position);
        const qsizetype to = qMin(r.from + r.size, end);
        if (from < to)
            out.push_back({from - position, to - from, r.fileFrom + (from - r.from)});
    }
    return out;
}

bool PageOrigin::restore(qsizetype position, QStringView added, const std::vector<Run>& restored)
{
    if (!file || restored.empty())
        return false;
    const QString& read = file->text();
    for (const Run& r : restored) {
        if (r.from + r.size > added.size() || r.fileFrom + r.size > read.size()
            || QStringView(read).mid(r.fileFrom, r.size) != added.mid(r.from, r.size))
            return false;
    }
    // The characters were just typed: no run lies among them, the new ones go in between.
    auto at = std::lower_bound(runs.begin(), runs.end(), position, [](const Run& r, qsizetype p) { return r.from < p; });
    std::vector<Run> placed;
    placed.reserve(restored.size());
    for (const Run& r : restored)
        placed.push_back({position + r.from, r.size, r.fileFrom});
    runs.insert(at, placed.begin(), placed.end());
    return true;
}

PageOrigin PageOrigin::ofWriting(const MarkupWriter::CopyLog& copies, const QString& written) const
{
    PageOrigin result;
    PageOrigin* origin = &result;
    origin->file = file;
    origin->text = written;
    QHash<const QChar*, const std::vector<Run>*> sources;
    sources.insert(text.constData(), &runs);
    for (const auto& piece : pieces)
        sources.insert(piece->text.constData(), &piece->runs);
    for (const MarkupWriter::CopiedSpan& c : copies) {
        const std::vector<Run>* read = sources.value(c.source);
        if (!read)
            continue;
        const qsizetype end = c.from + c.size;
        auto run = std::upper_bound(read->begin(), read->end(), c.from,
                                    [](qsizetype at, const Run& r) { return at < r.from; });
        if (run != read->begin())
            --run;
        for (; run != read->end() && run->from < end; ++run) {
            const qsizetype from = qMax(c.from, run->from);
            const qsizetype to = qMin(end, run->from + run->size);
            if (from >= to)
                continue;
            const Run r{c.at + (from - c.from), to - from, run->fileFrom + (from - run->from)};
            Run* last = origin->runs.empty() ? nullptr : &origin->runs.back();
            if (last && last->from + last->size == r.from && last->fileFrom + last->size == r.fileFrom)
                last->size += r.size;
            else
                origin->runs.push_back(r);
        }
    }
    return result;
}

std::shared_ptr<const PageOrigin::Piece> PageOrigin::pieceOf(qsizetype from, const QString& piece, qsizetype size) const
{
    auto made = std::make_shared<Piece>();
    made->text = piece;
    const qsizetype end = from + (size < 0 ? piece.size() : size);
    auto run = std::upper_bound(runs.begin(), runs.end(), from, [](qsizetype at, const Run& r) { return at < r.from; });
    if (run != runs.begin())
        --run;
    for (; run != runs.end() && run->from < end; ++run) {
        const qsizetype a = qMax(from, run->from);
        const qsizetype b = qMin(end, run->from + run->size);
        if (a < b)
            made->runs.push_back({a - from, b - a, run->fileFrom + (a - run->from)});
    }
    return made;
}

QByteArray PageOrigin::bytesOf(const QString& written, const QByteArray& encoding) const
{
    const PageBytes& read = *file;
    const bool sameEncoding = orUtf8(encoding) == read.encoding();
    if (sameEncoding && written == read.text())
        return read.bytes();
    QByteArray out;
    out.reserve(read.bytes().size() + 64);
    qsizetype done = 0; // characters of written
    for (const Run& r : runs) {
        if (!sameEncoding)
            break;
        const qsizetype before = out.size();
        out += PageBytes::encode(QStringView(written).mid(done, r.from - done), encoding);
        if (!read.appendSlice(r.fileFrom, r.fileFrom + r.size, out)) {
            out.truncate(before); // cannot be cut out of the file's bytes: encoded with what follows
            continue;
        }
        done = r.from + r.size;
    }
    out += PageBytes::encode(QStringView(written).mid(done), encoding);
    return out;
}

void PageOrigin::replace(qsizetype position, qsizetype removed, const PageOrigin& piece)
{
    edit(position, removed, piece.text.size());
    auto at = std::lower_bound(runs.begin(), runs.end(), position,
                               [](const Run& r, qsizetype p) { return r.from < p; });
    std::vector<Run> moved;
    moved.reserve(piece.runs.size());
    for (const Run& r : piece.runs)
        moved.push_back({position + r.from, r.size, r.fileFrom});
    runs.insert(at, moved.begin(), moved.end());
}

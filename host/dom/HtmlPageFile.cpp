#include "HtmlPageFile.h"

#include "Document.h"
#include "DomParsers.h"
#include "MarkupWriter.h"
#include "PageBytes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTemporaryFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <iconv.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray orUtf8(const QByteArray& encoding)
{
    return encoding.isEmpty() ? QByteArray("UTF-8") : encoding;
}

bool iconvKnows(const char* name)
{
    const iconv_t cd = iconv_open("UTF-8", name);
    if (cd == iconv_t(-1))
        return false;
    iconv_close(cd);
    return true;
}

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
    return iconvKnows(name.constData()) ? name : QByteArray();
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
    const PageBytes read(bytes, encoding);
    if (undecodable)
        *undecodable = read.undecodable();
    return read.text();
}

QByteArray HtmlPageFile::encode(const QString& text, const QByteArray& encoding)
{
    return PageBytes::encode(text, encoding);
}

namespace {

using Result = HtmlPageFile::Result;

QString reason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// What a path that is no regular file is, as the message names it; empty for a file.
QString otherKind(mode_t mode)
{
    if (S_ISREG(mode))
        return {};
    if (S_ISDIR(mode))
        return QStringLiteral("フォルダー");
    if (S_ISFIFO(mode))
        return QStringLiteral("名前付きパイプ");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("デバイス");
    if (S_ISSOCK(mode))
        return QStringLiteral("ソケット");
    return QStringLiteral("特殊ファイル");
}

bool diskFull(int error)
{
    return error == ENOSPC || error == EDQUOT || error == EFBIG;
}

Result writeFailure(int error, const QByteArray& encoding)
{
    return {diskFull(error) ? HtmlPageFile::DiskFull : HtmlPageFile::Unwritable, reason(error), encoding, 0, {}};
}

class Fd {
public:
    explicit Fd(int fd = -1) : m_fd(fd) {}
    ~Fd() { close(); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return m_fd; }
    // Closing can report a write that failed late (a full disk over the network).
    int close()
    {
        const int r = m_fd >= 0 ? ::close(m_fd) : 0;
        m_fd = -1;
        return r;
    }

private:
    int m_fd;
};

// Writes all of bytes at offset; 0 or the error.
int writeAll(int fd, const QByteArray& bytes, off_t offset)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::pwrite(fd, bytes.constData() + done, size_t(bytes.size() - done), offset + done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n < 0 ? errno : EIO;
        done += n;
    }
    return 0;
}

bool readAll(int fd, QByteArray& bytes, qsizetype expected)
{
    bytes.resize(qMax<qsizetype>(expected, 0) + 1);
    qsizetype used = 0;
    for (;;) {
        if (used == bytes.size())
            bytes.resize(bytes.size() * 2);
        const ssize_t n = ::read(fd, bytes.data() + used, size_t(bytes.size() - used));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            break;
        used += n;
    }
    bytes.resize(used);
    return true;
}

// Writes the page over the file it replaces, which keeps the file's inode and with it
// mode, owner and group. The old content is first copied aside (in the folder of
// temporary files) and put back if the write fails; the copy goes once the write has
// succeeded, and stays, named in the result, when even putting it back failed.
Result writeInPlace(const QString& path, const QByteArray& bytes, const QByteArray& encoding)
{
    const QByteArray native = QFile::encodeName(path);
    Fd fd(::open(native.constData(), O_RDWR | O_CLOEXEC));
    if (fd.get() < 0)
        return {errno == EACCES || errno == EPERM || errno == EROFS ? HtmlPageFile::ReadOnly : HtmlPageFile::Unwritable,
                reason(errno), encoding, 0, {}};
    struct stat st {};
    QByteArray old;
    if (::fstat(fd.get(), &st) != 0 || !readAll(fd.get(), old, qsizetype(st.st_size)))
        return {HtmlPageFile::Unwritable, reason(errno), encoding, 0, {}};

    QTemporaryFile copy(QDir::tempPath() + QStringLiteral("/tovhost-copy-XXXXXX-") + QFileInfo(path).fileName());
    copy.setAutoRemove(false);
    if (!copy.open() || copy.write(old) != old.size() || !copy.flush()) {
        const QString why = copy.errorString();
        copy.remove();
        return {HtmlPageFile::Unwritable,
                QStringLiteral("元の内容の控えを作れませんでした (%1)").arg(why), encoding, 0, {}};
    }
    copy.close();

    int error = writeAll(fd.get(), bytes, 0);
    if (error == 0 && ::ftruncate(fd.get(), off_t(bytes.size())) != 0)
        error = errno;
    if (error == 0 && ::fsync(fd.get()) != 0)
        error = errno;
    if (error == 0 && fd.close() != 0)
        error = errno;
    if (error == 0) {
        copy.remove();
        return {HtmlPageFile::Ok, {}, encoding, 0, {}};
    }
    Result failed = writeFailure(error, encoding);
    const bool restored = fd.get() >= 0 && writeAll(fd.get(), old, 0) == 0
        && ::ftruncate(fd.get(), off_t(old.size())) == 0 && ::fsync(fd.get()) == 0;
    if (restored)
        copy.remove();
    else
        failed.backup = copy.fileName();
    return failed;
}

} // namespace

HtmlPageFile::Result HtmlPageFile::load(Document* page, const QString& path)
{
    Result result;
    const QByteArray native = QFile::encodeName(path);
    struct stat st {};
    if (::stat(native.constData(), &st) != 0)
        return {errno == ENOENT || errno == ENOTDIR ? NotFound : Unreadable,
                errno == ENOENT ? QFile::tr("No such file") : reason(errno), {}, 0, {}};
    // Opening a pipe would wait for a writer, and a device may never end.
    if (const QString kind = otherKind(st.st_mode); !kind.isEmpty())
        return {NotAFile, kind, {}, 0, {}};
    Fd fd(::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() < 0)
        return {Unreadable, reason(errno), {}, 0, {}};
    // It may have been swapped for something else since.
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode))
        return {NotAFile, otherKind(st.st_mode), {}, 0, {}};
    QByteArray bytes;
    if (!readAll(fd.get(), bytes, qsizetype(st.st_size)))
        return {Unreadable, reason(errno), {}, 0, {}};
    result.encoding = detectEncoding(bytes);
    if (!result.encoding.startsWith("UTF-16") && bytes.left(8192).contains('\0'))
        return {NotText, QFile::tr("The file holds binary data"), result.encoding, 0, {}};
    auto file = std::make_shared<const PageBytes>(std::move(bytes), result.encoding);
    result.undecodable = file->undecodable();
    // An empty file is an empty page; words without a single tag are not a page.
    if (!file->text().trimmed().isEmpty() && !hasMarkup(file->text()))
        return {NotText, QFile::tr("The file holds no markup"), result.encoding, 0, {}};
    auto origin = PageOrigin::ofFile(std::move(file));
    page->createNodes(origin->text, int(origin->text.size()), nullptr, false);
    page->setEncoding(result.encoding);
    page->setOrigin(std::move(origin));
    return result;
}

QByteArray HtmlPageFile::bytesOf(const Document* page)
{
    const QByteArray encoding = orUtf8(page->encoding());
    const PageOrigin* origin = page->origin().get();
    if (!origin)
        return PageBytes::encode(page->getChildSource(), encoding);
    MarkupWriter::CopyLog copies;
    const QString text = MarkupWriter::write(page, false, &copies);
    return origin->ofWriting(copies, text).bytesOf(text, encoding);
}

HtmlPageFile::Result HtmlPageFile::save(const Document* page, const QString& path)
{
    return saveBytes([page] { return bytesOf(page); }, orUtf8(page->encoding()), path);
}

HtmlPageFile::Result HtmlPageFile::saveBytes(const std::function<QByteArray()>& pageBytes, const QByteArray& encoding,
                                             const QString& path)
{
    // A link is saved through: the file it names is the page.
    QString target = QFileInfo(path).absoluteFilePath();
    if (QFileInfo(target).isSymLink()) {
        const QString resolved = QFileInfo(target).canonicalFilePath();
        if (!resolved.isEmpty())
            target = resolved;
    }
    const QByteArray native = QFile::encodeName(target);
    struct stat st {};
    const bool exists = ::stat(native.constData(), &st) == 0;
    if (exists) {
        if (const QString kind = otherKind(st.st_mode); !kind.isEmpty())
            return {NotAFile, kind, encoding, 0, {}};
        // No write bit for anyone: a page marked read-only stays so for root too.
        if ((st.st_mode & 0222) == 0 || ::access(native.constData(), W_OK) != 0)
            return {ReadOnly, QFile::tr("The file is read-only"), encoding, 0, {}};
    }
    const QByteArray bytes = pageBytes();

    const QString folder = QFileInfo(target).absolutePath();
    QByteArray pattern = QFile::encodeName(folder + QStringLiteral("/.") + QFileInfo(target).fileName() + QStringLiteral(".XXXXXX"));
    Fd fd(::mkstemp(pattern.data()));
    if (fd.get() < 0) {
        const int error = errno;
        if (exists && !diskFull(error))
            return writeInPlace(target, bytes, encoding);
        if (diskFull(error))
            return writeFailure(error, encoding);
        if (error == ENOENT || error == ENOTDIR)
            return {Unwritable, reason(error), encoding, 0, {}};
        return {FolderUnwritable, reason(error), encoding, 0, {}};
    }
    const QByteArray temporary = pattern;
    auto fail = [&](int error) {
        fd.close();
        ::unlink(temporary.constData());
        return writeFailure(error, encoding);
    };
    if (const int error = writeAll(fd.get(), bytes, 0))
        return fail(error);
    if (exists) {
        // The new file takes the old one's owner, group and mode, or does not replace it.
        if (::fchown(fd.get(), st.st_uid, st.st_gid) != 0 || ::fchmod(fd.get(), st.st_mode & 07777) != 0) {
            fd.close();
            ::unlink(temporary.constData());
            return writeInPlace(target, bytes, encoding);
        }
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        if (::fchmod(fd.get(), 0666 & ~mask) != 0)
            return fail(errno);
    }
    if (::fsync(fd.get()) != 0)
        return fail(errno);
    if (fd.close() != 0) {
        const int error = errno;
        ::unlink(temporary.constData());
        return writeFailure(error, encoding);
    }
    if (::rename(temporary.constData(), native.constData()) != 0) {
        const int error = errno;
        ::unlink(temporary.constData());
        return writeFailure(error, encoding);
    }
    return {Ok, {}, encoding, 0, {}};
}

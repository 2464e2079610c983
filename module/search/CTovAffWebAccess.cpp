#include "CTovAffWebAccess.h"

#include "AffiliateServer.h"

#include "CFileEngineer.h"
#include "CTovXMLParser.h"
#include "DecimalText.h"
#include "CTqmCommon.h"

#include <QFile>
#include <QSaveFile>
#include <curl/curl.h>
#include <cstring>
#include <optional>

namespace {

// The body is taken in chunks of this size, the cancel flag read before each; libcurl
// itself reads from the connection in larger blocks, each a few chunks, so that a large
// answer costs few system calls.
constexpr size_t kChunk = 1024;
constexpr long kReadBlock = 64 * 1024;
// Windows paths of this length and more cannot be opened; the cache keeps to that rule
// so that one cache folder serves every platform alike.
constexpr int kMaxPath = 260;

// libcurl is set up once per process, before the first handle exists.
void initCurl()
{
    static const bool done = [] { return curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; }();
    (void)done;
}

// Redirects are followed, so a 3xx that is left is one that led nowhere.
bool isSuccess(long status)
{
    return status >= 200 && status < 300;
}

bool readWhole(const QString& nativePath, QByteArray& into, bool& opened)
{
    QFile file(nativePath);
    opened = file.open(QIODevice::ReadOnly);
    if (!opened)
        return false;
    const qint64 length = file.size();
    into = file.read(length);
    return into.size() == length;
}

} // namespace

struct CTovAffWebAccess::Transfer {
    CURL* curl = nullptr;
    const std::atomic<int>* cancel = nullptr;
    QSaveFile* file = nullptr;
    QByteArray* memory = nullptr;
    quint32* received = nullptr;
    qint64 limit = 0;
    bool cancelled = false;
    bool refused = false; // the status said no, or the body is too large
    bool writeFailed = false;

    bool cancelRequested() const { return cancel && cancel->load(std::memory_order_relaxed) != 0; }
};

CTovAffWebAccess::CTovAffWebAccess()
{
    initCurl();
    m_session = curl_easy_init();
}

CTovAffWebAccess::~CTovAffWebAccess()
{
    if (m_session)
        curl_easy_cleanup(static_cast<CURL*>(m_session));
}

size_t CTovAffWebAccess::onBody(char* data, size_t size, size_t count, void* userdata)
{
    auto* t = static_cast<Transfer*>(userdata);
    const size_t n = size * count;
    if (*t->received == 0) {
        long status = 0;
        curl_easy_getinfo(t->curl, CURLINFO_RESPONSE_CODE, &status);
        if (!isSuccess(status)) {
            t->refused = true;
            return 0;
        }
        // Room for the whole body at once when its length is told and allowed.
        curl_off_t length = -1;
        curl_easy_getinfo(t->curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
        if (t->memory && length > 0 && length <= t->limit)
            t->memory->reserve(qsizetype(length));
    }
    if (qint64(*t->received) + qint64(n) > t->limit) {
        t->refused = true;
        return 0;
    }
    for (size_t done = 0; done < n;) {
        const size_t chunk = qMin(kChunk, n - done);
        *t->received += quint32(chunk);
        if (t->cancelRequested()) {
            t->cancelled = true;
            return 0; // stops the transfer
        }
        if (t->file) {
            if (t->file->write(data + done, qint64(chunk)) != qint64(chunk)) {
                t->writeFailed = true;
                return 0;
            }
        } else {
            t->memory->append(data + done, qsizetype(chunk));
        }
        done += chunk;
    }
    return n;
}

int CTovAffWebAccess::onProgress(void* userdata, long long, long long, long long, long long)
{
    // Called at least once a second even while no byte arrives, so a cancel ends a
    // stalled transfer too.
    auto* t = static_cast<Transfer*>(userdata);
    if (t->cancelRequested()) {
        t->cancelled = true;
        return 1;
    }
    return 0;
}

int CTovAffWebAccess::request(const QString& server, int port, const QString& object, int toFile,
                              const QString& filePath, const std::atomic<int>* cancel)
{
    return perform(server, port, object, toFile, filePath, cancel, toFile ? kFileLimit : kAnswerLimit);
}

QByteArray CTovAffWebAccess::encodeTarget(const QString& object)
{
    static const char hex[] = "0123456789ABCDEF";
    const QByteArray utf8 = object.toUtf8();
    QByteArray out;
    out.reserve(utf8.size());
    for (const char ch : utf8) {
        const auto c = static_cast<unsigned char>(ch);
        const bool keep = c > 0x20 && c < 0x7F && !std::strchr("\"#<>[\\]^`{|}", c);
        if (keep) {
            out += ch;
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 0xF];
        }
    }
    return out;
}

int CTovAffWebAccess::perform(const QString& server, int port, const QString& object, int toFile,
                              const QString& filePath, const std::atomic<int>* cancel, qint64 limit)
{
    m_server = server;
    m_object = object;
    m_status = 0;
    auto* curl = static_cast<CURL*>(m_session);
    if (!curl || server.isEmpty() || port < 0 || port > 65535)
        return 0;
    m_port = quint16(port);

    std::optional<QSaveFile> file;
    if (toFile) {
        if (filePath.isEmpty())
            return 0;
        file.emplace(CTqmCommon::getNativePath(filePath));
        if (!file->open(QIODevice::WriteOnly))
            return 0;
    }
    m_response.clear();
    m_received = 0;

    const QByteArray url = "http://" + server.toUtf8() + ':' + QByteArray::number(port) + encodeTarget(object);
    CURLU* parsed = curl_url();
    // The object goes out as the caller built it (no path normalisation); what cannot
    // stand in a request target, such as a space or "#" typed into an identifier, is
    // encoded rather than cutting the request short.
    const bool urlOk = parsed && curl_url_set(parsed, CURLUPART_URL, url.constData(), CURLU_PATH_AS_IS) == CURLUE_OK;
    if (!urlOk) {
        if (parsed)
            curl_url_cleanup(parsed);
        if (file)
            file->cancelWriting();
        return 0;
    }

    Transfer t;
    t.curl = curl;
    t.cancel = cancel;
    t.file = file ? &*file : nullptr;
    t.memory = &m_response;
    t.received = &m_received;
    t.limit = limit;

    curl_slist* headers = curl_slist_append(nullptr, "Cache-Control: no-cache");
    headers = curl_slist_append(headers, "Pragma: no-cache");
    curl_easy_reset(curl); // the connection cache survives a reset
    curl_easy_setopt(curl, CURLOPT_CURLU, parsed);
    curl_easy_setopt(curl, CURLOPT_PATH_AS_IS, 1L);
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_BUFFERSIZE, kReadBlock);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &CTovAffWebAccess::onBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &CTovAffWebAccess::onProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &t);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(limit));
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, long(kMaxRedirects));
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    if (!cancel || m_stallWithCancel) {
        // Nobody can press Cancel on this one: a server that stops sending ends it.
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, long(m_stallSeconds));
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, long(m_stallSeconds));
    }
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "tovaffiliate/1.0");

    const CURLcode code = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &m_status);
    curl_slist_free_all(headers);
    curl_easy_setopt(curl, CURLOPT_CURLU, nullptr);
    curl_url_cleanup(parsed);

    const bool ok = code == CURLE_OK && !t.cancelled && !t.refused && !t.writeFailed && isSuccess(m_status)
        && m_received > 0;
    if (file && (!ok || !file->commit())) {
        file->cancelWriting();
        return 0;
    }
    if (!ok) {
        m_response.clear();
        return 0;
    }
    return 1;
}

int CTovAffWebAccess::requestUrl(const QString& url, int toFile, const QString& filePath,
                                 const std::atomic<int>* cancel)
{
    QString host, object;
    quint16 port = 80;
    if (!splitUrl(url, host, port, object))
        return 0;
    return request(host, port, object, toFile, filePath, cancel);
}

QString CTovAffWebAccess::cachePathFor(const QString& object)
{
    QString relative = QStringLiteral("AFF") + object + QStringLiteral(".xml");
    relative.replace(QLatin1Char('/'), QLatin1Char('\\'));
    relative.replace(QLatin1Char('?'), QLatin1Char('_'));
    // The object carries text the user typed: no component may lead out of the folder.
    QStringList parts = relative.split(QLatin1Char('\\'));
    for (QString& part : parts) {
        if (part == QLatin1String("..") || part == QLatin1String("."))
            part.replace(QLatin1Char('.'), QStringLiteral("%2E"));
    }
    return CTqmCommon::getProductFolder(CTqmCommon::DownloadCache, 0) + parts.join(QLatin1Char('\\'));
}

int CTovAffWebAccess::requestCached(const QString& server, const QString& object, int port, int useCache,
                                    const std::atomic<int>* cancel)
{
    if (!useCache)
        return request(server, port, object, 0, QString(), cancel);

    m_cachePath = cachePathFor(object);
    if (m_cachePath.size() >= kMaxPath) {
        // Too long a name to keep: fetch into memory only.
        m_cachePath.clear();
        return request(server, port, object, 0, QString(), cancel);
    }
    CTovXMLParser::ensureFolder(CTovXMLParser::parentFolder(m_cachePath));
    const QString native = CTqmCommon::getNativePath(m_cachePath);
    if (QFile::exists(native)) {
        bool opened = false;
        if (readWhole(native, m_response, opened)) {
            m_received = quint32(m_response.size());
            return 1;
        }
        if (opened)
            QFile::remove(native); // a short read: the file is damaged
    }
    if (!perform(server, port, object, 1, m_cachePath, cancel, kAnswerLimit)) {
        m_cachePath.clear();
        return 0;
    }
    bool opened = false;
    if (readWhole(CTqmCommon::getNativePath(m_cachePath), m_response, opened))
        return 1;
    if (opened)
        QFile::remove(CTqmCommon::getNativePath(m_cachePath));
    m_response.clear();
    return 0;
}

QString CTovAffWebAccess::getResponseText() const
{
    return CFileEngineer::UTF8ToUnicode(m_response);
}

int CTovAffWebAccess::splitUrl(const QString& url, QString& host, quint16& port, QString& object)
{
    const qsizetype slashes = url.indexOf(QStringLiteral("//"));
    if (slashes < 0)
        return 0;
    const qsizetype hostStart = slashes + 2;
    const qsizetype pathStart = url.indexOf(QLatin1Char('/'), hostStart + 1);
    if (pathStart < 0)
        return 0;
    host = url.mid(hostStart, pathStart - hostStart);
    port = 80;
    const qsizetype colon = host.indexOf(QLatin1Char(':'));
    if (colon >= 0) {
        const int number = decimalPrefix(host.mid(colon + 1));
        if (number < 0 || number > 65535)
            return 0;
        port = quint16(number);
        host.truncate(colon);
    }
    object = url.mid(pathStart);
    return 1;
}

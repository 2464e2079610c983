#pragma once
// The module's one HTTP GET: the service's answers into memory, the genre list through
// the download cache, product images into files. One object serves one caller on one
// thread; the body is read in 1024-byte chunks, and a caller's cancel flag (its
// worker's, which the progress dialog's Cancel raises) is checked with each chunk and
// while a transfer waits for data. A request without a cancel flag fails instead when
// no byte arrives for the stall limit.
//
// Redirects are followed (at most kMaxRedirects, to http or https only); the final
// answer must have a 2xx status. Bodies over kAnswerLimit (answers, read into memory or
// the download cache) or kFileLimit (other files: pictures) are refused.
#include <QByteArray>
#include <QString>
#include <atomic>

class CTovAffWebAccess {
public:
    static constexpr int kMaxRedirects = 5;
    static constexpr qint64 kAnswerLimit = 4ll << 20;
    static constexpr qint64 kFileLimit = 16ll << 20;
    static constexpr int kDefaultStallSeconds = 30;

    CTovAffWebAccess();
    ~CTovAffWebAccess();
    CTovAffWebAccess(const CTovAffWebAccess&) = delete;
    CTovAffWebAccess& operator=(const CTovAffWebAccess&) = delete;

    // GET object (path and query, beginning with "/") from server:port. Characters that
    // cannot stand in a request target (space, "#", controls, non-ASCII, ...) are sent
    // percent-encoded, the rest as given. With toFile the body goes to filePath (replaced
    // only when the whole body arrived), otherwise into the response bytes. Non-zero on
    // success: a 2xx answer with a non-empty body within its limit. A port outside 0 to
    // 65535 fails.
    int request(const QString& server, int port, const QString& object, int toFile, const QString& filePath,
                const std::atomic<int>* cancel = nullptr);
    // request() for an absolute http URL.
    int requestUrl(const QString& url, int toFile, const QString& filePath, const std::atomic<int>* cancel = nullptr);
    // request() into memory; with useCache the body is served from, or kept in, the
    // download cache (which never expires).
    int requestCached(const QString& server, const QString& object, int port, int useCache,
                      const std::atomic<int>* cancel = nullptr);
    // How long a request without a cancel flag waits for a byte (or a connection)
    // before it fails; kDefaultStallSeconds unless set. Tests shorten it.
    // With alsoWithCancel the limit holds for requests with a cancel flag too (a worker
    // that nobody watches, such as the thumbnail loader, gives a dead server up).
    void setStallLimit(int seconds, bool alsoWithCancel = false)
    {
        m_stallSeconds = seconds;
        m_stallWithCancel = alsoWithCancel;
    }

    // The body decoded from UTF-8.
    QString getResponseText() const;
    const QByteArray& getResponse() const { return m_response; }
    quint32 getReceived() const { return m_received; }
    // The cache file of the last cached request; empty after a failed one.
    const QString& getCachePath() const { return m_cachePath; }
    // The status code of the last request that got an answer; 0 when none did.
    long getStatusCode() const { return m_status; }

    // Splits "http://host[:port]/object"; 0 when there is no "//" or no "/" after the
    // host, or the port is not one (over 65535).
    static int splitUrl(const QString& url, QString& host, quint16& port, QString& object);
    // object with every character that cannot stand in a request target
    // percent-encoded (upper-case hex, UTF-8); "%" and everything else as given.
    static QByteArray encodeTarget(const QString& object);
    // The cache file for an object, below the download cache folder. Path components
    // that would climb out of the cache folder ("..") are escaped.
    static QString cachePathFor(const QString& object);

private:
    struct Transfer;
    int perform(const QString& server, int port, const QString& object, int toFile, const QString& filePath,
                const std::atomic<int>* cancel, qint64 limit);
    static size_t onBody(char* data, size_t size, size_t count, void* transfer);
    static int onProgress(void* transfer, long long, long long, long long, long long);

    void* m_session = nullptr; // the libcurl handle, kept for connection reuse
    QString m_server;
    quint16 m_port = 80;
    QString m_object;
    QString m_cachePath;
    QByteArray m_response;
    quint32 m_received = 0;
    long m_status = 0;
    int m_stallSeconds = kDefaultStallSeconds;
    bool m_stallWithCancel = false;
};

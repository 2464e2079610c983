#pragma once
// The module's one HTTP GET: the service's answers into memory, the genre list through
// the download cache, product images into files. One object serves one caller on one
// thread; the body is read in 1024-byte chunks, and a caller's cancel flag (its
// worker's, which the progress dialog's Cancel raises) is checked with each chunk and
// while a transfer waits for data.
#include <QByteArray>
#include <QString>
#include <atomic>

class CTovAffWebAccess {
public:
    CTovAffWebAccess();
    ~CTovAffWebAccess();
    CTovAffWebAccess(const CTovAffWebAccess&) = delete;
    CTovAffWebAccess& operator=(const CTovAffWebAccess&) = delete;

    // GET object (path and query, beginning with "/") from server:port. With toFile the
    // body goes to filePath (replaced only when the whole body arrived), otherwise into
    // the response bytes. Non-zero on success: a status below 400 and a non-empty body.
    int request(const QString& server, quint16 port, const QString& object, int toFile, const QString& filePath,
                const std::atomic<int>* cancel = nullptr);
    // request() for an absolute http URL.
    int requestUrl(const QString& url, int toFile, const QString& filePath);
    // request() into memory; with useCache the body is served from, or kept in, the
    // download cache (which never expires).
    int requestCached(const QString& server, const QString& object, quint16 port, int useCache,
                      const std::atomic<int>* cancel = nullptr);

    // The body decoded from UTF-8.
    QString getResponseText() const;
    const QByteArray& getResponse() const { return m_response; }
    quint32 getReceived() const { return m_received; }
    // The cache file of the last cached request; empty after a failed one.
    const QString& getCachePath() const { return m_cachePath; }
    // The status code of the last request that got an answer; 0 when none did.
    long getStatusCode() const { return m_status; }

    // Splits "http://host[:port]/object"; 0 when there is no "//" or no "/" after the host.
    static int splitUrl(const QString& url, QString& host, quint16& port, QString& object);
    // The cache file for an object, below the download cache folder. Path components
    // that would climb out of the cache folder ("..") are escaped.
    static QString cachePathFor(const QString& object);

private:
    struct Transfer;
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
};

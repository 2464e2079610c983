/*
 * Maps web URLs to cache file names below the download cache, splits a file name from a path or
 * URL, and tests a URL's protocol prefix. getCachePath builds a relative name from host, port,
 * path and query, then lets CTqmCommon resolve it under the cache folder, refusing names that
 * would leave it.
 */
#include "CTovHttp.h"

#include "CTqmCommon.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

QString CTovHttp::getCachePath(const QString& url, bool create)
{
    const QUrl u = QUrl(url, QUrl::StrictMode).adjusted(QUrl::NormalizePathSegments);
    const QString scheme = u.scheme().toLower();
    if (!u.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) || u.host().isEmpty())
        return {};

    QString name = QStringLiteral("web/") + u.host(QUrl::FullyEncoded).toLower();
    const int defaultPort = scheme == QLatin1String("https") ? 443 : 80;
    if (u.port(defaultPort) != defaultPort)
        name += QStringLiteral("_%1").arg(u.port());
    // Encoded, so that every name is one a file system takes and "\" cannot appear.
    QString path = u.path(QUrl::FullyEncoded);
    if (path.isEmpty() || path.endsWith(QLatin1Char('/')))
        path += QStringLiteral("index.html");
    name += path;
    if (u.hasQuery())
        name += QLatin1Char('_') + u.query(QUrl::FullyEncoded).replace(QLatin1Char('/'), QLatin1Char('_'));

    const QString cache = CTqmCommon::getProductFolder(CTqmCommon::DownloadCache, 0);
    const QString native = CTqmCommon::getNativePathUnder(cache, name);
    if (native.isEmpty())
        return {};
    if (create)
        QDir().mkpath(QFileInfo(native).absolutePath());
    return CTqmCommon::toModulePath(native);
}

CTovHttp::BaseExt CTovHttp::getBaseExt(const QString& path)
{
    QString name = path;
    const int end = name.indexOf(QRegularExpression(QStringLiteral("[?#]")));
    if (end >= 0)
        name.truncate(end);
    // The name starts after the last "/" or "\"; with neither, lastIndexOf gives -1 and the whole
    // string is kept.
    name = name.mid(qMax(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\'))) + 1);
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return {name, QString()};
    return {name.left(dot), name.mid(dot + 1)};
}

int CTovHttp::is_protocol(const QString& url, const QString& protocol)
{
    return !protocol.isEmpty() && url.startsWith(protocol, Qt::CaseInsensitive) ? 1 : 0;
}

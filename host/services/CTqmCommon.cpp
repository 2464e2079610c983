/*
 * Works out the host's folders and converts between the module's backslash path form and native
 * paths. getProductFolder picks a folder by kind, under TOV_PRODUCT_ROOT when set and otherwise
 * under the platform's standard user locations, and returns it in module form with one trailing
 * backslash. getNativePath and getNativePathUnder split a path into components for matchExisting,
 * which replaces each by an existing entry of that name in any case; getNativePathUnder resolves
 * "." and ".." itself first so that the result stays below its folder.
 */
#include "CTqmCommon.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

#ifndef TOV_SOURCE_DATA_DIR
// Empty unless the build defines it, which turns off the source-tree data in shippedDataFolderFor.
#define TOV_SOURCE_DATA_DIR ""
#endif
#ifndef TOV_BUILD_ROOT
#define TOV_BUILD_ROOT ""
#endif
#ifndef TOV_DATA_FROM_PROGRAM
// Taken relative to the program's folder, so a program in PREFIX/bin reads
// PREFIX/share/tovaffiliate.
#define TOV_DATA_FROM_PROGRAM "../share/tovaffiliate"
#endif

namespace {

QString withTrailingSeparator(const QString& nativeFolder)
{
    // cleanPath drops a trailing "/" first, so exactly one backslash ends the result: /r/cache/
    // gives \r\cache\.
    QString p = CTqmCommon::toModulePath(QDir::cleanPath(nativeFolder));
    if (!p.endsWith(QLatin1Char('\\')))
        p += QLatin1Char('\\');
    return p;
}

QString installedDataFolder()
{
    const QString root = CTqmCommon::overrideRoot();
    // ROOT/data is used only when it exists as a folder; otherwise the shipped data stays in
    // effect even under an override.
    if (!root.isEmpty() && QFileInfo(root + QStringLiteral("/data")).isDir())
        return root + QStringLiteral("/data");
    return CTqmCommon::getShippedDataFolder();
}

QString userFolder(QStandardPaths::StandardLocation location)
{
    QString base = QStandardPaths::writableLocation(location);
    // An empty standard location falls back to ~/.tovpage, so UserData then becomes
    // ~/.tovpage/tovpage.
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.tovpage");
    return base;
}

} // namespace

QString CTqmCommon::getShippedDataFolder()
{
    return shippedDataFolderFor(QCoreApplication::applicationDirPath());
}

QString CTqmCommon::shippedDataFolderFor(const QString& programFolder)
{
    // A program of this build folder reads the source tree's data; any other (installed,
    // or a copy) only what is installed beside it, even when that is missing, so that an
    // installed program never depends on a source tree that happens to be there.
    const QString buildRoot = QString::fromUtf8(TOV_BUILD_ROOT);
    // canonicalFilePath resolves links and is empty for a folder that does not exist, which then
    // never matches the build root.
    const QString program = QFileInfo(programFolder).canonicalFilePath();
    const QString source = QString::fromUtf8(TOV_SOURCE_DATA_DIR);
    // Both compile-time paths must be set; testing the prefix with "/" keeps a sibling such as
    // /b/build2 from matching the build root /b/build.
    if (!buildRoot.isEmpty() && !source.isEmpty()
        && (program == buildRoot || program.startsWith(buildRoot + QLatin1Char('/'))))
        return source;
    return QDir::cleanPath(QDir(programFolder).filePath(QString::fromUtf8(TOV_DATA_FROM_PROGRAM)));
}

QString CTqmCommon::overrideRoot()
{
    return qEnvironmentVariable("TOV_PRODUCT_ROOT");
}

QString CTqmCommon::getProductFolder(int folderType, int /*findPriority*/)
{
    const QString root = overrideRoot();
    QString folder;
    switch (folderType) {
    case UserData:
        folder = root.isEmpty() ? userFolder(QStandardPaths::GenericDataLocation) + QStringLiteral("/tovpage")
                                : root + QStringLiteral("/user");
        break;
    case ProductImages:
        folder = root.isEmpty() ? userFolder(QStandardPaths::GenericDataLocation) + QStringLiteral("/tovpage/images")
                                : root + QStringLiteral("/images");
        break;
    case DownloadCache:
        folder = root.isEmpty() ? userFolder(QStandardPaths::GenericCacheLocation) + QStringLiteral("/tovpage")
                                : root + QStringLiteral("/cache");
        break;
    case InstalledData:
        folder = installedDataFolder();
        break;
    default:
        return {};
    }
    // absolutePath makes a relative root absolute against the current folder before the module
    // form is applied.
    return withTrailingSeparator(QDir(folder).absolutePath());
}

QString CTqmCommon::getHKCUTovpageOptions()
{
    return QStringLiteral("Software\\tovpage\\Options");
}

QString CTqmCommon::toModulePath(const QString& nativePath)
{
    QString p = nativePath;
    p.replace(QLatin1Char('/'), QLatin1Char('\\'));
    return p;
}

namespace {

// Appends parts to base (native, "" for the current folder), each existing component
// matched without regard to case. Once a component is missing, the rest cannot exist
// and are taken as written.
QString matchExisting(QString result, const QStringList& parts)
{
    bool resolving = true;
    for (const QString& part : parts) {
        QString name = part;
        if (resolving && part != QLatin1String(".") && part != QLatin1String("..")) {
            const QString dirPath = result.isEmpty() ? QStringLiteral(".") : result;
            // An exact match is kept without listing the folder; only a miss scans its entries.
            if (!QFileInfo::exists(dirPath + QLatin1Char('/') + part)) {
                // The first match in name order, without sorting every entry: a folder of
                // cached pictures holds thousands, and most names asked for are not there yet.
                name.clear();
                QDirIterator entries(dirPath, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
                while (entries.hasNext()) {
                    entries.next();
                    const QString entry = entries.fileName();
                    // Among entries that differ only in case, the smallest by QString ordering
                    // wins, so repeated calls choose the same one.
                    if (entry.compare(part, Qt::CaseInsensitive) == 0 && (name.isEmpty() || entry < name))
                        name = entry;
                }
                // With no entry in any case, the component is kept as given and lookups stop for
                // the remaining ones.
                if (name.isEmpty()) {
                    name = part;
                    resolving = false;
                }
            }
        }
        // Example: base "" with parts a and B gives a/b when folder a holds b; base "/" gives
        // /a/b, since it already ends in a separator.
        if (!result.isEmpty() && !result.endsWith(QLatin1Char('/')))
            result += QLatin1Char('/');
        result += name;
    }
    return result;
}

bool isDriveLetter(const QString& part)
{
    return part.size() == 2 && part.at(1) == QLatin1Char(':') && part.at(0).isLetter();
}

} // namespace

QString CTqmCommon::getNativePath(const QString& modulePath)
{
    QString p = modulePath;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const bool absolute = p.startsWith(QLatin1Char('/'));
    // Empty components are dropped, so doubled separators collapse, and a leading "/" becomes the
    // base.
    QString result = matchExisting(absolute ? QStringLiteral("/") : QString(),
                                   p.split(QLatin1Char('/'), Qt::SkipEmptyParts));
    if (p.endsWith(QLatin1Char('/')) && !result.endsWith(QLatin1Char('/')))
        result += QLatin1Char('/');
    return result;
}

QString CTqmCommon::getNativePathUnder(const QString& folder, const QString& relativeName)
{
    QString name = relativeName;
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // A leading separator makes the name absolute, which is refused.
    if (name.startsWith(QLatin1Char('/')))
        return {};
    // Resolved here, before any lookup, so that no ".." can climb above folder however
    // the folders on disk are named or linked.
    QStringList parts;
    for (const QString& part : name.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        // A drive letter such as C: as the first kept component is refused as absolute.
        if (isDriveLetter(part) && parts.isEmpty())
            return {};
        if (part == QLatin1String("."))
            continue;
        if (part == QLatin1String("..")) {
            // A ".." with nothing left to remove would leave folder, so the whole name is refused:
            // a/../b becomes b, but a/../../b is empty.
            if (parts.isEmpty())
                return {};
            parts.removeLast();
            continue;
        }
        parts.append(part);
    }
    QString base = getNativePath(folder);
    if (base.isEmpty())
        return {};
    // The trailing "/" is removed so that matchExisting adds exactly one, while the root "/" stays
    // whole.
    if (base.size() > 1 && base.endsWith(QLatin1Char('/')))
        base.chop(1);
    QString result = matchExisting(base, parts);
    // A name that resolves to nothing, such as a/.., gives folder itself without a trailing "/".
    if (name.endsWith(QLatin1Char('/')) && !parts.isEmpty())
        result += QLatin1Char('/');
    return result;
}

QString CTqmCommon::getFileUrlUnder(const QString& folder, const QString& relativeName)
{
    QString native = getNativePathUnder(folder, relativeName);
    if (native.isEmpty())
        return {};
    // A relative folder is made absolute against the current folder, so that the URL carries an
    // absolute path.
    if (!QDir::isAbsolutePath(native))
        native = QDir(native).absolutePath();
    // toEncoded percent-encodes, so the result is plain ASCII and the Latin-1 conversion loses
    // nothing.
    return QString::fromLatin1(QUrl::fromLocalFile(native).toEncoded());
}

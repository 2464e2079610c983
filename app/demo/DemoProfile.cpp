#include "DemoProfile.h"

#include "CTqmCommon.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace tovdemo {

namespace {

// The part script's service address as shipped, and the demo simulator's in its place.
const QByteArray kShippedServiceUrl = "http://api.rakuten.co.jp/rws/2.0/json";

// Copies every file below from into to, replacing @PORT@ in the XML files and pointing
// the part script at the simulator, so that a saved page's parts search the demo.
bool copyTree(const QString& from, const QString& to, const QString& skip, int port, QString* error)
{
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString relative = QDir(from).relativeFilePath(source);
        if (!skip.isEmpty() && (relative == skip || relative.startsWith(skip + QLatin1Char('/'))))
            continue;
        const QString target = QDir(to).filePath(relative);
        QFile in(source);
        if (!in.open(QIODevice::ReadOnly) || !QDir().mkpath(QFileInfo(target).absolutePath())) {
            if (error)
                *error = QStringLiteral("cannot read %1").arg(source);
            return false;
        }
        QByteArray bytes = in.readAll();
        if (source.endsWith(QLatin1String(".xml"), Qt::CaseInsensitive))
            bytes.replace("@PORT@", QByteArray::number(port));
        if (source.endsWith(QLatin1String("/aff/AffiliatePart.js")))
            bytes.replace(kShippedServiceUrl, "http://127.0.0.1:" + QByteArray::number(port) + "/services/json");
        QFile out(target);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(bytes) != bytes.size()) {
            if (error)
                *error = QStringLiteral("cannot write %1").arg(target);
            return false;
        }
    }
    return true;
}

} // namespace

bool installDemoProfile(const QString& root, int port, QString* error)
{
    const QString shipped = CTqmCommon::getShippedDataFolder();
    // A folder that is missing or cannot be listed would leave a demo without its
    // account or catalogue and say nothing.
    const QFileInfo folder(shipped);
    if (!folder.isDir() || !folder.isReadable() || !folder.isExecutable()) {
        if (error)
            *error = QStringLiteral("インストール データのフォルダ %1 を読めません。").arg(QDir::toNativeSeparators(shipped));
        return false;
    }
    const QString demo = QDir(shipped).filePath(QStringLiteral("demo"));
    return copyTree(shipped, QDir(root).filePath(QStringLiteral("data")), QStringLiteral("demo"), port, error)
        && copyTree(QDir(demo).filePath(QStringLiteral("data")), QDir(root).filePath(QStringLiteral("data")),
                    QString(), port, error)
        && copyTree(QDir(demo).filePath(QStringLiteral("user")), QDir(root).filePath(QStringLiteral("user")),
                    QString(), port, error);
}

} // namespace tovdemo

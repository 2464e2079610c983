#include "ProductImageStore.h"

#include "CTovAffWebAccess.h"
#include "CTovHttp.h"
#include "CTqmCommon.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace {

const QString kScheme = QStringLiteral("http://");

bool isPictureExtension(const QString& ext)
{
    static const QStringList known{QStringLiteral("GIF"), QStringLiteral("PNG"), QStringLiteral("JPG"),
                                   QStringLiteral("JPE"), QStringLiteral("JPEG"), QStringLiteral("BMP"),
                                   QStringLiteral("XBM"), QStringLiteral("TIF")};
    return known.contains(ext, Qt::CaseInsensitive);
}

} // namespace

QString productImageRelativeName(const QString& url)
{
    if (!url.startsWith(kScheme, Qt::CaseInsensitive))
        return {};
    QString name = url.mid(kScheme.size());
    if (!isPictureExtension(CTovHttp::getBaseExt(name).ext))
        name += QStringLiteral(".jpg");
    name.replace(QLatin1Char('?'), QLatin1Char('_'));
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Every component must name a file or folder of its own: nothing empty (an absolute
    // path, "http:///etc"), no "." or "..", no control character.
    const QStringList parts = name.split(QLatin1Char('/'));
    if (parts.size() < 2)
        return {};
    for (const QString& part : parts) {
        if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String(".."))
            return {};
        for (const QChar c : part) {
            if (c.unicode() < 0x20 || c.unicode() == 0x7F)
                return {};
        }
    }
    return name;
}

QString localizeProductImage(const QString& url, const std::atomic<int>* cancel)
{
    const QString relative = productImageRelativeName(url);
    if (relative.isEmpty() || (cancel && cancel->load()))
        return {};
    const QString imageFolder = CTqmCommon::getProductFolder(CTqmCommon::ProductImages, 0);
    if (imageFolder.isEmpty())
        return {};
    const QString root = CTqmCommon::getNativePathUnder(imageFolder, QStringLiteral("ProductImages"));
    const QString native = CTqmCommon::getNativePathUnder(root, relative);
    // The name was checked above; this holds it to the folder whatever the disk holds.
    if (root.isEmpty() || native.isEmpty() || !native.startsWith(root + QLatin1Char('/')))
        return {};
    const QString modulePath = CTqmCommon::toModulePath(native);
    if (QFileInfo(native).isFile())
        return modulePath;
    if (!QDir().mkpath(QFileInfo(native).absolutePath()))
        return {};
    CTovAffWebAccess web;
    // Nobody may be there to cancel (an insertion): a server that stops sending ends it.
    web.setStallLimit(CTovAffWebAccess::kDefaultStallSeconds, true);
    if (!web.requestUrl(url, 1, modulePath, cancel))
        return {};
    return modulePath;
}

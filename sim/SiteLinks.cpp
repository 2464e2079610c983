/*
 * Builds the absolute links placed in answers by joining the stored base with fixed path prefixes,
 * shop codes, picture sizes and product numbers. The affiliate link carries a whole item link,
 * percent-encoded, inside its query, and picture links take their extension from the product's
 * image format.
 */
#include "sim/SiteLinks.h"

#include <QUrl>

namespace sim {

namespace {

QString encoded(const QString& text)
{
    // Leaves only unreserved characters bare, so the slashes and colon of a nested link become
    // escapes.
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

} // namespace

QString SiteLinks::itemUrl(const Catalogue& catalogue, const Product& product, bool mobile) const
{
    return m_base + (mobile ? QStringLiteral("/m/item/") : QStringLiteral("/item/"))
           + catalogue.shops()[size_t(product.shop)].code + u'/' + QString::number(product.number) + u'/';
}

QString SiteLinks::affiliateUrl(const Catalogue& catalogue, const Product& product, const QString& affiliateId,
                                bool mobile) const
{
    return m_base + QStringLiteral("/aff/") + encoded(affiliateId) + (mobile ? QStringLiteral("/?m=") : QStringLiteral("/?pc="))
           + encoded(itemUrl(catalogue, product, mobile));
}

QString SiteLinks::shopUrl(const Shop& shop) const
{
    return m_base + QStringLiteral("/shop/") + shop.code + u'/';
}

QString SiteLinks::imageUrl(const Product& product, int size) const
{
    return m_base + QStringLiteral("/img/") + QString::number(size) + u'/' + QString::number(product.number) + u'.'
           + extension(product.imageFormat);
}

QString SiteLinks::extension(ImageFormat format)
{
    switch (format) {
    case ImageFormat::Png:
        return QStringLiteral("png");
    case ImageFormat::Gif:
        return QStringLiteral("gif");
    case ImageFormat::Jpeg:
        // Jpeg, and any value not listed above, falls through to jpg.
        break;
    }
    return QStringLiteral("jpg");
}

} // namespace sim

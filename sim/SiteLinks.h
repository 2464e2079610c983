#pragma once
// Every URL the simulator hands out points back at the simulator itself, so the
// product, shop and affiliate links and the images can all be followed.
#include "sim/Catalogue.h"

#include <QString>

namespace sim {

class SiteLinks {
public:
    // base: scheme, host and port without a trailing slash ("http://127.0.0.1:8080").
    explicit SiteLinks(QString base) : m_base(std::move(base)) {}

    const QString& base() const { return m_base; }
    QString itemUrl(const Catalogue& catalogue, const Product& product, bool mobile) const;
    // The link that credits the affiliate and then leads to the product page.
    QString affiliateUrl(const Catalogue& catalogue, const Product& product, const QString& affiliateId,
                         bool mobile) const;
    QString shopUrl(const Shop& shop) const;
    // size is 64 (small) or 128 (medium).
    QString imageUrl(const Product& product, int size) const;

    static QString extension(ImageFormat format);

private:
    QString m_base;
};

} // namespace sim

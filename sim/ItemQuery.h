#pragma once
// The conditions of an item search, read from the request's parameters, and the
// search itself: filter the catalogue, then order the matches.
#include "sim/Catalogue.h"
#include "sim/QueryString.h"

#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

namespace sim {

struct ItemQuery {
    QStringList words;    // case-folded; every one must occur in the name or caption
    QStringList ngWords;  // case-folded; none may occur
    int genreId = 0;      // 0 = all genres
    QString sort = QStringLiteral("standard");
    int hits = 30;
    int page = 1;
    qint64 minPrice = -1; // -1 = no bound
    qint64 maxPrice = -1;
    int availability = 1; // 1 = only products that can be bought
    int imageFlag = 0;    // 1 = only products with an image
    int carrier = 0;      // 1 = mobile browser
    QString shopCode;
    uint64_t randomSeed = 0;  // for sort=random; the same conditions give the same order

    static constexpr int kMaxHits = 30;
    static constexpr int kMaxPage = 100;

    // Reads the parameters; on a bad value returns nothing and sets *error to the
    // message the service answers with.
    static std::optional<ItemQuery> parse(const QueryString& query, QString* error);
    // Every matching product, in answer order.
    std::vector<const Product*> run(const Catalogue& catalogue) const;
};

// A whole non-negative decimal number no greater than max; nothing otherwise.
std::optional<qint64> parseNumber(const QString& text, qint64 max);

} // namespace sim

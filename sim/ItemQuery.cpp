/*
 * Turns a request's parameters into search conditions and runs them over the catalogue. parse
 * checks each integer parameter against its range, then sort, the keywords, and the need for a
 * keyword, genre or shop. It then hashes the remaining parameters into randomSeed; any failure
 * returns nothing, with the message in *error. run keeps, in catalogue order, each product that
 * passes every filter, then sorts the matches stably by a numeric key or by a per-product rank
 * drawn from randomSeed.
 */
#include "sim/ItemQuery.h"

#include <algorithm>
#include <functional>

namespace sim {

namespace {

// Bound for the price parameters and genreId; it fits an int, so the int cast for genreId keeps
// the value.
constexpr qint64 kMaxPrice = 999999999;

const QStringList kSortKeys = {
    QStringLiteral("affiliateRate"), QStringLiteral("reviewCount"),
    QStringLiteral("itemPrice"), QStringLiteral("updateTimestamp"),
};

QStringList splitWords(const QString& text)
{
    // simplified() also folds the ideographic space that Japanese input produces.
    return text.toCaseFolded().simplified().split(u' ', Qt::SkipEmptyParts);
}

// One chained 64-bit FNV-1a pass: XOR each byte, then multiply by the FNV prime; passing the
// previous result continues the hash across calls.
uint64_t fnv1a(uint64_t hash, const QByteArray& bytes)
{
    for (const char c : bytes) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001B3ull;
    }
    return hash;
}

// "-itemPrice" passes; "itemPrice" and "+price" fail.
bool validSort(const QString& sort)
{
    if (sort == QStringLiteral("standard") || sort == QStringLiteral("random"))
        return true;
    return (sort.startsWith(u'+') || sort.startsWith(u'-')) && kSortKeys.contains(sort.mid(1));
}

// Only called with keys validSort accepted, so the fall-through serves updateTimestamp.
qint64 sortValue(const Product& p, const QString& key)
{
    if (key == QStringLiteral("affiliateRate"))
        return p.affiliateRateTenths;
    if (key == QStringLiteral("reviewCount"))
        return p.reviewCount;
    if (key == QStringLiteral("itemPrice"))
        return p.price;
    return p.updated;
}

} // namespace

// Digits only, so signs and spaces fail. Eighteen nines is under 1e18, below the qint64 limit near
// 9.2e18, so the loop cannot overflow before max is checked.
std::optional<qint64> parseNumber(const QString& text, qint64 max)
{
    if (text.isEmpty() || text.size() > 18)
        return std::nullopt;
    qint64 value = 0;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
    }
    if (value > max)
        return std::nullopt;
    return value;
}

std::optional<ItemQuery> ItemQuery::parse(const QueryString& query, QString* error)
{
    ItemQuery q;
    // Every failure writes *error, so callers must pass a non-null pointer.
    auto fail = [error](const QString& message) {
        *error = message;
        return std::nullopt;
    };

    // Integer parameters: absent keeps the default; present must be in range.
    struct IntParam {
        const char* key;
        qint64 min;
        qint64 max;
        std::function<void(qint64)> store;
        QString message;
    };
    const IntParam ints[] = {
        {"hits", 1, kMaxHits, [&](qint64 v) { q.hits = int(v); },
         QStringLiteral("hitsは1から30までの整数で指定してください。")},
        {"page", 1, kMaxPage, [&](qint64 v) { q.page = int(v); },
         QStringLiteral("pageは1から100までの整数で指定してください。")},
        {"minPrice", 0, kMaxPrice, [&](qint64 v) { q.minPrice = v; },
         QStringLiteral("minPriceは0以上の整数で指定してください。")},
        {"maxPrice", 0, kMaxPrice, [&](qint64 v) { q.maxPrice = v; },
         QStringLiteral("maxPriceは0以上の整数で指定してください。")},
        {"availability", 0, 1, [&](qint64 v) { q.availability = int(v); },
         QStringLiteral("availabilityは0または1で指定してください。")},
        {"imageFlag", 0, 1, [&](qint64 v) { q.imageFlag = int(v); },
         QStringLiteral("imageFlagは0または1で指定してください。")},
        {"carrier", 0, 1, [&](qint64 v) { q.carrier = int(v); },
         QStringLiteral("carrierは0または1で指定してください。")},
        {"genreId", 0, kMaxPrice, [&](qint64 v) { q.genreId = int(v); },
         QStringLiteral("genreIdは0以上の整数で指定してください。")},
    };
    // A key sent twice is judged by its last value, so hits=5&hits=0 fails; min is checked here
    // because parseNumber bounds only from above.
    for (const IntParam& p : ints) {
        const QString key = QString::fromLatin1(p.key);
        if (!query.has(key))
            continue;
        const std::optional<qint64> v = parseNumber(query.value(key), p.max);
        if (!v || *v < p.min)
            return fail(p.message);
        p.store(*v);
    }
    // The >= 0 tests skip the -1 defaults, so the bounds are compared only when both were given.
    if (q.minPrice >= 0 && q.maxPrice >= 0 && q.minPrice > q.maxPrice)
        return fail(QStringLiteral("minPriceがmaxPriceより大きくなっています。"));

    if (query.has(QStringLiteral("sort"))) {
        q.sort = query.value(QStringLiteral("sort"));
        if (!validSort(q.sort))
            return fail(QStringLiteral("sortの値が正しくありません。"));
    }

    // Length counts UTF-8 bytes: a lone ASCII letter (1 byte) is refused, a lone kana (3 bytes)
    // passes.
    q.words = splitWords(query.value(QStringLiteral("keyword")));
    for (const QString& word : q.words)
        if (word.toUtf8().size() < 2)
            return fail(QStringLiteral("keywordが短すぎます。半角1文字の語では検索できません。"));
    q.ngWords = splitWords(query.value(QStringLiteral("NGKeyword")));
    q.shopCode = query.value(QStringLiteral("shopCode"));
    // The service searched within something: a keyword, a genre below the top (0 is all
    // of them) or a shop. An empty parameter names nothing.
    if (q.words.isEmpty() && q.genreId == 0 && q.shopCode.isEmpty())
        return fail(QStringLiteral("keyword、genreId、shopCodeのいずれかを指定してください。"));

    // The order of a random sort depends on the conditions, not on the page or the
    // caller, so that the pages of one search fit together.
    uint64_t seed = 0xCBF29CE484222325ull;
    // Values are hashed as key=value& in sending order, so reordering parameters gives another
    // seed.
    for (const QueryString::Param& p : query.params()) {
        if (p.key == QStringLiteral("page") || p.key == QStringLiteral("developerId")
            || p.key == QStringLiteral("affiliateId"))
            continue;
        seed = fnv1a(seed, (p.key + u'=' + p.value + u'&').toUtf8());
    }
    q.randomSeed = seed;
    return q;
}

std::vector<const Product*> ItemQuery::run(const Catalogue& catalogue) const
{
    std::vector<const Product*> found;
    for (const Product& p : catalogue.products()) {
        if (!catalogue.inGenre(p, genreId))
            continue;
        if (availability == 1 && !p.available)
            continue;
        if (imageFlag == 1 && !p.hasImage)
            continue;
        if ((minPrice >= 0 && p.price < minPrice) || (maxPrice >= 0 && p.price > maxPrice))
            continue;
        if (!shopCode.isEmpty() && catalogue.shops()[size_t(p.shop)].code != shopCode)
            continue;
        auto contains = [&p](const QString& w) { return p.searchText.contains(w); };
        // Empty lists filter nothing: all_of over no words is true, any_of over no NG words is
        // false.
        if (!std::all_of(words.begin(), words.end(), contains))
            continue;
        if (std::any_of(ngWords.begin(), ngWords.end(), contains))
            continue;
        found.push_back(&p);
    }

    // Stable sorts keep the catalogue order among equal keys, so answers never vary.
    if (sort == QStringLiteral("random")) {
        // The rank depends only on randomSeed and the product's number, so a product ranks the
        // same on every page; it is recomputed in each comparison, not cached.
        auto rank = [this](const Product* p) {
            Rng rng(randomSeed ^ uint64_t(p->number));
            return rng.next();
        };
        std::stable_sort(found.begin(), found.end(),
                         [&](const Product* a, const Product* b) { return rank(a) < rank(b); });
    } else if (sort != QStringLiteral("standard")) {
        const QString key = sort.mid(1);
        const bool descending = sort.startsWith(u'-');
        // Strict comparisons together with the stable sort leave equal values in catalogue order.
        std::stable_sort(found.begin(), found.end(), [&](const Product* a, const Product* b) {
            const qint64 va = sortValue(*a, key);
            const qint64 vb = sortValue(*b, key);
            return descending ? va > vb : va < vb;
        });
    }
    return found;
}

} // namespace sim

#pragma once
// The simulator's product catalogue: a dozen top-level genres with three sub-genres
// each, shops, and a few thousand products, all generated from fixed word tables and
// a seeded generator so that every simulator holds exactly the same data.
#include <QString>

#include <cstdint>
#include <vector>

namespace sim {

struct Genre {
    int id = 0;
    QString name;
    int level = 1;     // 1 top-level, 2 sub-genre
    int parentId = 0;  // 0 for a top-level genre
};

struct Shop {
    QString name;
    QString code;             // lower-case ASCII, used in item codes and URLs
    bool shopOfTheYear = false;
};

enum class ImageFormat { Jpeg, Png, Gif };

struct Product {
    int number = 0;          // unique; the numeric part of the item code, image and page URLs
    int genreId = 0;         // a sub-genre
    int shop = 0;            // index into Catalogue::shops()
    QString name;
    QString caption;
    int price = 0;           // whole yen
    bool available = true;
    bool hasImage = true;
    ImageFormat imageFormat = ImageFormat::Jpeg;
    int pattern = 0;         // picture drawn for the product (ImageMaker)
    int hue = 0;             // 0..359
    int taxFlag = 0;         // 0 tax included
    int postageFlag = 0;     // 0 postage included
    int creditCardFlag = 1;
    int affiliateRateTenths = 10;  // 10 = 1.0 %
    int reviewCount = 0;
    int reviewAverageHundredths = 0;
    int pointRate = 1;
    qint64 startTime = 0;    // sale period, seconds since the epoch; 0 = none
    qint64 endTime = 0;
    qint64 pointRateStartTime = 0;
    qint64 pointRateEndTime = 0;
    qint64 updated = 0;      // last update, seconds since the epoch
    QString searchText;      // case-folded name and caption, for keyword matching
};

class Catalogue {
public:
    Catalogue();

    const std::vector<Genre>& genres() const { return m_genres; }
    const std::vector<Shop>& shops() const { return m_shops; }
    const std::vector<Product>& products() const { return m_products; }

    const Genre* genre(int id) const;
    // Direct children of a genre; 0 gives the top-level genres.
    std::vector<const Genre*> childrenOf(int id) const;
    // True when the product lies in the genre or below it; genre 0 holds everything.
    bool inGenre(const Product& product, int genreId) const;

    const Product* productByNumber(int number) const;
    const Shop* shopByCode(const QString& code) const;
    QString itemCode(const Product& product) const;

private:
    std::vector<Genre> m_genres;
    std::vector<Shop> m_shops;
    std::vector<Product> m_products;
};

// Small deterministic generator (splitmix64): the same seed gives the same catalogue
// and the same "random" order on every platform, unlike the standard distributions.
class Rng {
public:
    explicit Rng(uint64_t seed) : m_state(seed) {}
    uint64_t next();
    int below(int n) { return int(next() % uint64_t(n)); }
    bool chance(int percent) { return below(100) < percent; }

private:
    uint64_t m_state;
};

} // namespace sim

/*
 * Builds the simulator's fixed catalogue once, in the constructor. It walks the genre word table
 * to make each top-level genre, its three sub-genres and its four shops. It then makes every
 * product from those words, using a generator seeded by the product's index. After construction,
 * lookups only read the three vectors and return pointers into them. Genre ids, shop indices and
 * product numbers are all computed from table positions, and the lookups rely on that arithmetic
 * rather than on stored maps.
 */
#include "sim/Catalogue.h"

#include <array>

namespace sim {

namespace {

// Product numbers run contiguously from kFirstProductNumber; with the twelve genres below, 36
// sub-genres times 100 gives 3600 products, numbered 100001 to 103600.
constexpr int kProductsPerSubGenre = 100;
constexpr int kShopsPerGenre = 4;
constexpr int kFirstProductNumber = 100001;
// Everything is dated as if the catalogue were read on 2009-04-15 00:00.
constexpr qint64 kCatalogueTime = 1239753600;
constexpr qint64 kDay = 24 * 60 * 60;

struct SubGenreWords {
    const char* name;
    std::array<const char*, 5> nouns;
};

// Word table for one top-level genre: each sub-genre's nouns, the features and the variants are
// combined into product names, and the two price digit bounds feed makePrice.
struct GenreWords {
    const char* name;
    const char* shopSuffix;
    const char* shopSuffixCode;
    int priceDigitsMin;  // price = 10..99 times 10^digits
    int priceDigitsMax;
    std::array<SubGenreWords, 3> subGenres;
    std::array<const char*, 6> features;
    std::array<const char*, 5> variants;
};

const GenreWords kGenres[] = {
    {"ファッション", "洋品店", "yohinten", 2, 3,
     {{{"レディースファッション", {"ワンピース", "ブラウス", "カーディガン", "スカート", "コート"}},
       {"メンズファッション", {"Tシャツ", "ジャケット", "デニムパンツ", "ポロシャツ", "パーカー"}},
       {"バッグ・小物", {"トートバッグ", "財布", "ハンカチ", "ベルト", "帽子"}}}},
     {"綿100%", "春夏新作", "秋冬新作", "軽量", "撥水加工", "日本製"},
     {"Sサイズ", "Mサイズ", "Lサイズ", "ブラック", "ネイビー"}},
    {"食品", "商店", "shoten", 1, 3,
     {{{"米・雑穀", {"白米", "玄米", "雑穀米", "もち米", "発芽玄米"}},
       {"水産物", {"紅鮭", "ずわい蟹", "いくら醤油漬け", "干物セット", "明太子"}},
       {"調味料", {"醤油", "味噌", "ポン酢", "ドレッシング", "だしパック"}}}},
     {"国産", "産地直送", "無添加", "訳あり", "特選", "業務用"},
     {"500g", "1kg", "5kg", "お徳用セット", "3個セット"}},
    {"スイーツ・お菓子", "菓子舗", "kashiho", 2, 2,
     {{{"洋菓子", {"チーズケーキ", "バウムクーヘン", "マカロン", "シュークリーム", "ロールケーキ"}},
       {"和菓子", {"羊羹", "どら焼き", "大福", "最中", "わらび餅"}},
       {"チョコレート", {"生チョコ", "トリュフ", "チョコクッキー", "ガトーショコラ", "ボンボンショコラ"}}}},
     {"手作り", "贈り物に", "季節限定", "人気の", "濃厚", "低糖質"},
     {"8個入り", "12個入り", "詰め合わせ", "ギフト箱入り", "お試しセット"}},
    {"水・ソフトドリンク", "茶房", "sabo", 1, 3,
     {{{"お茶", {"緑茶", "ほうじ茶", "玄米茶", "麦茶", "抹茶"}},
       {"コーヒー", {"コーヒー豆", "ドリップコーヒー", "インスタントコーヒー", "カフェインレスコーヒー", "アイスコーヒー"}},
       {"ミネラルウォーター", {"天然水", "炭酸水", "アルカリイオン水", "硬水", "軟水"}}}},
     {"有機栽培", "国産", "深煎り", "香り豊か", "無糖", "お徳用"},
     {"100g", "500ml×24本", "2L×6本", "ティーバッグ50包", "1kg"}},
    {"本・雑誌・コミック", "書房", "shobo", 1, 2,
     {{{"小説・エッセイ", {"長編小説", "短編集", "推理小説", "時代小説", "エッセイ集"}},
       {"実用書", {"料理レシピ本", "家庭菜園入門", "資格試験問題集", "旅行ガイド", "写真集"}},
       {"コミック", {"少年コミック", "少女コミック", "四コマ漫画", "学習まんが", "画集"}}}},
     {"新刊", "文庫版", "単行本", "全巻セット", "限定版", "改訂版"},
     {"上巻", "下巻", "第1巻", "第2巻", "特装版"}},
    {"パソコン・周辺機器", "デジタル", "digital", 2, 4,
     {{{"パソコン本体", {"ノートPC", "タブレット", "デスクトップPC", "モバイルPC", "ミニPC"}},
       {"周辺機器", {"USBメモリ", "マウス", "キーボード", "外付けHDD", "液晶モニター"}},
       {"ケーブル・アクセサリ", {"USBケーブル", "LANケーブル", "HDMIケーブル", "ACアダプター", "保護フィルム"}}}},
     {"高速", "軽量", "無線", "Bluetooth対応", "大容量", "省電力"},
     {"16GB", "32GB", "1m", "2m", "ホワイト"}},
    {"家電", "電機", "denki", 3, 4,
     {{{"キッチン家電", {"電気ケトル", "炊飯器", "トースター", "電子レンジ", "コーヒーメーカー"}},
       {"生活家電", {"掃除機", "空気清浄機", "加湿器", "扇風機", "アイロン"}},
       {"美容家電", {"ドライヤー", "ヘアアイロン", "電動歯ブラシ", "シェーバー", "マッサージ器"}}}},
     {"省エネ", "コンパクト", "静音", "大容量", "多機能", "LED表示"},
     {"ホワイト", "ブラック", "1年保証付き", "新モデル", "限定カラー"}},
    {"インテリア・寝具・収納", "家具店", "kagu", 2, 4,
     {{{"寝具", {"羽毛布団", "枕", "毛布", "マットレス", "シーツ"}},
       {"家具", {"ソファ", "ローテーブル", "本棚", "チェスト", "ダイニングチェア"}},
       {"収納用品", {"収納ボックス", "ハンガーラック", "衣装ケース", "キッチンワゴン", "押入れ収納"}}}},
     {"北欧風", "天然木", "組立簡単", "洗える", "抗菌防臭", "日本製"},
     {"シングル", "セミダブル", "ダブル", "ナチュラル", "ブラウン"}},
    {"キッチン用品・食器", "台所道具", "daidokoro", 2, 3,
     {{{"調理器具", {"フライパン", "片手鍋", "包丁", "まな板", "圧力鍋"}},
       {"食器", {"マグカップ", "茶碗", "小皿", "湯呑み", "グラス"}},
       {"保存容器・弁当箱", {"保存容器", "弁当箱", "水筒", "キャニスター", "ランチボックス"}}}},
     {"IH対応", "食洗機対応", "ステンレス", "陶器", "耐熱ガラス", "軽量"},
     {"20cm", "24cm", "2個セット", "5枚組", "500ml"}},
    {"スポーツ・アウトドア", "スポーツ", "sports", 2, 4,
     {{{"アウトドア", {"テント", "寝袋", "ランタン", "アウトドアチェア", "クーラーボックス"}},
       {"ランニング", {"ランニングシューズ", "ランニングウェア", "ランニングポーチ", "アームバンド", "スポーツソックス"}},
       {"ゴルフ", {"ゴルフボール", "ゴルフグローブ", "キャディバッグ", "ゴルフウェア", "ゴルフティー"}}}},
     {"軽量", "防水", "速乾", "折りたたみ", "初心者向け", "高耐久"},
     {"1人用", "4人用", "Mサイズ", "Lサイズ", "12個入り"}},
    {"おもちゃ・ゲーム", "おもちゃ箱", "omochabako", 2, 3,
     {{{"知育玩具", {"積み木", "ジグソーパズル", "知育ブロック", "絵合わせカード", "木のおもちゃ"}},
       {"ぬいぐるみ", {"くまのぬいぐるみ", "うさぎのぬいぐるみ", "抱き枕", "指人形", "ねこのぬいぐるみ"}},
       {"ボードゲーム", {"ボードゲーム", "トランプ", "将棋セット", "囲碁セット", "カードゲーム"}}}},
     {"3歳から", "木製", "安全塗料", "家族で遊べる", "誕生日プレゼントに", "ラッピング無料"},
     {"24ピース", "100ピース", "Sサイズ", "Lサイズ", "セット"}},
    {"美容・コスメ・香水", "コスメ", "cosme", 2, 3,
     {{{"スキンケア", {"化粧水", "乳液", "美容液", "洗顔フォーム", "クレンジング"}},
       {"ヘアケア", {"シャンプー", "コンディショナー", "ヘアオイル", "ヘアマスク", "ヘアミスト"}},
       {"香水・フレグランス", {"オードトワレ", "オードパルファム", "ボディミスト", "練り香水", "ルームフレグランス"}}}},
     {"無香料", "敏感肌用", "オーガニック", "保湿", "詰め替え用", "天然由来"},
     {"50ml", "100ml", "200ml", "詰め替え", "お試しサイズ"}},
};
constexpr int kGenreCount = int(std::size(kGenres));

struct ShopPrefix {
    const char* name;
    const char* code;
};
const ShopPrefix kShopPrefixes[] = {
    {"さくら", "sakura"}, {"みなと", "minato"}, {"ひかり", "hikari"}, {"こもれび", "komorebi"},
    {"あおぞら", "aozora"}, {"つばさ", "tsubasa"}, {"かえで", "kaede"}, {"しずく", "shizuku"},
    {"ほたる", "hotaru"}, {"いろは", "iroha"}, {"やまびこ", "yamabiko"}, {"なごみ", "nagomi"},
};
constexpr int kPrefixCount = int(std::size(kShopPrefixes));

const char* const kTags[] = {"【送料無料】", "【期間限定】", "【即納】", "【数量限定】"};

const char* const kCaptionLines[] = {
    "%1が自信を持っておすすめする逸品です。",
    "ギフトにも最適です。",
    "丁寧に梱包してお届けします。",
    "数量に限りがございますので、お早めにお求めください。",
    "ご好評につき再入荷しました。",
    "お客様レビューで高い評価をいただいています。",
};

const int kAffiliateRates[] = {10, 10, 20, 20, 30, 40, 50, 80, 100};
const int kPointRates[] = {2, 3, 5, 10};

// Top-level genre g has id 100100 + 100g and its sub-genres take the next three ids, so genre 0 is
// 100100 with 100101 to 100103, and genre 11 is 101200.
int topGenreId(int genreIndex) { return 100100 + genreIndex * 100; }

int makePrice(Rng& rng, const GenreWords& words)
{
    // Picks a digit count from priceDigitsMin to priceDigitsMax, then scales a two-digit base, so
    // base 35 with 2 digits gives 3500. The max must not be below the min, or below() gets a count
    // of zero or less.
    int digits = words.priceDigitsMin + rng.below(words.priceDigitsMax - words.priceDigitsMin + 1);
    int price = 10 + rng.below(90);
    for (int i = 0; i < digits; ++i)
        price *= 10;
    // Shops like prices that end in 80.
    if (price >= 1000 && rng.chance(40))
        price -= 20;
    return price;
}

} // namespace

// Adds a fixed increment to the state and scrambles the sum with xor-shifts and multiplies in
// 64-bit unsigned arithmetic, whose wraparound is defined, so a seed yields the same sequence on
// every platform.
uint64_t Rng::next()
{
    uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

Catalogue::Catalogue()
{
    // Genres and shops are pushed in genre order, so shop index g*4 + k is shop k of genre g. The
    // product loop below picks shops by that index and reads their names, so the shops must be
    // complete before it runs.
    for (int g = 0; g < kGenreCount; ++g) {
        const GenreWords& words = kGenres[g];
        m_genres.push_back({topGenreId(g), QString::fromUtf8(words.name), 1, 0});
        for (int s = 0; s < 3; ++s)
            m_genres.push_back({topGenreId(g) + s + 1, QString::fromUtf8(words.subGenres[s].name), 2,
                                topGenreId(g)});
        for (int k = 0; k < kShopsPerGenre; ++k) {
            // A genre's four shops take prefixes (g + 3k) mod 12, which are 3 places apart and so
            // never repeat within the genre. Every genre's suffix code differs, so every shop code
            // is unique, which shopByCode relies on.
            const ShopPrefix& prefix = kShopPrefixes[(g + 3 * k) % kPrefixCount];
            Shop shop;
            shop.name = QString::fromUtf8(prefix.name) + QString::fromUtf8(words.shopSuffix);
            shop.code = QString::fromLatin1(prefix.code) + u'-' + QString::fromLatin1(words.shopSuffixCode);
            // Marks the shops whose genre and slot sum to a multiple of 5, for example genre 0
            // slot 0 and genre 2 slot 3.
            shop.shopOfTheYear = (g + k) % 5 == 0;
            m_shops.push_back(shop);
        }
    }

    const int subGenreCount = kGenreCount * 3;
    const int total = subGenreCount * kProductsPerSubGenre;
    m_products.reserve(total);
    for (int i = 0; i < total; ++i) {
        // Sub-genres take turns so that the catalogue order mixes them.
        const int sub = i % subGenreCount;
        // Product i belongs to sub-genre i mod 36 of genre sub/3. For example, product 40 has sub
        // 4 and genre 1, so its genre id is 100200 + 1 + 1 = 100202.
        const int g = sub / 3;
        const GenreWords& words = kGenres[g];
        // Each product has its own seed, so its data does not depend on any other product. Within
        // a product the draws below are taken in order, and some happen only on a condition, so
        // adding, removing or reordering a draw changes every later field of every product.
        Rng rng(uint64_t(i) * 7919u + 17u);

        Product p;
        p.number = kFirstProductNumber + i;
        p.genreId = topGenreId(g) + sub % 3 + 1;
        // Picks one of the four shops of the product's own genre.
        p.shop = g * kShopsPerGenre + rng.below(kShopsPerGenre);

        const QString noun = QString::fromUtf8(words.subGenres[sub % 3].nouns[rng.below(5)]);
        const QString feature = QString::fromUtf8(words.features[rng.below(6)]);
        const QString variant = QString::fromUtf8(words.variants[rng.below(5)]);
        // About 35% of names get a tag; tag is -1 when there is none, and tags 0 and 1 also drive
        // postageFlag and the sale period further down.
        const int tag = rng.chance(35) ? rng.below(int(std::size(kTags))) : -1;
        p.name = (tag >= 0 ? QString::fromUtf8(kTags[tag]) : QString()) + feature + u' ' + noun + u' ' + variant;

        QString line = QString::fromUtf8(kCaptionLines[rng.below(int(std::size(kCaptionLines)))]);
        // Puts the shop's name in place of the placeholder in caption lines that have one; other
        // lines are unchanged.
        line.replace(QStringLiteral("%1"), m_shops[size_t(p.shop)].name);
        p.caption = feature + QStringLiteral("の") + noun + QStringLiteral("です。") + line;
        if (rng.chance(50))
            p.caption += QStringLiteral("仕様：") + variant + QStringLiteral("。");
        if (rng.chance(30))
            p.caption += QStringLiteral("お支払いはクレジットカード、代金引換がご利用いただけます。");

        p.price = makePrice(rng, words);
        p.available = rng.chance(85);
        p.hasImage = rng.chance(90);
        p.imageFormat = ImageFormat(rng.below(3));
        p.pattern = rng.below(5);
        p.hue = rng.below(360);
        p.taxFlag = rng.chance(10) ? 1 : 0;
        // A first-tag product always gets postage flag 0 and skips the 60% draw.
        p.postageFlag = tag == 0 ? 0 : (rng.chance(60) ? 1 : 0);
        p.creditCardFlag = rng.chance(95) ? 1 : 0;
        p.affiliateRateTenths = kAffiliateRates[rng.below(int(std::size(kAffiliateRates)))];
        const int spread = rng.below(1000);
        // Squaring skews counts toward few reviews over the range 0 to 1996: spread 22 gives
        // 484/500 = 0, 23 gives 1, and 999 gives 1996.
        p.reviewCount = spread * spread / 500;
        // Only products with reviews draw an average, from 250 to 500 hundredths, that is 2.50 to
        // 5.00.
        p.reviewAverageHundredths = p.reviewCount == 0 ? 0 : 250 + rng.below(251);
        if (rng.chance(20)) {
            p.pointRate = kPointRates[rng.below(int(std::size(kPointRates)))];
            // One product in five gets a point campaign that starts 0 to 9 days before the
            // catalogue time and lasts 7 to 20 days less one minute.
            p.pointRateStartTime = kCatalogueTime - rng.below(10) * kDay;
            p.pointRateEndTime = p.pointRateStartTime + (7 + rng.below(14)) * kDay - 60;
        }
        if (tag == 1) {
            // Second-tag products get a sale starting 10 hours into a day 0 to 29 days before the
            // catalogue time and lasting 3 to 30 days; all other products keep 0, meaning none.
            p.startTime = kCatalogueTime - rng.below(30) * kDay + 10 * 60 * 60;
            p.endTime = p.startTime + (3 + rng.below(28)) * kDay;
        }
        // A whole-minute offset of up to one year before the catalogue time.
        p.updated = kCatalogueTime - qint64(rng.below(365 * 24 * 60)) * 60;
        p.searchText = (p.name + u'\n' + p.caption).toCaseFolded();
        m_products.push_back(std::move(p));
    }
}

// Linear search over the 48 genres; an unknown id, including 0, gives null.
const Genre* Catalogue::genre(int id) const
{
    for (const Genre& g : m_genres)
        if (g.id == id)
            return &g;
    return nullptr;
}

// Top-level genres have parentId 0, so childrenOf(0) returns them, while a sub-genre's id gives an
// empty vector.
std::vector<const Genre*> Catalogue::childrenOf(int id) const
{
    std::vector<const Genre*> children;
    for (const Genre& g : m_genres)
        if (g.parentId == id)
            children.push_back(&g);
    return children;
}

// Genres have only two levels, so checking the product's sub-genre and that sub-genre's parent
// covers every genre above the product.
bool Catalogue::inGenre(const Product& product, int genreId) const
{
    if (genreId == 0 || product.genreId == genreId)
        return true;
    const Genre* g = genre(product.genreId);
    return g && g->parentId == genreId;
}

// Products are stored in number order from kFirstProductNumber, so a number maps straight to an
// index: 100001 is index 0, and anything below it or past the last product gives null.
const Product* Catalogue::productByNumber(int number) const
{
    const int index = number - kFirstProductNumber;
    if (index < 0 || index >= int(m_products.size()))
        return nullptr;
    return &m_products[size_t(index)];
}

// Linear search; shop codes are unique, so at most one shop matches.
const Shop* Catalogue::shopByCode(const QString& code) const
{
    for (const Shop& s : m_shops)
        if (s.code == code)
            return &s;
    return nullptr;
}

// Shop code, colon, product number, for example sakura-yohinten:100001; product.shop must be a
// valid index into m_shops, as it is for every catalogue product.
QString Catalogue::itemCode(const Product& product) const
{
    return m_shops[size_t(product.shop)].code + u':' + QString::number(product.number);
}

} // namespace sim

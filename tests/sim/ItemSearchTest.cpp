// Item search: the conditions select, order and page the right products.
#include "SimTestSupport.h"

#include <QSet>

#include <functional>

using namespace simtest;

namespace {

using Item = QMap<QString, QString>;

bool contains(const Item& item, const QString& word)
{
    // Looks only at the name and caption fields of an item from the answer, ignoring letter case.
    return item.value("itemName").contains(word, Qt::CaseInsensitive)
           || item.value("itemCaption").contains(word, Qt::CaseInsensitive);
}

} // namespace

// Each condition alone: every product returned satisfies it, and the number found
// equals a plain count over the catalogue.
TEST_F(SimTest, ConditionsSelectExactlyTheMatchingProducts)
{
    const sim::Catalogue& catalogue = simulator.catalogue();
    // Name and caption are joined with a newline, so a word cannot match across the boundary
    // between them.
    auto text = [](const sim::Product& p) { return p.name + u'\n' + p.caption; };
    // A product's shop is an index into the catalogue's shop list.
    auto shopCode = [&](const sim::Product& p) { return catalogue.shops()[size_t(p.shop)].code; };
    const QString tea = QStringLiteral("緑茶");
    const QString teaBag = QStringLiteral("ティーバッグ50包");
    // Indexing the sixth shop requires the catalogue to have at least six shops.
    const QString shop = catalogue.shops()[5].code;

    struct Case {
        const char* name;
        std::string query;
        // inCatalogue counts the expected matches from the catalogue. inAnswer checks each
        // returned item using only the fields present in the answer.
        std::function<bool(const sim::Product&)> inCatalogue;  // availability=1 is the default
        std::function<bool(const Item&)> inAnswer;
    };
    // Catalogue predicates are case-sensitive on purpose in the "usb" case: the request is
    // lowercase, but the expected count is of products containing "USB". Only the availability=0
    // case leaves out p.available, so it alone counts sold-out products.
    const Case cases[] = {
        {"japanese keyword", "&keyword=" + encode(tea),
         [&](const sim::Product& p) { return p.available && text(p).contains(tea); },
         [&](const Item& i) { return contains(i, tea); }},
        {"two words are both required", "&keyword=" + encode(tea + u' ' + teaBag),
         [&](const sim::Product& p) { return p.available && text(p).contains(tea) && text(p).contains(teaBag); },
         [&](const Item& i) { return contains(i, tea) && contains(i, teaBag); }},
        {"keyword ignores letter case", "&keyword=usb",
         [&](const sim::Product& p) { return p.available && text(p).contains("USB"); },
         [&](const Item& i) { return contains(i, "USB"); }},
        {"excluded keyword", "&genreId=100401&NGKeyword=" + encode(tea),
         [&](const sim::Product& p) { return p.available && p.genreId == 100401 && !text(p).contains(tea); },
         [&](const Item& i) { return i.value("genreId") == "100401" && !contains(i, tea); }},
        {"top-level genre holds its sub-genres", "&genreId=100400",
         [&](const sim::Product& p) { return p.available && p.genreId / 100 == 1004; },
         [&](const Item& i) { return i.value("genreId").toInt() / 100 == 1004; }},
        {"price range is inclusive", "&genreId=100400&minPrice=1000&maxPrice=1980",
         [&](const sim::Product& p) {
             // A genre matches the top-level genre when its id divided by 100 gives 1004, for
             // example 100412. Prices of 1000 and 1980 both count, but 1981 does not.
             return p.available && p.genreId / 100 == 1004 && p.price >= 1000 && p.price <= 1980;
         },
         [&](const Item& i) { return i.value("itemPrice").toInt() >= 1000 && i.value("itemPrice").toInt() <= 1980; }},
        {"availability 0 includes sold-out products", "&genreId=100101&availability=0",
         [&](const sim::Product& p) { return p.genreId == 100101; },
         [&](const Item& i) { return i.value("genreId") == "100101"; }},
        {"only products with an image", "&genreId=100102&imageFlag=1",
         [&](const sim::Product& p) { return p.available && p.genreId == 100102 && p.hasImage; },
         [&](const Item& i) { return i.value("imageFlag") == "1" && !i.value("mediumImageUrl").isEmpty(); }},
        {"shop code", "&shopCode=" + shop.toStdString(),
         [&](const sim::Product& p) { return p.available && shopCode(p) == shop; },
         [&](const Item& i) { return i.value("shopCode") == shop; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // ASSERT_GT guards against a case that matches nothing and would pass without testing
        // anything.
        const long long expected = std::count_if(catalogue.products().begin(), catalogue.products().end(), c.inCatalogue);
        ASSERT_GT(expected, 0);
        // Starting at -1 means a count that allPages never sets cannot equal the positive expected
        // value.
        int count = -1;
        const QList<Item> items = allPages(simulator, c.query, &count);
        EXPECT_EQ(count, expected);
        EXPECT_EQ(items.size(), expected);
        for (const Item& item : items) {
            EXPECT_TRUE(c.inAnswer(item)) << item.value("itemName").toStdString();
            // Unless the query asks for availability=0, every returned item must report
            // availability "1".
            if (c.query.find("availability=0") == std::string::npos) {
                EXPECT_EQ(item.value("availability"), "1");
            }
        }
    }
}

TEST_F(SimTest, KeywordSeparatorsAreEquivalent)
{
    // %20, '+' and the ideographic space all separate words.
    const std::string spaced = encode(QStringLiteral("緑茶 1kg"));
    // The '+' is appended unencoded, so the server must read it as a word separator.
    const std::string plus = encode(QStringLiteral("緑茶")) + "+1kg";
    const std::string ideographic = encode(QStringLiteral("緑茶\u30001kg"));
    const Answer a = parse(get(simulator, itemSearch(simulator, "&keyword=" + spaced)).body);
    ASSERT_EQ(a.status, "Success");
    ASSERT_GT(a.items.size(), 0);
    for (const std::string& other : {plus, ideographic}) {
        const Answer b = parse(get(simulator, itemSearch(simulator, "&keyword=" + other)).body);
        // Only the match counts are compared. The items of the spaced query are checked for both
        // words below.
        EXPECT_EQ(b.number("count"), a.number("count")) << other;
    }
    for (const Item& item : a.items)
        EXPECT_TRUE(contains(item, QStringLiteral("緑茶")) && contains(item, "1kg"));
}

TEST_F(SimTest, SortOrdersEveryPage)
{
    const sim::Catalogue& catalogue = simulator.catalogue();
    // updateTimestamp is not read from the answer. It is looked up in the catalogue by product
    // number and turned into a double, so all sort keys share one type.
    auto updated = [&](const Item& i) { return double(catalogue.productByNumber(productNumber(i))->updated); };
    struct Case {
        const char* sort;
        std::function<double(const Item&)> key;
        bool descending;
    };
    // "%2B" is the URL-encoded '+' that asks for ascending order, and '-' asks for descending.
    // Equal neighbours are allowed either way.
    const Case cases[] = {
        {"%2BitemPrice", [](const Item& i) { return i.value("itemPrice").toDouble(); }, false},
        {"-itemPrice", [](const Item& i) { return i.value("itemPrice").toDouble(); }, true},
        {"%2BreviewCount", [](const Item& i) { return i.value("reviewCount").toDouble(); }, false},
        {"-reviewCount", [](const Item& i) { return i.value("reviewCount").toDouble(); }, true},
        {"%2BaffiliateRate", [](const Item& i) { return i.value("affiliateRate").toDouble(); }, false},
        {"-affiliateRate", [](const Item& i) { return i.value("affiliateRate").toDouble(); }, true},
        {"%2BupdateTimestamp", updated, false},
        {"-updateTimestamp", updated, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sort);
        int count = 0;
        const QList<Item> items = allPages(simulator, std::string("&genreId=100400&sort=") + c.sort, &count);
        ASSERT_EQ(items.size(), count);
        // Collecting item codes across all pages detects an item repeated at a page boundary.
        // Together with items.size() == count, this means count distinct items came back.
        QSet<QString> codes;
        for (qsizetype i = 0; i < items.size(); ++i) {
            codes.insert(items[i].value("itemCode"));
            if (i == 0)
                continue;
            const double previous = c.key(items[i - 1]);
            const double current = c.key(items[i]);
            EXPECT_TRUE(c.descending ? previous >= current : previous <= current) << "at " << i;
        }
        EXPECT_EQ(codes.size(), count) << "pages overlap";
    }
}

TEST_F(SimTest, RandomSortIsRepeatableAndPagesFitTogether)
{
    const std::string query = "&genreId=100500&sort=random";
    int count = 0;
    const QList<Item> first = allPages(simulator, query, &count);
    // The same random query run twice must give the same order, so the shuffle is deterministic.
    const QList<Item> again = allPages(simulator, query, nullptr);
    // More than 60 matches makes it unlikely that a shuffle equals catalogue order by chance.
    ASSERT_GT(count, 60);
    EXPECT_EQ(first, again);

    QSet<QString> codes;
    for (const Item& item : first)
        codes.insert(item.value("itemCode"));
    EXPECT_EQ(codes.size(), count);

    // Not just the catalogue order, and another search shuffles differently.
    const QList<Item> standard = allPages(simulator, "&genreId=100500", nullptr);
    EXPECT_NE(first, standard);
    // Adding minPrice=0 keeps the same set of matches, as the size check confirms, but changes the
    // query. The order must then differ, so the shuffle depends on the query.
    const QList<Item> other = allPages(simulator, query + "&minPrice=0", nullptr);
    EXPECT_EQ(other.size(), first.size());
    EXPECT_NE(other, first);
}

TEST_F(SimTest, PagingNumbers)
{
    int total = 0;
    const QList<Item> all = allPages(simulator, "&genreId=100200", &total);
    ASSERT_GT(total, 30);

    const int hits = 7;
    // This is ceiling division. With total 45 and 7 hits, pages is 7, and the last page runs from
    // 43 to 45.
    const int pages = (total + hits - 1) / hits;
    struct Case {
        int page;
        int first;
        int last;
    };
    // Page 3 with 7 hits covers items 15 to 21. The last page may be shorter and ends at total.
    const Case cases[] = {{1, 1, 7}, {3, 15, 21}, {pages, (pages - 1) * hits + 1, total}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        const Answer a = parse(get(simulator, itemSearch(simulator, "&genreId=100200&hits=7&page=" + std::to_string(c.page))).body);
        ASSERT_EQ(a.status, "Success");
        EXPECT_EQ(a.number("count"), total);
        EXPECT_EQ(a.number("page"), c.page);
        EXPECT_EQ(a.number("pageCount"), pages);
        EXPECT_EQ(a.number("first"), c.first);
        EXPECT_EQ(a.number("last"), c.last);
        EXPECT_EQ(a.number("hits"), c.last - c.first + 1);
        ASSERT_EQ(a.items.size(), c.last - c.first + 1);
        // first and last are 1-based, so they index the full list at first - 1 and last - 1.
        EXPECT_EQ(a.items.front(), all[c.first - 1]);
        EXPECT_EQ(a.items.back(), all[c.last - 1]);
    }

    const Answer beyond = parse(get(simulator, itemSearch(simulator, "&genreId=100200&hits=7&page=" + std::to_string(pages + 1))).body);
    // A page past the end is answered as NotFound, not as a client error.
    EXPECT_EQ(beyond.status, "NotFound");
    EXPECT_TRUE(beyond.items.isEmpty());

    // The service never offers more than 100 pages, however many products match.
    const Answer one = parse(get(simulator, itemSearch(simulator, "&genreId=100400&hits=1")).body);
    // With hits=1 and more than 100 matches, pageCount is capped at 100 and not set to the match
    // count.
    EXPECT_GT(one.number("count"), 100);
    EXPECT_EQ(one.number("pageCount"), 100);
}

TEST_F(SimTest, NothingFound)
{
    // The three queries are an unknown word, a genre that does not exist and a price above any
    // product.
    const std::string queries[] = {
        "&keyword=" + encode(QStringLiteral("存在しない商品")),
        "&genreId=999999",
        "&genreId=100400&minPrice=999999990",
    };
    for (const std::string& q : queries) {
        SCOPED_TRACE(q);
        const HttpResult r = get(simulator, itemSearch(simulator, q));
        EXPECT_EQ(r.status, 200);
        const Answer a = parse(r.body);
        EXPECT_TRUE(a.wellFormed);
        EXPECT_EQ(a.status, "NotFound");
        EXPECT_TRUE(a.items.isEmpty());
        // A search that finds nothing still returns HTTP 200 and a well-formed answer, with no
        // items and no paging block.
        EXPECT_TRUE(a.paging.isEmpty());
    }
}

TEST_F(SimTest, BadParametersGiveClientErrorWithMessage)
{
    // base carries both identifiers but no operation, so appending to it tests the operation
    // checks.
    const std::string base = simulator.apiPath() + "?developerId=demo-developer&affiliateId=demo-affiliate";
    const std::string search = base + "&operation=ItemSearch";
    struct Case {
        std::string target;
        const char* inMessage;
    };
    // The cases encode these rules: hits must be 1 to 30 and page 1 to 100; minPrice above
    // maxPrice is blamed on minPrice; sort must name a known field with an encoded sign; keyword
    // words need more than one ASCII letter. The last case sends only blank or zero values, so
    // nothing counts as a search condition.
    const Case cases[] = {
        {simulator.apiPath() + "?affiliateId=demo-affiliate&operation=ItemSearch", "developerId"},
        {base, "operation"},
        {base + "&operation=ItemLookup", "operation"},
        {search + "&version=2007-04-11", "version"},
        {search + "&hits=0", "hits"},
        {search + "&hits=31", "hits"},
        {search + "&hits=ten", "hits"},
        {search + "&page=0", "page"},
        {search + "&page=101", "page"},
        {search + "&minPrice=-1", "minPrice"},
        {search + "&minPrice=2000&maxPrice=1000", "minPrice"},
        {search + "&sort=%2Bprice", "sort"},
        {search + "&sort=+itemPrice", "sort"},  // an unencoded '+' reads as a space
        {search + "&availability=2", "availability"},
        {search + "&imageFlag=yes", "imageFlag"},
        {search + "&carrier=2", "carrier"},
        {search + "&genreId=abc", "genreId"},
        {search + "&keyword=a", "keyword"},
        {search + "&keyword=" + encode(QStringLiteral("緑茶 x")), "keyword"},
        // Nothing to search within: no keyword, a genre below the top or a shop.
        {search, "keyword"},
        {search + "&keyword=%20%20&genreId=0&shopCode=", "keyword"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        const HttpResult r = get(simulator, c.target);
        // Errors also arrive as HTTP 200; only the status field inside the answer reports them.
        EXPECT_EQ(r.status, 200);
        const Answer a = parse(r.body);
        EXPECT_TRUE(a.wellFormed);
        EXPECT_EQ(a.status, "ClientError");
        EXPECT_TRUE(a.statusMsg.contains(QLatin1String(c.inMessage))) << a.statusMsg.toStdString();
        EXPECT_TRUE(a.items.isEmpty());
    }
    // A one-letter word is too short, a single Japanese character is not.
    EXPECT_EQ(parse(get(simulator, search + "&keyword=" + encode(QStringLiteral("茶"))).body).status, "Success");
}

TEST_F(SimTest, RejectedIdentifiersReadFalseInSentOrder)
{
    simulator.addDeveloperId("test-dev");
    simulator.addAffiliateId("test-aff");
    // The keyword is left empty, and the genre alone makes the search valid. hits=1 keeps the
    // answers small.
    const std::string rest = "&operation=ItemSearch&version=2009-04-15&keyword=&genreId=100400&hits=1";
    struct Case {
        std::string ids;
        QStringList expectedTexts;  // texts of the first two Args
        const char* status;
    };
    // The first two Args follow the order the identifiers were sent, and an unknown identifier
    // reads "false". An unknown developer gives ClientError, while an unknown affiliate still
    // gives Success.
    const Case cases[] = {
        {"affiliateId=test-aff&developerId=test-dev", {"test-aff", "test-dev"}, "Success"},
        {"developerId=nobody&affiliateId=test-aff", {"false", "test-aff"}, "ClientError"},
        {"developerId=test-dev&affiliateId=nobody", {"test-dev", "false"}, "Success"},
        {"affiliateId=nobody&developerId=nobody", {"false", "false"}, "ClientError"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ids);
        const Answer a = parse(get(simulator, simulator.apiPath() + "?" + c.ids + rest).body);
        ASSERT_GE(a.args.size(), 2);
        EXPECT_EQ(a.args[0].text, c.expectedTexts[0]);
        EXPECT_EQ(a.args[1].text, c.expectedTexts[1]);
        EXPECT_EQ(a.status, c.status);
        if (a.status == "ClientError") {
            EXPECT_FALSE(a.statusMsg.isEmpty());
        }
    }

    // An answer for a rejected affiliate ID carries no affiliate links.
    const Answer rejected = parse(get(simulator, simulator.apiPath() + "?developerId=test-dev&affiliateId=nobody" + rest).body);
    // A rejected affiliate still gets items and their item links, but with an empty affiliate
    // link.
    ASSERT_EQ(rejected.items.size(), 1);
    EXPECT_TRUE(rejected.items[0].value("affiliateUrl").isEmpty());
    EXPECT_FALSE(rejected.items[0].value("itemUrl").isEmpty());
}

TEST_F(SimTest, LinksOfAnAnswerLeadToTheProduct)
{
    const Answer a = parse(get(simulator, itemSearch(simulator, "&keyword=" + encode(QStringLiteral("緑茶")) + "&hits=1")).body);
    ASSERT_EQ(a.items.size(), 1);
    const Item item = a.items[0];
    // Every link must start with the simulator's base URL followed by '/'.
    const std::string base = simulator.baseUrl();
    for (const char* field : {"itemUrl", "affiliateUrl", "shopUrl"})
        EXPECT_TRUE(item.value(field).startsWith(QString::fromStdString(base) + u'/')) << field;

    // The module marks affiliate links by putting a tag in front of the first '?'.
    QString affiliate = item.value("affiliateUrl").mid(int(base.size()));
    // Inserts the fixed tag in front of the first '?'. The simulator must still recognise the link
    // and redirect.
    affiliate.insert(affiliate.indexOf(u'?'), QStringLiteral("_UYwydy99372568"));
    const HttpResult redirect = get(simulator, affiliate.toStdString());
    EXPECT_EQ(redirect.status, 302);
    // The Location header must equal the item's URL exactly.
    EXPECT_EQ(QString::fromStdString(redirect.location), item.value("itemUrl"));

    const HttpResult page = get(simulator, item.value("itemUrl").mid(int(base.size())).toStdString());
    EXPECT_EQ(page.status, 200);
    // The item page must contain the product name in HTML-escaped form.
    EXPECT_TRUE(QString::fromStdString(page.body).contains(item.value("itemName").toHtmlEscaped()));
    EXPECT_EQ(get(simulator, item.value("shopUrl").mid(int(base.size())).toStdString()).status, 200);

    // The redirect leads only to the simulator's own pages.
    EXPECT_EQ(get(simulator, "/aff/demo-affiliate/?pc=http%3A%2F%2Fexample.com%2F").status, 404);
}

TEST_F(SimTest, MobileCarrierGivesMobileLinksAndShortCaptions)
{
    // Both carriers ask for the same 30 products of genre 100300.
    const std::string query = "&genreId=100300&hits=30";
    const Answer pc = parse(get(simulator, itemSearch(simulator, query + "&carrier=0")).body);
    const Answer mobile = parse(get(simulator, itemSearch(simulator, query + "&carrier=1")).body);
    ASSERT_EQ(pc.items.size(), 30);
    ASSERT_EQ(mobile.items.size(), 30);
    EXPECT_EQ(mobile.number("carrier"), 1);
    bool shortened = false;
    for (qsizetype i = 0; i < pc.items.size(); ++i) {
        // The carrier changes how items are shown but not which items appear or their order.
        EXPECT_EQ(mobile.items[i].value("itemCode"), pc.items[i].value("itemCode"));
        EXPECT_TRUE(mobile.items[i].value("itemUrl").contains("/m/item/"));
        EXPECT_FALSE(pc.items[i].value("itemUrl").contains("/m/item/"));
        // Mobile captions are at most 41 characters long.
        EXPECT_LE(mobile.items[i].value("itemCaption").size(), 41);
        shortened |= mobile.items[i].value("itemCaption") != pc.items[i].value("itemCaption");
    }
    // At least one caption must actually have been shortened, so the length limit is not met
    // merely because every caption was already short.
    EXPECT_TRUE(shortened);
}

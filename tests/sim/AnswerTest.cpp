// The shape of the answers, the genre search, determinism, request counting and the
// server's life cycle.
#include "SimTestSupport.h"

#include <QSet>
#include <QStringList>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

using namespace simtest;

namespace {

// Checks the layout an indenting writer produces: the declaration first, then one
// element per line, indented two spaces per level, LF line ends.
::testing::AssertionResult prettyPrinted(const std::string& body)
{
    // Converts the body so lines can be split and measured in characters. A carriage return
    // anywhere fails at once, because only LF line ends pass.
    const QString text = QString::fromStdString(body);
    if (text.contains(u'\r'))
        return ::testing::AssertionFailure() << "CR in answer";
    // Splitting on LF gives one element per line. A body that ends in LF leaves a last element
    // that is empty, which is what the final-line-end check looks for. The first element must be
    // the exact UTF-8 declaration.
    QStringList lines = text.split(u'\n');
    if (lines.first() != QLatin1String("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"))
        return ::testing::AssertionFailure() << "declaration: " << lines.first().toStdString();
    if (!lines.last().isEmpty())
        return ::testing::AssertionFailure() << "no final line end";
    // Drops the declaration and the trailing empty element, so the loop below only sees element
    // lines.
    lines.removeFirst();
    lines.removeLast();
    // depth counts the blocks still open. Tracing "<a>", "  <b>x</b>", "</a>": the first needs 0
    // spaces and raises depth to 1. The second needs 2 spaces and leaves depth at 1. The third
    // lowers depth to 0 before its check, so it needs 0 spaces.
    int depth = 0;
    for (const QString& line : lines) {
        const QString content = line.trimmed();
        const bool closing = content.startsWith(QLatin1String("</"));
        if (closing)
            --depth;
        // trimmed() removes whitespace at both ends, so trailing spaces also count against the
        // indentation. Every line must start with '<', so text wrapped onto its own line fails
        // too.
        if (line.size() - content.size() != 2 * depth || !content.startsWith(u'<'))
            return ::testing::AssertionFailure() << "indentation at: " << line.toStdString();
        // A line opens a block only if it is not a closing tag, not self-closing, and does not
        // hold its own end tag, as "<count>5</count>" does.
        const bool opensBlock = !closing && !content.endsWith(QLatin1String("/>")) && !content.contains(QLatin1String("</"));
        if (opensBlock)
            ++depth;
    }
    // A depth other than zero at the end means some element was never closed, or a closing tag had
    // no opener.
    if (depth != 0)
        return ::testing::AssertionFailure() << "unbalanced, depth " << depth;
    return ::testing::AssertionSuccess();
}

// The fields every item must carry. ItemAnswerLayout uses this list both for the exact field count
// and for the order the fields appear in the body.
const char* const kItemFields[] = {
    "itemName", "itemCode", "itemPrice", "itemCaption", "itemUrl", "affiliateUrl", "imageFlag",
    "smallImageUrl", "mediumImageUrl", "availability", "taxFlag", "postageFlag", "creditCardFlag",
    "shopOfTheYearFlag", "affiliateRate", "startTime", "endTime", "reviewCount", "reviewAverage",
    "pointRate", "pointRateStartTime", "pointRateEndTime", "shopName", "shopCode", "shopUrl", "genreId",
};

} // namespace

TEST_F(SimTest, AnswersAreWellFormedAndPrettyPrinted)
{
    // The list covers a keyword whose characters must be escaped in XML, a sorted genre search,
    // two error cases and a genre search. All of them must still arrive as HTTP 200 with a Status
    // inside the XML.
    const std::string targets[] = {
        itemSearch(simulator, "&keyword=" + encode(QStringLiteral("茶 <&>")) + "&hits=5"),
        itemSearch(simulator, "&genreId=100400&hits=30&sort=-itemPrice"),
        itemSearch(simulator, "&hits=0"),                   // ClientError
        itemSearch(simulator, "&genreId=999999"),           // NotFound
        simulator.apiPath() + "?developerId=demo-developer&operation=GenreSearch&version=2007-04-11&genreId=0",
    };
    for (const std::string& target : targets) {
        SCOPED_TRACE(target);
        // The SCOPED_TRACE above tags every failure in this loop with the target that caused it.
        const HttpResult r = get(simulator, target);
        EXPECT_EQ(r.status, 200);
        EXPECT_EQ(r.contentType, "text/xml;charset=UTF-8");
        const Answer a = parse(r.body);
        EXPECT_TRUE(a.wellFormed) << a.error.toStdString();
        EXPECT_FALSE(a.status.isEmpty());
        EXPECT_TRUE(prettyPrinted(r.body));
    }
}

TEST_F(SimTest, ItemAnswerLayout)
{
    // %2B is the encoded '+'. A raw '+' in a query would be decoded as a space, and the echoed
    // sort would no longer read "+itemPrice".
    const std::string target = itemSearch(simulator, "&keyword=" + encode(QStringLiteral("緑茶")) + "&sort=%2BitemPrice&hits=2");
    const std::string body = get(simulator, target).body;
    const Answer a = parse(body);
    ASSERT_EQ(a.status, "Success");
    EXPECT_TRUE(a.statusMsg.isEmpty());
    // An empty status message is still written, as a self-closing element.
    EXPECT_NE(body.find("<StatusMsg/>"), std::string::npos);

    // Every parameter is echoed in the order sent: value as sent, text decoded.
    const QStringList keys = {"developerId", "affiliateId", "operation", "version", "keyword", "sort", "hits"};
    // The echoed arguments must match the sent parameters one for one and in the same order.
    ASSERT_EQ(a.args.size(), keys.size());
    for (qsizetype i = 0; i < keys.size(); ++i)
        EXPECT_EQ(a.args[i].key, keys[i]);
    // value keeps the parameter exactly as it was sent, still percent-encoded, while text holds
    // the decoded form.
    EXPECT_EQ(a.args[4].value, QString::fromStdString(encode(QStringLiteral("緑茶"))));
    EXPECT_EQ(a.args[4].text, QStringLiteral("緑茶"));
    EXPECT_EQ(a.args[5].text, "+itemPrice");

    // The first child of Body holds the paging numbers, then Items.
    const size_t bodyAt = body.find("<Body>\n    <itemSearch:ItemSearch>\n      <count>");
    EXPECT_NE(bodyAt, std::string::npos);
    ASSERT_EQ(a.items.size(), 2);
    for (const auto& item : a.items) {
        // The count must equal the table's length exactly, so an item carrying extra fields fails
        // as well as one missing a field.
        EXPECT_EQ(item.size(), qsizetype(std::size(kItemFields)));
        for (const char* field : kItemFields)
            EXPECT_TRUE(item.contains(field)) << field;
    }
    // Fields appear in the service's order.
    size_t at = 0;
    // Each search starts where the previous field was found. A field found only before that point
    // is reported as missing, so the first run of fields has to follow the table's order.
    for (const char* field : kItemFields) {
        const size_t next = body.find(std::string("<") + field + ">", at);
        ASSERT_NE(next, std::string::npos) << field;
        at = next;
    }
}

TEST_F(SimTest, GenreSearchListsTheTopLevelGenres)
{
    // base leaves out genreId, and each request appends its own.
    const std::string base = simulator.apiPath() + "?developerId=demo-developer&affiliateId=demo-affiliate&operation=GenreSearch&version=2007-04-11";
    const Answer top = parse(get(simulator, base + "&genreId=0").body);
    ASSERT_EQ(top.status, "Success");
    // genreId=0 asks for the top level. This catalogue has twelve top-level genres, each with a
    // distinct non-zero id, as the set checks below confirm.
    ASSERT_EQ(top.children.size(), 12);
    QSet<int> ids;
    for (const auto& child : top.children) {
        EXPECT_EQ(child.value("genreLevel"), "1");
        EXPECT_FALSE(child.value("genreName").isEmpty());
        // Compares the first character's code unit against 0x3000, as the failure message says.
        EXPECT_GT(child.value("genreName").front().unicode(), 0x3000) << "Japanese name expected";
        ids.insert(child.value("genreId").toInt());
    }
    EXPECT_EQ(ids.size(), 12);
    EXPECT_FALSE(ids.contains(0));

    // A top-level genre has sub-genres; each of them finds products of its own.
    const int first = top.children[0].value("genreId").toInt();
    const Answer sub = parse(get(simulator, base + "&genreId=" + std::to_string(first)).body);
    EXPECT_EQ(sub.current.value("genreId").toInt(), first);
    // Every sub-genre of the first top-level genre must yield three items of that very genre. This
    // shows that a search by genre stays within it.
    ASSERT_EQ(sub.children.size(), 3);
    for (const auto& child : sub.children) {
        EXPECT_EQ(child.value("genreLevel"), "2");
        const Answer items = parse(get(simulator, itemSearch(simulator, "&hits=3&genreId=" + child.value("genreId").toStdString())).body);
        ASSERT_EQ(items.items.size(), 3);
        for (const auto& item : items.items)
            EXPECT_EQ(item.value("genreId"), child.value("genreId"));
    }

    // Three error cases: 5 is no genre and gives NotFound, a non-numeric id gives ClientError, and
    // any version other than the one used in base also gives ClientError.
    EXPECT_EQ(parse(get(simulator, base + "&genreId=5").body).status, "NotFound");
    EXPECT_EQ(parse(get(simulator, base + "&genreId=x").body).status, "ClientError");
    EXPECT_EQ(parse(get(simulator, base + "&genreId=0&version=2009-04-15").body).status, "ClientError");
}

// The second makes its catalogue on its first request (as the demo's does), not on a
// thread from the start: the answers are the same.
TEST(SimulatorDeterminism, TwoSimulatorsAnswerByteForByteAlike)
{
    // publicBase is the host written into the URLs inside answers, as the check on the first
    // answer after the loop shows.
    sim::SimulatorOptions options;
    options.publicBase = "http://sim.invalid";
    sim::Simulator a(options);
    // b differs from a only in building its catalogue lazily, so any byte difference in the
    // answers would come from that.
    options.catalogueOnFirstRequest = true;
    sim::Simulator b(options);
    ASSERT_TRUE(a.start());
    ASSERT_TRUE(b.start());
    ASSERT_NE(a.port(), b.port());
    // The targets are built from a's catalogue alone. They work on b only because both catalogues
    // come out identical.
    const std::string targets[] = {
        itemSearch(a, "&hits=30&sort=random&keyword=" + encode(QStringLiteral("セット"))),
        itemSearch(a, "&genreId=100600&sort=-updateTimestamp&page=2"),
        a.apiPath() + "?developerId=demo-developer&operation=GenreSearch&genreId=0",
        imagePath(productWithImage(a.catalogue(), sim::ImageFormat::Jpeg), 128),
        imagePath(productWithImage(a.catalogue(), sim::ImageFormat::Png), 64),
        imagePath(productWithImage(a.catalogue(), sim::ImageFormat::Gif), 64),
    };
    for (const std::string& target : targets) {
        SCOPED_TRACE(target);
        const HttpResult ra = get(a, target);
        const HttpResult rb = get(b, target);
        EXPECT_EQ(ra.status, 200);
        EXPECT_EQ(rb.status, 200);
        EXPECT_FALSE(ra.body.empty());
        // Whole bodies are compared, including the raw bytes of the JPEG, PNG and GIF pictures.
        EXPECT_TRUE(ra.body == rb.body);
    }
    EXPECT_NE(get(a, targets[0]).body.find("http://sim.invalid/item/"), std::string::npos);
}

// Clients that all arrive before the catalogue is made wait for the one catalogue and
// get the same answer.
TEST(SimulatorDeterminism, FirstRequestsAtOnceShareTheCatalogueMadeOnDemand)
{
    sim::SimulatorOptions options;
    options.catalogueOnFirstRequest = true;
    sim::Simulator simulator(options);
    ASSERT_TRUE(simulator.start());
    const std::string target = itemSearch(simulator, "&hits=30&genreId=100600");
    // The vector is sized before any thread starts, and each thread writes only its own element.
    // The references the lambdas capture therefore stay valid, and no two threads share a slot.
    std::vector<HttpResult> results(4);
    std::vector<std::thread> clients;
    for (HttpResult& result : results)
        clients.emplace_back([&simulator, &target, &result] { result = get(simulator, target); });
    for (std::thread& client : clients)
        client.join();
    // All four answers must equal the first, byte for byte, so every client saw the same single
    // catalogue.
    for (const HttpResult& result : results) {
        EXPECT_EQ(result.status, 200);
        EXPECT_TRUE(result.body == results.front().body);
    }
    const Answer answer = parse(results.front().body);
    EXPECT_EQ(answer.status, "Success");
    EXPECT_FALSE(answer.items.isEmpty());
}

TEST(SimulatorOptionsTest, CompactAnswersAndOwnPathAndIdentifiers)
{
    sim::SimulatorOptions options;
    // With pretty printing off, the answer has no indented lines, which is what the "\n  " search
    // checks.
    options.prettyPrint = false;
    options.apiPath = "/api/search";
    options.developerIds = {"dev-1"};
    options.affiliateIds = {"aff-1"};
    sim::Simulator simulator(options);
    ASSERT_TRUE(simulator.start());
    // apiUrl is baseUrl followed by the configured apiPath.
    EXPECT_EQ(simulator.apiUrl(), simulator.baseUrl() + "/api/search");

    const std::string target = "/api/search?developerId=dev-1&affiliateId=aff-1&operation=ItemSearch&genreId=100400&hits=3";
    const HttpResult r = get(simulator, target);
    const Answer a = parse(r.body);
    EXPECT_EQ(a.status, "Success");
    EXPECT_EQ(a.items.size(), 3);
    EXPECT_EQ(r.body.find("\n  "), std::string::npos) << "no indentation";
    // Setting developerIds replaces the accepted list, so the demo developer id is now refused
    // with ClientError.
    EXPECT_EQ(parse(get(simulator, "/api/search?developerId=demo-developer&operation=ItemSearch").body).status, "ClientError");
    // The default path no longer exists under this configuration and gets a plain HTTP 404, not a
    // service status.
    EXPECT_EQ(get(simulator, "/services/rest?developerId=dev-1&operation=ItemSearch").status, 404);
}

TEST_F(SimTest, CountsRequestsAndKeepsTheirTargets)
{
    const std::string search = itemSearch(simulator, "&keyword=" + encode(QStringLiteral("緑茶")) + "&sort=%2BitemPrice");
    get(simulator, search);
    get(simulator, "/img/64/100001.jpg");
    get(simulator, search + "&page=2");
    get(simulator, "/_sim/stats");  // control requests are not counted

    // Three requests are counted: two searches and one picture. The /_sim/stats request is left
    // out.
    EXPECT_EQ(simulator.requestCount(), 3);
    // Counting by path ignores the query, so both searches count under apiPath. A picture path
    // without a query matches exactly.
    EXPECT_EQ(simulator.requestCount(simulator.apiPath()), 2);
    EXPECT_EQ(simulator.requestCount("/img/64/100001.jpg"), 1);
    EXPECT_EQ(simulator.requestCount("/nowhere"), 0);
    EXPECT_EQ(simulator.lastTarget(), search + "&page=2");  // exactly as sent, still encoded
    const std::vector<std::string> expected = {search, "/img/64/100001.jpg", search + "&page=2"};
    EXPECT_EQ(simulator.targets(), expected);

    // resetCounters clears both the count and the remembered targets.
    simulator.resetCounters();
    EXPECT_EQ(simulator.requestCount(), 0);
    EXPECT_TRUE(simulator.lastTarget().empty());
}

TEST(SimulatorLifeCycle, StartsStopsAndRestarts)
{
    sim::Simulator a;
    EXPECT_FALSE(a.isRunning());
    // Before start the port reads 0. After start it is the port actually bound.
    EXPECT_EQ(a.port(), 0);
    ASSERT_TRUE(a.start());
    EXPECT_TRUE(a.isRunning());
    EXPECT_GT(a.port(), 0);
    EXPECT_EQ(a.baseUrl(), "http://127.0.0.1:" + std::to_string(a.port()));

    // A taken port is reported, not hidden.
    sim::SimulatorOptions same;
    // b asks for a's port while a still holds it. start() fails, and b does not claim to be
    // running.
    same.port = a.port();
    sim::Simulator b(same);
    EXPECT_FALSE(b.start());
    EXPECT_FALSE(b.isRunning());

    const int oldPort = a.port();
    a.stop();
    EXPECT_FALSE(a.isRunning());
    // get with a bare port returns status -1 when nothing accepts the connection.
    EXPECT_EQ(get(oldPort, "/").status, -1);
    ASSERT_TRUE(a.start());
    // After the restart the port may differ from oldPort, so this request goes through a rather
    // than oldPort.
    EXPECT_EQ(get(a, "/").status, 200);
}

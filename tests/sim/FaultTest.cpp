// Misbehaviour on request: each kind does what it says, for as many requests as asked,
// and a stalled connection never keeps the simulator from stopping.
#include "SimTestSupport.h"

#include <QImage>
#include <QXmlStreamReader>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

using namespace simtest;
using Clock = std::chrono::steady_clock;

namespace {

long long millisecondsSince(Clock::time_point start)
{
    // Elapsed whole milliseconds on the steady clock, which wall-clock changes cannot move.
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

bool wellFormed(const std::string& body)
{
    // Reads every token to the end. hasError() then reports any XML error, including input that
    // stops before the document is complete.
    QXmlStreamReader reader(QByteArray::fromStdString(body));
    while (!reader.atEnd())
        reader.readNext();
    return !reader.hasError();
}

// normal() is itself a search request. Each test therefore calls it before adding faults, or it
// would use up the first fault.
class FaultTest : public SimTest {
protected:
    std::string search() const { return itemSearch(simulator, "&genreId=100400&hits=30"); }
    std::string normal() { return get(simulator, search()).body; }
};

} // namespace

TEST_F(FaultTest, DelayThenNormalAnswer)
{
    const std::string expected = normal();
    // The delay applies to the next request only, which is why the second timed request below has
    // to finish in under 300 ms.
    simulator.addFault(sim::Fault::delay(300));
    Clock::time_point start = Clock::now();
    const HttpResult delayed = get(simulator, search());
    EXPECT_GE(millisecondsSince(start), 300);
    EXPECT_EQ(delayed.status, 200);
    EXPECT_EQ(delayed.body, expected);

    start = Clock::now();
    get(simulator, search());
    EXPECT_LT(millisecondsSince(start), 300);
}

TEST_F(FaultTest, StatusEmptyTruncatedMalformedAndOversized)
{
    const std::string expected = normal();
    ASSERT_TRUE(wellFormed(expected));

    // Each status fault answers with that HTTP code, and its body carries the code's number.
    for (const int code : {404, 500}) {
        simulator.addFault(sim::Fault::status(code));
        const HttpResult r = get(simulator, search());
        EXPECT_EQ(r.status, code);
        EXPECT_NE(r.body.find(std::to_string(code)), std::string::npos);
    }

    simulator.addFault(sim::Fault::emptyBody());
    const HttpResult empty = get(simulator, search());
    EXPECT_EQ(empty.status, 200);
    EXPECT_TRUE(empty.body.empty());
    // An empty-body fault is a valid 200 answer with Content-Length 0, not a dropped connection.
    EXPECT_EQ(empty.contentLength, 0);

    simulator.addFault(sim::Fault::truncated());
    const HttpResult truncated = get(simulator, search());
    EXPECT_EQ(truncated.status, 200);
    // A truncated answer is a complete HTTP message with a matching Content-Length. Its body is a
    // prefix of the normal one, longer than half of it, and it is cut inside a tag: the last '<'
    // comes after the last '>'.
    EXPECT_EQ(truncated.contentLength, (long long)truncated.body.size());  // a complete HTTP answer
    EXPECT_GT(truncated.body.size(), expected.size() / 2);
    EXPECT_LT(truncated.body.size(), expected.size());
    EXPECT_EQ(expected.compare(0, truncated.body.size(), truncated.body), 0);
    EXPECT_NE(truncated.body.rfind('<'), std::string::npos);
    EXPECT_GT(truncated.body.rfind('<'), truncated.body.rfind('>'));  // cut inside a tag
    EXPECT_FALSE(wellFormed(truncated.body));

    simulator.addFault(sim::Fault::malformed());
    const HttpResult malformed = get(simulator, search());
    EXPECT_EQ(malformed.status, 200);
    EXPECT_FALSE(wellFormed(malformed.body));
    // The malformed body contains a 0xFF byte, which is never valid UTF-8. A round trip through
    // QString therefore changes the bytes.
    EXPECT_NE(malformed.body.find('\xFF'), std::string::npos);
    EXPECT_FALSE(QString::fromUtf8(QByteArray::fromStdString(malformed.body)).toUtf8() == QByteArray::fromStdString(malformed.body));

    // 3 << 20 is 3145728 bytes. The oversized answer reaches at least that size yet stays
    // well-formed, with count matching the more than 1000 items.
    const long long size = 3ll << 20;
    simulator.addFault(sim::Fault::oversized(size));
    const HttpResult big = get(simulator, search(), 30);
    EXPECT_EQ(big.status, 200);
    EXPECT_GE((long long)big.body.size(), size);
    const Answer a = parse(big.body);
    EXPECT_TRUE(a.wellFormed);
    EXPECT_GT(a.items.size(), 1000);
    EXPECT_EQ(a.number("count"), a.items.size());

    // Every fault was used up: the next answer is the normal one.
    EXPECT_EQ(simulator.pendingFaults(), 0);
    EXPECT_EQ(get(simulator, search()).body, expected);
}

TEST_F(FaultTest, CountAndScope)
{
    const std::string expected = normal();
    // times(2) makes the fault serve two requests, and the third search is normal again.
    simulator.addFault(sim::Fault::status(500).times(2));
    EXPECT_EQ(get(simulator, search()).status, 500);
    EXPECT_EQ(get(simulator, search()).status, 500);
    EXPECT_EQ(get(simulator, search()).body, expected);

    // An image fault leaves the search alone; a search fault leaves the pictures alone.
    const std::string picture = imagePath(productWithImage(simulator.catalogue(), sim::ImageFormat::Jpeg), 128);
    // Scope decides which requests a fault waits for. The image-scoped truncation passes over the
    // search and hits the first picture, while the 404 fault serves the search.
    simulator.addFault(sim::Fault::truncated().on(sim::Fault::Scope::Images));
    simulator.addFault(sim::Fault::status(404));
    EXPECT_EQ(get(simulator, search()).status, 404);
    const HttpResult cut = get(simulator, picture);
    EXPECT_EQ(cut.status, 200);
    const HttpResult whole = get(simulator, picture);
    QImage image;
    EXPECT_TRUE(image.loadFromData(QByteArray::fromStdString(whole.body)));
    // A truncated picture is exactly half the whole picture's bytes, with integer division, and it
    // is a prefix of the whole picture.
    EXPECT_EQ(cut.body.size(), whole.body.size() / 2);
    EXPECT_EQ(whole.body.compare(0, cut.body.size(), cut.body), 0);

    // A lasting fault stays until cleared.
    simulator.addFault(sim::Fault::emptyBody().on(sim::Fault::Scope::Any).always());
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(get(simulator, search()).body.empty());
    EXPECT_TRUE(get(simulator, picture).body.empty());
    EXPECT_EQ(simulator.pendingFaults(), 1);
    simulator.clearFaults();
    EXPECT_EQ(get(simulator, search()).body, expected);
}

TEST_F(FaultTest, OversizedPicture)
{
    const sim::Product& product = productWithImage(simulator.catalogue(), sim::ImageFormat::Png);
    simulator.addFault(sim::Fault::oversized().on(sim::Fault::Scope::Images));
    const HttpResult r = get(simulator, imagePath(product, 64));
    QImage image;
    ASSERT_TRUE(image.loadFromData(QByteArray::fromStdString(r.body)));
    // An oversized picture is still a decodable PNG, 2048 by 2048 pixels.
    EXPECT_EQ(image.size(), QSize(2048, 2048));
}

TEST_F(FaultTest, CloseEarlySendsPartThenDrops)
{
    const std::string expected = normal();
    // The headers always announce the full length. Then 0 bytes, 1000 bytes, or half the body (for
    // -1) are sent before the connection closes.
    for (const long long part : {0ll, 1000ll, -1ll}) {
        SCOPED_TRACE(part);
        simulator.addFault(sim::Fault::closeEarly(part));
        RawConnection connection(simulator.port());
        ASSERT_TRUE(connection.sendGet(search()));
        connection.readUntilQuiet(2000);
        EXPECT_TRUE(connection.closedByPeer());
        EXPECT_EQ(connection.received().rfind("HTTP/1.1 200", 0), 0u);
        EXPECT_EQ(connection.contentLength(), (long long)expected.size());
        const size_t sent = part < 0 ? expected.size() / 2 : size_t(part);
        EXPECT_EQ(connection.body(), expected.substr(0, sent));
    }
}

TEST_F(FaultTest, StallKeepsTheConnectionOpenUntilReleased)
{
    const std::string expected = normal();
    // A stall sends the headers and part bytes, then holds the connection open. The 300 ms of
    // quiet ends the read while the peer is still connected.
    for (const long long part : {0ll, 100ll}) {
        SCOPED_TRACE(part);
        simulator.addFault(sim::Fault::stall(part));
        RawConnection connection(simulator.port());
        ASSERT_TRUE(connection.sendGet(search()));
        connection.readUntilQuiet(300);
        EXPECT_FALSE(connection.closedByPeer());
        EXPECT_EQ(connection.received().rfind("HTTP/1.1 200", 0), 0u);
        EXPECT_EQ(connection.contentLength(), (long long)expected.size());
        EXPECT_EQ(connection.body(), expected.substr(0, size_t(part)));

        // Clearing the faults lets go of the stalled connection without sending more.
        simulator.clearFaults();
        connection.readUntilQuiet(2000);
        EXPECT_TRUE(connection.closedByPeer());
        EXPECT_EQ(connection.body(), expected.substr(0, size_t(part)));
    }
}

TEST(SimulatorStall, DestroyingWithStalledClientsReturnsPromptly)
{
    auto simulator = std::make_unique<sim::Simulator>();
    ASSERT_TRUE(simulator->start());
    // always() makes every one of the three requests stall after 50 bytes.
    simulator->addFault(sim::Fault::stall(50).always());
    std::vector<std::unique_ptr<RawConnection>> connections;
    for (int i = 0; i < 3; ++i) {
        connections.push_back(std::make_unique<RawConnection>(simulator->port()));
        ASSERT_TRUE(connections.back()->sendGet(simulator->apiPath() + "?developerId=demo-developer&operation=GenreSearch"));
    }
    // Every stalled answer has begun before the simulator goes.
    for (auto& c : connections) {
        // Waiting for the 50 bytes ensures each handler is inside its stall before the simulator
        // is destroyed.
        c->readUntilQuiet(300);
        ASSERT_EQ(c->body().size(), 50u);
    }
    const Clock::time_point start = Clock::now();
    simulator.reset();
    // Destruction has to end all three stalled handlers within 500 ms, and each client must then
    // see its connection closed.
    EXPECT_LT(millisecondsSince(start), 500);
    for (auto& c : connections) {
        c->readUntilQuiet(1000);
        EXPECT_TRUE(c->closedByPeer());
    }
}

// The service's own statuses: a well-formed header-only answer with the parameters
// echoed, for the search endpoint only, from code or from the control endpoint.
TEST_F(FaultTest, ServiceStatuses)
{
    const std::string expected = normal();
    struct Case {
        // An empty control string means the case adds its fault from code. Otherwise the case
        // sends the control request and leaves its fault unused.
        std::string control; // empty: added from code
        sim::Fault fault;
        QString status, message;
    };
    const Case cases[] = {
        {"", sim::Fault::service("ServerError", QStringLiteral("内部エラー")), "ServerError", QStringLiteral("内部エラー")},
        {"", sim::Fault::service("AccessForbidden"), "AccessForbidden", ""},
        {"/_sim/fault?kind=service&status=Maintenance&msg=" + encode(QStringLiteral("メンテナンス中")), {}, "Maintenance",
         QStringLiteral("メンテナンス中")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status.toStdString());
        if (c.control.empty())
            simulator.addFault(c.fault);
        else
            ASSERT_EQ(get(simulator, c.control).status, 200);
        const HttpResult r = get(simulator, search());
        EXPECT_EQ(r.status, 200);
        const Answer a = parse(r.body);
        EXPECT_TRUE(a.wellFormed);
        EXPECT_EQ(a.status, c.status);
        EXPECT_EQ(a.statusMsg, c.message);
        EXPECT_TRUE(a.items.isEmpty());
        EXPECT_FALSE(a.args.isEmpty());
        // A service fault serves one search and is used up, so the next search is normal.
        EXPECT_EQ(get(simulator, search()).body, expected);
    }
    // Pictures are not the service's answers: one aimed at any request leaves them be.
    simulator.addFault(sim::Fault::service("Maintenance").on(sim::Fault::Scope::Any));
    const HttpResult picture = get(simulator, imagePath(productWithImage(simulator.catalogue(), sim::ImageFormat::Gif), 64));
    EXPECT_EQ(picture.status, 200);
    EXPECT_FALSE(QImage::fromData(QByteArray::fromStdString(picture.body)).isNull());
    EXPECT_EQ(get(simulator, "/_sim/fault?kind=service").status, 400); // no status
}

TEST_F(FaultTest, ControlEndpoint)
{
    const std::string expected = normal();
    // Faults can also be added over HTTP: a 503 for two requests, and a 200 ms delay for pictures
    // only.
    EXPECT_EQ(get(simulator, "/_sim/fault?kind=status&code=503&count=2").status, 200);
    EXPECT_EQ(get(simulator, "/_sim/fault?kind=delay&ms=200&scope=images").status, 200);
    EXPECT_EQ(simulator.pendingFaults(), 2);
    EXPECT_EQ(get(simulator, search()).status, 503);
    EXPECT_EQ(get(simulator, search()).status, 503);
    EXPECT_EQ(get(simulator, search()).body, expected);
    const Clock::time_point start = Clock::now();
    get(simulator, imagePath(productWithImage(simulator.catalogue(), sim::ImageFormat::Gif), 64));
    EXPECT_GE(millisecondsSince(start), 200);
    // The to parameter is percent-decoded and returned as the Location of a 301.
    EXPECT_EQ(get(simulator, "/_sim/fault?kind=redirect&code=301&to=http%3A%2F%2Fx.test%2Fp").status, 200);
    const HttpResult moved = get(simulator, search());
    EXPECT_EQ(moved.status, 301);
    EXPECT_EQ(moved.location, "http://x.test/p");

    // Each request here is refused with 400 and a body explaining why. These cover an unknown
    // kind, a non-numeric delay, a success code used as a fault, an unknown scope, and redirects
    // missing or misusing their code. None of them adds a fault.
    for (const char* bad : {"/_sim/fault?kind=explode", "/_sim/fault?kind=delay&ms=soon", "/_sim/fault?kind=status&code=200",
                            "/_sim/fault?kind=stall&scope=everything", "/_sim/fault?kind=redirect",
                            "/_sim/fault?kind=redirect&code=200&to=%2F"}) {
        SCOPED_TRACE(bad);
        const HttpResult r = get(simulator, bad);
        EXPECT_EQ(r.status, 400);
        EXPECT_FALSE(r.body.empty());
    }
    // Zero pending also relies on the 503s, the picture delay and the redirect each having been
    // used up above.
    EXPECT_EQ(simulator.pendingFaults(), 0);

    get(simulator, "/_sim/fault?kind=empty&count=0");
    EXPECT_EQ(get(simulator, "/_sim/clear").status, 200);
    EXPECT_EQ(get(simulator, search()).body, expected);

    // /_sim/ids changes the accepted developer and affiliate ids while the simulator runs.
    EXPECT_EQ(get(simulator, "/_sim/ids?developer=dev-x&affiliate=aff-x").status, 200);
    const Answer a = parse(get(simulator, simulator.apiPath() + "?developerId=dev-x&affiliateId=aff-x&operation=ItemSearch&genreId=100400&hits=1").body);
    EXPECT_EQ(a.status, "Success");

    const HttpResult stats = get(simulator, "/_sim/stats");
    // The stats body includes the same request count that requestCount() returns.
    EXPECT_NE(stats.body.find("requests=" + std::to_string(simulator.requestCount())), std::string::npos);
}

// Several clients at once while faults come and go; run under ThreadSanitizer this
// checks the simulator's own locking.
TEST_F(FaultTest, ConcurrentClients)
{
    const std::string expected = normal();
    std::vector<std::thread> clients;
    std::atomic<int> normalAnswers{0};
    for (int t = 0; t < 4; ++t)
        clients.emplace_back([&] {
            for (int i = 0; i < 10; ++i)
                if (get(simulator, search()).body == expected)
                    ++normalAnswers;
        });
    for (int i = 0; i < 10; ++i) {
        simulator.addFault(sim::Fault::emptyBody());
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    for (std::thread& t : clients)
        t.join();
    // Four clients making ten searches each, plus the normal() call at the start, make 41 counted
    // requests.
    EXPECT_EQ(simulator.requestCount(), 41);
    // Each empty-body fault serves one search or stays pending. So the normal answers plus the
    // faults used up must account for all 40 client searches. For example, 3 faults still pending
    // means 33 normal answers.
    EXPECT_EQ(normalAnswers.load() + (10 - simulator.pendingFaults()), 40);
}

TEST_F(FaultTest, ManyStalledPictureClientsLeaveTheOthersAnswered)
{
    // More stalled picture clients than a fixed pool of server threads would hold.
    constexpr int kStalled = 40;
    // Forty picture requests each use up one count of the fault, stalling after 10 bytes, so the
    // fault is spent once all of them have arrived.
    simulator.addFault(sim::Fault::stall(10).on(sim::Fault::Scope::Images).times(kStalled));
    const sim::Product& product = productWithImage(simulator.catalogue(), sim::ImageFormat::Png);
    std::vector<std::unique_ptr<RawConnection>> stalled;
    for (int i = 0; i < kStalled; ++i) {
        stalled.push_back(std::make_unique<RawConnection>(simulator.port()));
        ASSERT_TRUE(stalled.back()->sendGet(imagePath(product, 64)));
    }
    for (auto& c : stalled) {
        c->readUntilQuiet(20);
        ASSERT_EQ(c->body().size(), 10u); // every one has begun and stalls
    }
    // Another picture and a search are answered whole while all of them stall.
    const HttpResult picture = get(simulator, imagePath(product, 64), 5);
    EXPECT_EQ(picture.status, 200);
    EXPECT_GT(picture.body.size(), 10u);
    EXPECT_EQ(get(simulator, search(), 5).body, normal());
    // Clearing releases the forty stalled connections before the fixture is torn down.
    simulator.clearFaults();
}

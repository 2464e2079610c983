/*
 * Tests of the HTTP client: its static helpers splitUrl, encodeTarget and cachePathFor are checked
 * on tables, then real requests go to the fixture's simulator into memory, into files and through
 * the download cache. Faults supply error statuses, empty, short, oversized, stalled and
 * redirected answers, and each test checks the return value, the status code, the received count
 * and what is left on disk. kAnswerLimit bounds bodies kept in memory or in the cache and
 * kFileLimit bounds files. request takes host, port, object, a mode that is 0 for memory and 1 for
 * a file, a target path and an optional cancel flag.
 */
#include "CTovAffWebAccess.h"
#include "CTqmCommon.h"
#include "QtPrinters.h"
#include "SearchFixture.h"
#include "sim/SiteLinks.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <functional>
#include <thread>

namespace {

using WebAccess = SearchFixture;

// The object part of an API request: the simulator's API path, "?" and the query; host and port
// are passed to request separately.
QString apiObject(const sim::Simulator& s, const QString& query)
{
    return QString::fromStdString(s.apiPath()) + "?" + query;
}

// The picture of the first product that has one in JPEG.
QString jpegUrl(const sim::Simulator& s, int size)
{
    const auto& products = s.catalogue().products();
    const sim::Product& product = *std::find_if(products.begin(), products.end(), [](const sim::Product& p) {
        return p.hasImage && p.imageFormat == sim::ImageFormat::Jpeg;
    });
    // The simulator's own link builder makes the picture address at the given size.
    return sim::SiteLinks(QString::fromStdString(s.baseUrl())).imageUrl(product, size);
}

// A search query with a genre and 3 hits, which the simulator answers with items.
const QString kItemQuery = "developerId=demo-developer&affiliateId=demo-affiliate&operation=ItemSearch"
                           "&version=2009-04-15&keyword=&genreId=100400&hits=3";

TEST(WebAccessUnit, SplitsUrls)
{
    // splitUrl gives 1 with host, port (80 when none is given) and object, which is everything
    // from the first "/" after the host, query included; no path or no scheme gives 0, digits
    // before a stray character are kept ("81x" reads as 81), and a port above 65535 is refused
    // instead of being cut down into the quint16.
    struct Case { QString url; int ok; QString host; int port; QString object; };
    const Case cases[] = {
        {"http://h:8080/a/b", 1, "h", 8080, "/a/b"},
        {"http://example.test/p?q=1&r=/x", 1, "example.test", 80, "/p?q=1&r=/x"},
        {"http://h", 0, "", 0, ""},
        {"h/a/b", 0, "", 0, ""},
        {"http://h:81x/", 1, "h", 81, "/"},
        {"http://h:65535/", 1, "h", 65535, "/"},
        {"http://h:65536/", 0, "", 0, ""}, // not wrapped round to 0
        {"http://h:70080/", 0, "", 0, ""},
    };
    for (const Case& c : cases) {
        QString host, object;
        quint16 port = 0;
        EXPECT_EQ(CTovAffWebAccess::splitUrl(c.url, host, port, object), c.ok) << c.url.toStdString();
        if (c.ok) {
            EXPECT_EQ(host, c.host);
            EXPECT_EQ(port, c.port);
            EXPECT_EQ(object, c.object);
        }
    }
}

TEST(WebAccessUnit, EncodesOnlyWhatCannotStandInARequestTarget)
{
    struct Case { QString object; QByteArray sent; };
    // Space, "#", controls, characters outside ASCII as their UTF-8 bytes, and "\"<>[\\]^`{|}" are
    // percent-encoded; existing %XX sequences and the punctuation in the second row are sent as
    // they are.
    const Case cases[] = {
        {"/r?developerId=a b#c&affiliateId=x", "/r?developerId=a%20b%23c&affiliateId=x"},
        {"/r?k=%E3%81%82&v=a+b~_.-!$'()*,;=:@/?", "/r?k=%E3%81%82&v=a+b~_.-!$'()*,;=:@/?"},
        {QString::fromUtf8("/r?name=楽天"), "/r?name=%E6%A5%BD%E5%A4%A9"},
        {QString("/r?c=") + QChar(0x01) + QChar(0x7F) + "\t\r\n", "/r?c=%01%7F%09%0D%0A"},
        {"/r?q=\"<>[\\]^`{|}", "/r?q=%22%3C%3E%5B%5C%5D%5E%60%7B%7C%7D"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CTovAffWebAccess::encodeTarget(c.object), c.sent) << c.object.toStdString();
}

TEST(WebAccessUnit, CachePathsStayInsideTheCacheFolder)
{
    tovtest::TempRoot root;
    const QString cache = CTqmCommon::getProductFolder(CTqmCommon::DownloadCache, 0);
    struct Case { QString object; QString relative; };
    // The cache name is "AFF\" followed by the object with "/" turned into "\" and "?" into "_",
    // plus ".xml". A segment that is exactly "." or ".." has its dots written as %2E, so
    // "/a/./b/.." gives "a\%2E\b\...xml": the last ".." only survives because ".xml" is appended
    // to it.
    const Case cases[] = {
        {"/p/q?a=1&b=2", "AFF\\p\\q_a=1&b=2.xml"},
        {"/rest?developerId=../../../etc/x&g=0", "AFF\\rest_developerId=..\\%2E%2E\\%2E%2E\\etc\\x&g=0.xml"},
        {"/a/./b/..", "AFF\\a\\%2E\\b\\...xml"},
        {"//abs/path", "AFF\\\\abs\\path.xml"},
    };
    for (const Case& c : cases) {
        const QString path = CTovAffWebAccess::cachePathFor(c.object);
        EXPECT_EQ(path, cache + c.relative) << c.object.toStdString();
        // Once cleaned, every cache path must still start with the cache folder followed by "/".
        const QString native = QDir::cleanPath(CTqmCommon::getNativePath(path));
        EXPECT_TRUE(native.startsWith(QDir::cleanPath(CTqmCommon::getNativePath(cache)) + "/"))
            << native.toStdString();
    }
}

TEST_F(WebAccess, FetchesIntoMemoryAndRefusesBadAnswers)
{
    CTovAffWebAccess web;
    // A return of 1 means the whole body is in memory, and getReceived counts exactly its bytes.
    ASSERT_EQ(web.request("127.0.0.1", quint16(simulator.port()), apiObject(simulator, kItemQuery), 0, "", nullptr), 1);
    EXPECT_TRUE(web.getResponseText().contains("<itemName>"));
    EXPECT_EQ(web.getReceived(), quint32(web.getResponse().size()));

    struct Case { const char* name; sim::Fault fault; };
    const Case cases[] = {
        {"404", sim::Fault::status(404)}, {"500", sim::Fault::status(500)}, {"empty", sim::Fault::emptyBody()},
        {"closed early", sim::Fault::closeEarly(100)},
        {"over the answer limit", sim::Fault::oversized(CTovAffWebAccess::kAnswerLimit + 1)},
    };
    // One client is reused, so each failure must also clear the body that the earlier success
    // left.
    for (const Case& c : cases) {
        simulator.addFault(c.fault);
        EXPECT_EQ(web.request("127.0.0.1", quint16(simulator.port()), apiObject(simulator, kItemQuery), 0, "", nullptr), 0)
            << c.name;
        EXPECT_TRUE(web.getResponse().isEmpty()) << c.name;
    }
    // A status of 400 or more is refused before the body is read.
    simulator.addFault(sim::Fault::status(404));
    web.request("127.0.0.1", quint16(simulator.port()), apiObject(simulator, kItemQuery), 0, "", nullptr);
    // Nothing of the body is counted, and the status code stays readable after the refusal.
    EXPECT_EQ(web.getReceived(), 0u);
    EXPECT_EQ(web.getStatusCode(), 404);
    // Nobody listening.
    int deadPort = 0;
    {
        // The port is taken while SilentPort exists and is closed at the end of the block, so
        // nobody is listening on it afterwards.
        SilentPort closed;
        deadPort = closed.port();
    }
    EXPECT_EQ(web.request("127.0.0.1", quint16(deadPort), "/x", 0, "", nullptr), 0);
    // An empty host fails too.
    EXPECT_EQ(web.request("", 80, "/x", 0, "", nullptr), 0);
    // A port that is not one fails instead of wrapping round to another.
    const long long before = simulator.requestCount();
    // Passed as an int, the simulator's port plus 65536 would land on the simulator's own port if
    // it were cut to 16 bits; the unchanged request count shows that neither this call nor the -1
    // one connected.
    EXPECT_EQ(web.request("127.0.0.1", simulator.port() + 65536, apiObject(simulator, kItemQuery), 0, "", nullptr), 0);
    EXPECT_EQ(web.request("127.0.0.1", -1, apiObject(simulator, kItemQuery), 0, "", nullptr), 0);
    EXPECT_EQ(simulator.requestCount(), before);
}

TEST_F(WebAccess, RedirectsAreFollowedAFewTimesToHttpOnly)
{
    // The picture is the target of the redirects that should succeed.
    const QString image = jpegUrl(simulator, 128);
    const QString self = QString::fromStdString(simulator.apiUrl());
    struct Case { const char* name; sim::Fault fault; bool ok; };
    const Case cases[] = {
        {"to the picture", sim::Fault::redirect(image), true},
        {"twice", sim::Fault::redirect(self).times(2), true},
        {"for ever", sim::Fault::redirect(self).always(), false},
        {"to a file", sim::Fault::redirect("file:///etc/passwd"), false},
        {"to ftp", sim::Fault::redirect("ftp://127.0.0.1/x.jpg"), false},
        {"no location", sim::Fault::redirect(""), false},
    };
    // Every case starts without faults; a redirect repeated for ever must fail, as must redirects
    // to a non-HTTP scheme or with an empty location, and a failure writes no file.
    for (const Case& c : cases) {
        simulator.clearFaults();
        // Only the first request of the probe is redirected to the picture.
        simulator.addFault(c.fault.on(sim::Fault::Scope::Api));
        if (QByteArray(c.name) == "twice")
            simulator.addFault(sim::Fault::redirect(image));
        tovtest::TempRoot root;
        // toModulePath turns the temporary native path into the form the client's file argument
        // takes.
        const QString target = CTqmCommon::toModulePath(root.file("pic.jpg"));
        CTovAffWebAccess web;
        EXPECT_EQ(web.requestUrl(self + "?x=1", 1, target), c.ok ? 1 : 0) << c.name;
        EXPECT_EQ(QImage(root.file("pic.jpg")).isNull(), !c.ok) << c.name;
        EXPECT_EQ(QFileInfo::exists(root.file("pic.jpg")), c.ok) << c.name;
    }
    simulator.clearFaults();
}

TEST_F(WebAccess, PicturesOverTheFileLimitAreRefused)
{
    // A picture twice the answer limit is still stored, since a file is bounded by kFileLimit
    // only; one byte over kFileLimit is refused and leaves no file.
    const QString url = jpegUrl(simulator, 128);
    CTovAffWebAccess web;
    simulator.addFault(sim::Fault::oversized(CTovAffWebAccess::kAnswerLimit * 2).on(sim::Fault::Scope::Images));
    EXPECT_EQ(web.requestUrl(url, 1, CTqmCommon::toModulePath(root.file("big.jpg"))), 1); // over the answer limit only
    simulator.addFault(sim::Fault::oversized(CTovAffWebAccess::kFileLimit + 1).on(sim::Fault::Scope::Images));
    EXPECT_EQ(web.requestUrl(url, 1, CTqmCommon::toModulePath(root.file("huge.jpg"))), 0);
    EXPECT_FALSE(QFileInfo::exists(root.file("huge.jpg")));
}

// A limit is the largest body taken: exactly that many bytes pass, one more does not,
// into memory, into the download cache and into a file alike.
TEST_F(WebAccess, ABodyOfExactlyTheLimitIsTakenAndOneByteMoreIsNot)
{
    QString host, object;
    quint16 port = 0;
    // The picture address is split once so every case requests the same object.
    ASSERT_TRUE(CTovAffWebAccess::splitUrl(jpegUrl(simulator, 128), host, port, object));
    struct Case {
        const char* name;
        qint64 limit;
        std::function<int(CTovAffWebAccess&, const QString& file)> fetch;
    };
    // One route for each way of taking a body, each with the limit it must keep.
    const Case cases[] = {
        {"answer into memory", CTovAffWebAccess::kAnswerLimit,
         [&](CTovAffWebAccess& web, const QString&) { return web.request(host, port, object, 0, "", nullptr); }},
        {"answer into the cache", CTovAffWebAccess::kAnswerLimit,
         [&](CTovAffWebAccess& web, const QString&) {
             QFile::remove(CTqmCommon::getNativePath(CTovAffWebAccess::cachePathFor(object))); // asked afresh
             return web.requestCached(host, object, port, 1);
         }},
        {"file", CTovAffWebAccess::kFileLimit,
         [&](CTovAffWebAccess& web, const QString& file) {
             return web.request(host, port, object, 1, CTqmCommon::toModulePath(file), nullptr);
         }},
    };
    for (const Case& c : cases) {
        // With extra 0 the body is exactly the limit and must be taken; with extra 1 it is one
        // byte more and the fetch must return 0.
        for (const qint64 extra : {0, 1}) {
            SCOPED_TRACE(std::string(c.name) + (extra ? " over the limit" : " at the limit"));
            const QString file = root.file(QStringLiteral("limit%1.jpg").arg(extra));
            simulator.addFault(sim::Fault::oversized(c.limit + extra).on(sim::Fault::Scope::Images));
            CTovAffWebAccess web;
            EXPECT_EQ(c.fetch(web, file), extra ? 0 : 1);
            if (extra)
                continue;
            // At the limit every byte is counted and kept, in the file for the file route and in
            // memory for the other two.
            EXPECT_EQ(qint64(web.getReceived()), c.limit);
            if (c.limit == CTovAffWebAccess::kFileLimit)
                EXPECT_EQ(QFileInfo(file).size(), c.limit);
            else
                EXPECT_EQ(web.getResponse().size(), c.limit);
        }
    }
}

TEST_F(WebAccess, WithoutACancelFlagASilentServerEndsTheRequest)
{
    SilentPort silent;
    CTovAffWebAccess web;
    // With a stall limit of 1 and no cancel flag, a server that never replies ends the request
    // with 0 and no status code.
    web.setStallLimit(1);
    EXPECT_EQ(web.request("127.0.0.1", silent.port(), "/x", 0, "", nullptr), 0);
    EXPECT_EQ(web.getStatusCode(), 0);
    // Once the headers are in, a body that stops coming ends the request too.
    simulator.addFault(sim::Fault::stall(10));
    EXPECT_EQ(web.request("127.0.0.1", simulator.port(), apiObject(simulator, kItemQuery), 0, "", nullptr), 0);
}

TEST_F(WebAccess, DownloadsToFilesAndNeverLeavesAPartialOne)
{
    CTovAffWebAccess web;
    const QString url = jpegUrl(simulator, 128);
    const QString target = CTqmCommon::toModulePath(root.file("pic.jpg"));
    // The status code is printed as well, so a failed download shows what the server answered.
    ASSERT_EQ(web.requestUrl(url, 1, target), 1) << url.toStdString() << " " << web.getStatusCode();
    EXPECT_FALSE(QImage(root.file("pic.jpg")).isNull());
    EXPECT_EQ(tovtest::readAll(root.file("pic.jpg")).size(), qsizetype(web.getReceived()));

    const QString other = CTqmCommon::toModulePath(root.file("partial.jpg"));
    // The connection closes after 200 bytes, and no part of the picture may remain under the new
    // name.
    simulator.addFault(sim::Fault::closeEarly(200).on(sim::Fault::Scope::Images));
    EXPECT_EQ(web.requestUrl(url, 1, other), 0);
    EXPECT_FALSE(QFileInfo::exists(root.file("partial.jpg")));
    // A failed download leaves an earlier complete file as it was.
    simulator.addFault(sim::Fault::status(500).on(sim::Fault::Scope::Images));
    EXPECT_EQ(web.requestUrl(url, 1, target), 0);
    EXPECT_FALSE(QImage(root.file("pic.jpg")).isNull());
    // The patterns take anything appended after the extension, so a leftover side file from either
    // failed download would show up in this list.
    EXPECT_EQ(QDir(root.path()).entryList({"*.jpg*", "*.png*", "*.gif*"}, QDir::Files), QStringList{"pic.jpg"});
}

TEST_F(WebAccess, CancelStopsATransferThatStallsAndRemovesTheFile)
{
    std::atomic<int> cancel{0};
    simulator.addFault(sim::Fault::stall(10).on(sim::Fault::Scope::Images));
    // The canceller waits until the simulator has counted the request, so the flag goes up while
    // the stalled transfer is running.
    std::thread canceller([&] {
        while (simulator.requestCount() == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        cancel.store(1);
    });
    CTovAffWebAccess web;
    const QString url = jpegUrl(simulator, 64);
    QString host, object;
    quint16 port = 0;
    ASSERT_TRUE(CTovAffWebAccess::splitUrl(url, host, port, object));
    EXPECT_EQ(web.request(host, port, object, 1, CTqmCommon::toModulePath(root.file("s.jpg")), &cancel), 0);
    canceller.join();
    EXPECT_FALSE(QFileInfo::exists(root.file("s.jpg")));

    // A server that accepts and never answers at all.
    SilentPort silent;
    cancel.store(0);
    // Against a server that never replies, the flag is raised after 100 ms, and that alone must
    // end the request with 0.
    std::thread later([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        cancel.store(1);
    });
    EXPECT_EQ(web.request("127.0.0.1", quint16(silent.port()), "/x", 0, "", &cancel), 0);
    later.join();
}

TEST_F(WebAccess, CachedRequestsAreServedFromDiskUntilTheFileGoes)
{
    // A genre query, stored in the download cache as its own file.
    const QString object = apiObject(simulator, "developerId=demo-developer&affiliateId=demo-affiliate"
                                                "&operation=GenreSearch&version=2007-04-11&genreId=0");
    CTovAffWebAccess web;
    // The first cached request fetches, and the cache file holds exactly the body returned, under
    // AFF/services/rest_ followed by the query.
    ASSERT_EQ(web.requestCached("127.0.0.1", object, quint16(simulator.port()), 1), 1);
    const QByteArray first = web.getResponse();
    const QString cacheFile = CTqmCommon::getNativePath(web.getCachePath());
    EXPECT_EQ(tovtest::readAll(cacheFile), first);
    EXPECT_TRUE(cacheFile.contains("/AFF/services/rest_developerId=")) << cacheFile.toStdString();
    const long long before = simulator.requestCount();

    // A new client finds the file on disk and returns the same body without a request to the
    // simulator.
    CTovAffWebAccess again;
    ASSERT_EQ(again.requestCached("127.0.0.1", object, quint16(simulator.port()), 1), 1);
    EXPECT_EQ(again.getResponse(), first);
    EXPECT_EQ(simulator.requestCount(), before);

    // Removing the file makes the next cached request fetch again, one request more.
    QFile::remove(cacheFile);
    ASSERT_EQ(again.requestCached("127.0.0.1", object, quint16(simulator.port()), 1), 1);
    EXPECT_EQ(simulator.requestCount(), before + 1);

    // A failed cached request leaves no file and no cache path.
    QFile::remove(cacheFile);
    // An empty body makes the cached request fail.
    simulator.addFault(sim::Fault::emptyBody());
    EXPECT_EQ(again.requestCached("127.0.0.1", object, quint16(simulator.port()), 1), 0);
    EXPECT_TRUE(again.getCachePath().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(cacheFile));
}

} // namespace

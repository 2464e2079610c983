// The JSON form of the search answers: the same header and body as the XML answer, at
// the JSON endpoint, wrapped in a page's callback when it names one.
#include "SimTestSupport.h"

#include "sim/Responder.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace simtest;

namespace {

// Replaces the leading "/services/rest" of an XML target with "/services/json" and keeps the query
// unchanged, so "/services/rest?operation=X" becomes "/services/json?operation=X".
std::string jsonTarget(const std::string& xmlTarget)
{
    const std::string rest = "/services/rest";
    // rfind with start position 0 can only match at the very beginning, so this is a prefix test;
    // a target that starts elsewhere records a non-fatal failure.
    EXPECT_EQ(xmlTarget.rfind(rest, 0), 0u);
    return "/services/json" + xmlTarget.substr(rest.size());
}

// When parsing fails, the parse message and the whole body are recorded as a non-fatal failure.
// The returned object is empty when the text is not a JSON object.
QJsonObject json(const std::string& body)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(body), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString() << "\n" << body;
    return doc.object();
}

// A JSON value as the XML answer writes it.
QString asText(const QJsonValue& v)
{
    // A JSON number arrives as a double; cutting it to qint64 prints it the way the XML writes
    // integers, so 1000000 gives "1000000" and not "1e+06". Values that are neither numbers nor
    // strings give an empty text.
    return v.isDouble() ? QString::number(qint64(v.toDouble())) : v.toString();
}

} // namespace

TEST(JsonPath, MirrorsTheXmlEndpoint)
{
    // A final "rest" segment becomes "json", and a path without that segment gets "/json"
    // appended, as "/api" shows.
    EXPECT_EQ(sim::Responder::jsonPath(QStringLiteral("/rws/2.0/rest")), QStringLiteral("/rws/2.0/json"));
    EXPECT_EQ(sim::Responder::jsonPath(QStringLiteral("/services/rest")), QStringLiteral("/services/json"));
    EXPECT_EQ(sim::Responder::jsonPath(QStringLiteral("/api")), QStringLiteral("/api/json"));
}

TEST_F(SimTest, JsonAnswersMatchTheXmlAnswers)
{
    // The targets cover a sorted search with a non-ASCII keyword, a ClientError, a NotFound, a
    // request without a developer ID and a GenreSearch, so both success and error answers are
    // compared.
    const std::string targets[] = {
        itemSearch(simulator, "&keyword=" + encode(QStringLiteral("茶")) + "&hits=3&sort=-itemPrice"),
        itemSearch(simulator, "&hits=0"),                  // ClientError
        itemSearch(simulator, "&genreId=999999"),          // NotFound
        "/services/rest?operation=ItemSearch&keyword=a",   // no developer ID
        "/services/rest?developerId=demo-developer&operation=GenreSearch&version=2007-04-11&genreId=0",
    };
    for (const std::string& target : targets) {
        SCOPED_TRACE(target);
        // The XML answer to the same query is the reference, and every value the JSON carries is
        // compared against it.
        const Answer xml = parse(get(simulator, target).body);
        const HttpResult r = get(simulator, jsonTarget(target));
        // Error answers are still HTTP 200; the outcome is carried only in Header.Status.
        EXPECT_EQ(r.status, 200);
        EXPECT_EQ(r.contentType, "application/json;charset=UTF-8");
        const QJsonObject answer = json(r.body);
        const QJsonObject header = answer.value("Header").toObject();
        EXPECT_EQ(header.value("Status").toString(), xml.status);
        EXPECT_EQ(header.value("StatusMsg").toString(), xml.statusMsg);
        const QJsonArray args = header.value("Args").toObject().value("Arg").toArray();
        // An ASSERT failure returns from the whole test, so a count mismatch here leaves the
        // remaining targets unchecked.
        ASSERT_EQ(args.size(), xml.args.size());
        for (int i = 0; i < args.size(); ++i) {
            EXPECT_EQ(args[i].toObject().value("key").toString(), xml.args[i].key);
            EXPECT_EQ(args[i].toObject().value("text").toString(), xml.args[i].text);
        }
        const QJsonObject body = answer.value("Body").toObject();
        const QJsonObject search = body.value("ItemSearch").toObject();
        // Each paging field that the XML has must appear directly under ItemSearch with the same
        // text. asText lets numeric JSON fields compare equal to the XML's strings.
        for (auto it = xml.paging.begin(); it != xml.paging.end(); ++it)
            EXPECT_EQ(asText(search.value(it.key())), it.value()) << it.key().toStdString();
        // For error answers and for the GenreSearch answer both lists are empty, so the size check
        // passes with zero items.
        const QJsonArray items = search.value("Items").toObject().value("Item").toArray();
        ASSERT_EQ(items.size(), xml.items.size());
        // Only the keys the XML item has are compared; extra keys in the JSON item are ignored.
        for (int i = 0; i < items.size(); ++i)
            for (auto it = xml.items[i].begin(); it != xml.items[i].end(); ++it)
                EXPECT_EQ(asText(items[i].toObject().value(it.key())), it.value()) << it.key().toStdString();
        const QJsonArray children = body.value("GenreSearch").toObject().value("child").toArray();
        ASSERT_EQ(children.size(), xml.children.size());
        for (int i = 0; i < children.size(); ++i)
            EXPECT_EQ(asText(children[i].toObject().value("genreName")), xml.children[i].value("genreName"));
        // This guards against a comparison that passes only because both sides are empty: a
        // successful ItemSearch must list at least one item.
        if (xml.status == QLatin1String("Success") && target.find("ItemSearch") != std::string::npos) {
            EXPECT_FALSE(items.isEmpty());
        }
    }
}

TEST_F(SimTest, JsonAnswerWithOneItemStillListsIt)
{
    // With hits=1 there is exactly one item, and it must still sit in a one-element array rather
    // than stand alone as an object.
    const HttpResult r = get(simulator, jsonTarget(itemSearch(simulator, "&genreId=100400&hits=1")));
    const QJsonValue items = json(r.body).value("Body").toObject().value("ItemSearch").toObject().value("Items");
    ASSERT_TRUE(items.toObject().value("Item").isArray());
    EXPECT_EQ(items.toObject().value("Item").toArray().size(), 1);
}

TEST_F(SimTest, CallbackWrapsTheAnswerAndOnlyAPlainNameIsTaken)
{
    const std::string target = jsonTarget(itemSearch(simulator, "&genreId=100400&hits=2"));
    struct Case {
        std::string callback;
        bool taken;
    };
    // The accepted names are a plain identifier and a dotted path with "$" and digits. The refused
    // names have parentheses and slashes, a trailing dot, a leading digit, a percent-encoded
    // semicolon, or are empty.
    const Case cases[] = {
        {"showTable_affiliate_form12", true},
        {"tov.parts.$cb_1", true},
        {"alert(1)//", false},
        {"a.b.", false},
        {"1abc", false},
        {"x%3Balert(1)", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.callback);
        // get sends the target without re-encoding it, so "%3B" reaches the server exactly as
        // written.
        const HttpResult r = get(simulator, target + "&callback=" + c.callback);
        EXPECT_EQ(r.status, 200);
        if (c.taken) {
            EXPECT_EQ(r.contentType, "text/javascript;charset=UTF-8");
            // An accepted answer has the form name + "(" + JSON + ");\n". The JSON between the
            // prefix and the tail is cut out and parsed.
            const std::string prefix = c.callback + "(";
            ASSERT_EQ(r.body.rfind(prefix, 0), 0u);
            const std::string tail = ");\n";
            // This requires at least one byte between the prefix and the tail, so the length
            // passed to substr below cannot underflow.
            ASSERT_GT(r.body.size(), prefix.size() + tail.size());
            EXPECT_EQ(r.body.substr(r.body.size() - tail.size()), tail);
            const QJsonObject answer = json(r.body.substr(prefix.size(), r.body.size() - prefix.size() - tail.size()));
            EXPECT_EQ(answer.value("Header").toObject().value("Status").toString(), "Success");
        } else {
            // A refused callback does not produce an unwrapped success. It produces a plain JSON
            // ClientError answer, still with status 200.
            EXPECT_EQ(r.contentType, "application/json;charset=UTF-8");
            const QJsonObject header = json(r.body).value("Header").toObject();
            EXPECT_EQ(header.value("Status").toString(), "ClientError");
            EXPECT_EQ(header.value("StatusMsg").toString(), QStringLiteral("callbackの値が正しくありません。"));
        }
    }
}

TEST_F(SimTest, JsonEndpointTakesTheApiFaults)
{
    // A 503 fault added to the simulator also answers requests at the JSON endpoint.
    simulator.addFault(sim::Fault::status(503));
    EXPECT_EQ(get(simulator, jsonTarget(itemSearch(simulator, "&genreId=100400&hits=1"))).status, 503);
}

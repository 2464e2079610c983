/*
 * Tests for the search service, first its static readers of an answer document and then whole
 * searches and account checks against the fixture's simulator. The readers get documents built by
 * answer, usually from header plus a body; readStatus, readPaging, readProducts and
 * readAccountCheck are each checked on tables of such documents. Searches run behind the loading
 * dialog, which a ScopedSeam either lets run until the worker ends, presses, or ends directly, and
 * simulator faults pick the failure each search must report as its state number. Account checks
 * are read from the simulator's last request target and from settings written to the registry
 * beforehand.
 */
#include "AffiliateApiHost.h"
#include "CRegistryBase.h"
#include "CTovAffWebAccess.h"
#include "CTovAffiliateLoading.h"
#include "CTovAffiliateRakutenCondition.h"
#include "CTovAffiliateSearchService.h"
#include "CTqmCommon.h"
#include "DOM.h"
#include "DialogDriver.h"
#include "Document.h"
#include "ProductItem.h"
#include "QtPrinters.h"
#include "ResourceChain.h"
#include "ScopedSeam.h"
#include "SearchFixture.h"

#include <memory>

namespace {

using SearchService = SearchFixture;

// Parses the text into a fresh Document rooted at "Root"; callers pass .get() inside one
// expression, so the unique_ptr keeps the document alive until the reader returns and then frees
// it.
std::unique_ptr<Document> answer(const QString& xml)
{
    std::unique_ptr<Document> doc(DOM::getDOM()->createDocument("Root"));
    doc->createNodes(xml, int(xml.size()), nullptr, false);
    return doc;
}

// Opens a Response holding a header:Header with Status and StatusMsg; callers close the Response
// themselves, adding a Body first when one is needed.
QString header(const QString& status, const QString& message = QString())
{
    return "<Response><header:Header><Status>" + status + "</Status><StatusMsg>" + message
        + "</StatusMsg></header:Header>";
}

// The cases show status words compared without regard to case, a missing or blank message falling
// back to string 9027, "notfound" always giving 9028 and ignoring the service's words, and a
// Status outside header:Header not being read at all.
TEST(AnswerReading, Status)
{
    struct Case { QString xml; bool error; QString message; };
    const Case cases[] = {
        {header("Success") + "</Response>", false, ""},
        {header("SUCCESS", "ignored") + "</Response>", false, ""},
        {header("notfound") + "</Response>", true, plat::loadString(9028)},
        {header("NOTFOUND") + "</Response>", true, plat::loadString(9028)},
        {header("ClientError", "keyword is not valid") + "</Response>", true, "keyword is not valid"},
        // Every status but success is an error, in the service's words or else 9027.
        {"<Response><header:Header><Status>clienterror</Status></header:Header></Response>", true, plat::loadString(9027)},
        {header("ServerError", "x") + "</Response>", true, "x"},
        {header("Maintenance", QString::fromUtf8("メンテナンス中です")) + "</Response>", true, QString::fromUtf8("メンテナンス中です")},
        {header("AccessForbidden") + "</Response>", true, plat::loadString(9027)},
        {header("ServerError", "  ") + "</Response>", true, plat::loadString(9027)},
        {"<Response><header:Header><StatusMsg>m</StatusMsg></header:Header></Response>", false, ""}, // no status
        {"<Response><Status>NotFound</Status></Response>", false, ""}, // no header: not read
        {"<other/>", false, ""},
    };
    for (const Case& c : cases) {
        // Starting from "old" shows that readStatus overwrites the message every time, emptying it
        // on success even when the answer carries a message.
        QString message = "old";
        EXPECT_EQ(CTovAffiliateSearchService::readStatus(answer(c.xml).get(), message), c.error) << c.xml.toStdString();
        EXPECT_EQ(message, c.message) << c.xml.toStdString();
    }
    // Pins the text of string 9028 so that the notfound rows above compare against a known
    // message.
    EXPECT_EQ(plat::loadString(9028), QString::fromUtf8("検索条件を満たした商品が見つかりませんでした。"));
}

TEST(AnswerReading, PagingAndProducts)
{
    // Paging is read from the first child of Body; the -1 seeds show which values a case leaves
    // untouched, and "7x" reads as 7 while absent numbers read as 0.
    struct Case { QString body; int count, page, pageCount; };
    const Case cases[] = {
        {"<Body><op><count>95</count><page>2</page><pageCount>4</pageCount></op></Body>", 95, 2, 4},
        {"<Body/>", -1, -1, -1},                                 // no first child: left as they were
        {"<Body>text<op><count>5</count></op></Body>", -1, -1, -1}, // first child is text
        {"<Body><op><count>7x</count></op></Body>", 7, 0, 0},     // missing numbers read as 0
    };
    for (const Case& c : cases) {
        int count = -1, page = -1, pageCount = -1;
        CTovAffiliateSearchService::readPaging(answer(header("Success") + c.body + "</Response>").get(), count,
                                               page, pageCount);
        EXPECT_EQ(count, c.count) << c.body.toStdString();
        EXPECT_EQ(page, c.page) << c.body.toStdString();
        EXPECT_EQ(pageCount, c.pageCount) << c.body.toStdString();
    }

    // Each Item under Items becomes a product, even one nested inside another element; comments
    // are skipped and a repeated name keeps its later text, so the first product has two fields, a
    // and b.
    QList<ProductItem*> products;
    CTovAffiliateSearchService::readProducts(
        answer("<R><Items><Item><a>1</a><a>2</a><!--c--><b/></Item><x><Item><a>3</a></Item></x></Items></R>").get(),
        products);
    ASSERT_EQ(products.size(), 2);
    EXPECT_EQ(products[0]->field("a"), "2"); // the later of a repeated name
    EXPECT_EQ(products[0]->field("b"), "");
    EXPECT_EQ(products[0]->fieldCount(), 2);
    EXPECT_EQ(products[1]->field("a"), "3");
    EXPECT_EQ(products[1]->field("missing"), "");
    // Each product comes back holding one reference, which belongs to the caller and is dropped by
    // the release loop below.
    EXPECT_EQ(products[0]->refCount(), 1);
    for (ProductItem* p : products)
        ProductItem::release(p);
}

// A product keeps each field's text exactly, whether the reader finds it as the answer's
// bytes or already read as text, as one text node or in several pieces.
TEST(AnswerReading, ProductFieldsKeepTheirText)
{
    // Each field is given as raw answer bytes next to the text expected: entities decoded, a
    // leading U+FEFF kept, comments dropped, a child element's text joined in, CDATA taken
    // literally.
    struct Case { QByteArray field; QString text; };
    const Case cases[] = {
        {"<f>plain</f>", "plain"},
        {"<f>\xE5\x95\x86\xE5\x93\x81 \xF0\x9F\x98\x80</f>", QString::fromUtf8("商品 😀")},
        {"<f>\xEF\xBB\xBFmark</f>", QChar(0xFEFF) + QString("mark")}, // U+FEFF at the start stays
        {"<f>a&amp;b&#x5546;</f>", QString::fromUtf8("a&b商")},
        {"<f>x<!--c-->y<g>z</g></f>", "xyz"},
        {"<f><![CDATA[<b>]]></f>", "<b>"},
        {"<f></f>", ""},
        {"<f/>", ""},
    };
    // The second pass reads the document's text before readProducts, and both passes must give the
    // same fields.
    for (const bool readFirst : {false, true}) {
        for (const Case& c : cases) {
            std::unique_ptr<Document> doc(DOM::getDOM()->createDocument("Root"));
            doc->createNodesFromUtf8("<Item><n>1</n>" + c.field + "<z/></Item>");
            if (readFirst)
                doc->getTextContent();
            QList<ProductItem*> products;
            CTovAffiliateSearchService::readProducts(doc.get(), products);
            ASSERT_EQ(products.size(), 1);
            EXPECT_EQ(products[0]->field("f"), c.text) << c.field.toStdString() << " read first: " << readFirst;
            EXPECT_EQ(products[0]->field("n"), "1") << c.field.toStdString();
            // Three fields each time, n, f and z, whatever f holds.
            EXPECT_EQ(products[0]->fieldCount(), 3) << c.field.toStdString();
            ProductItem::release(products[0]);
        }
    }
}

TEST(AnswerReading, FirstRejectedIdentifierDecides)
{
    // The first Arg whose value is "false", in any case, decides: a rejected developerId gives 2
    // and a rejected affiliateId gives 3, keys match in any case, and keys other than these two
    // are passed over, so the last row gives 3.
    struct Case { QString args; int result; };
    const Case cases[] = {
        {"<Arg key='developerId'>d</Arg><Arg key='affiliateId'>a</Arg>", 0},
        {"<Arg key='affiliateId'>FALSE</Arg><Arg key='developerId'>false</Arg>", 3},
        {"<Arg key='developerid'>false</Arg><Arg key='affiliateId'>false</Arg>", 2},
        {"<Arg key='keyword'>false</Arg><Arg key='affiliateId'>false</Arg>", 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CTovAffiliateSearchService::readAccountCheck(answer("<R><Args>" + c.args + "</Args></R>").get()),
                  c.result) << c.args.toStdString();
}

TEST_F(SearchService, RequestObjects)
{
    CTovAffiliateSearchService service(server(), &account);
    // The whole first-page request: the account's identifiers, the operation and version, and the
    // condition's defaults.
    const QString start = "/services/rest?developerId=demo-developer&affiliateId=demo-affiliate"
                          "&operation=ItemSearch&version=2009-04-15&keyword=&sort=%2BupdateTimestamp&hits=30"
                          "&availability=1&imageFlag=0&carrier=0";
    EXPECT_EQ(service.requestObject(1), start);
    // Pages after the first add "&page=N"; the first page carries no page parameter.
    EXPECT_EQ(service.requestObject(2), start + "&page=2");
    // Without a server or without an account there is no request at all, only an empty string.
    EXPECT_EQ(CTovAffiliateSearchService(server(), nullptr).requestObject(1), "");
    EXPECT_EQ(CTovAffiliateSearchService(nullptr, &account).requestObject(1), "");
}

TEST_F(SearchService, SuccessReadsPagingAndProducts)
{
    plat::ScopedSeam seam;
    seam.letRun(CTovAffiliateLoading::IDD); // closes by itself when the worker ends
    CTovAffiliateSearchService service(server(), &account);
    // getCondition hands back the base type; the cast reaches the fields this condition type adds.
    auto* condition = static_cast<CTovAffiliateRakutenCondition*>(service.getCondition());
    condition->m_nHits = 5;
    condition->m_strGenreId = "100400";
    int page = 2;
    // search takes the page by reference; a success leaves it as asked.
    ASSERT_EQ(service.search(page), CTovAffiliateSearchService::StateSuccess);
    EXPECT_EQ(page, 2);
    EXPECT_GT(service.getCount(), 10);
    // The page count is the count divided by the hits per page rounded up, capped at 100: a count
    // of 95 with 5 hits gives (95 + 4) / 5 = 19 pages, a count of 1000 would give 200 and be cut
    // to 100.
    EXPECT_EQ(service.getPageCount(), std::min(100, (service.getCount() + 4) / 5));
    ASSERT_EQ(service.getProducts().size(), 5);
    EXPECT_FALSE(service.getProducts()[0]->field(server()->itemNameField).isEmpty());
    // The hits and the page asked for end the request the simulator last received.
    EXPECT_TRUE(QString::fromStdString(simulator.lastTarget()).endsWith("&hits=5&availability=1&imageFlag=0&carrier=0&page=2"));
    // The search opened the loading dialog exactly once.
    EXPECT_EQ(seam.openedDialogs(), QList<int>{CTovAffiliateLoading::IDD});
}

TEST_F(SearchService, ServiceErrorsEndAsStateOne)
{
    plat::ScopedSeam seam;
    seam.letRun(CTovAffiliateLoading::IDD); // closes by itself when the worker ends
    CTovAffiliateSearchService service(server(), &account);
    auto* condition = static_cast<CTovAffiliateRakutenCondition*>(service.getCondition());
    // A keyword no catalogue product matches brings the notfound status, hence string 9028 and the
    // page set to 0.
    condition->m_strKeyword = QString::fromUtf8("存在しない商品ずずずず");
    int page = 1;
    EXPECT_EQ(service.search(page), CTovAffiliateSearchService::StateServiceError);
    EXPECT_EQ(service.getMessage(), plat::loadString(9028));
    EXPECT_EQ(page, 0);

    condition->m_strKeyword.clear();
    condition->m_nHits = 31; // the service refuses more than 30 per page
    page = 1;
    EXPECT_EQ(service.search(page), CTovAffiliateSearchService::StateServiceError);
    EXPECT_FALSE(service.getMessage().isEmpty());
    // The refusal comes back in the service's own words rather than as the not-found text.
    EXPECT_NE(service.getMessage(), plat::loadString(9028));

    // The service's own troubles are errors too, never an empty list of products.
    condition->m_strKeyword = QString::fromUtf8("緑茶");
    condition->m_nHits = 30;
    // Each fault gives one search a service status; the search must then report a service error
    // with the service's message or, without one, string 9027, and keep no products and no count.
    struct Case { sim::Fault fault; QString message; };
    const Case cases[] = {
        {sim::Fault::service("ServerError", QString::fromUtf8("内部エラー")), QString::fromUtf8("内部エラー")},
        {sim::Fault::service("Maintenance", QString::fromUtf8("メンテナンス中です")), QString::fromUtf8("メンテナンス中です")},
        {sim::Fault::service("AccessForbidden"), plat::loadString(9027)},
        {sim::Fault::service("ClientError"), plat::loadString(9027)},
    };
    for (const Case& c : cases) {
        simulator.addFault(c.fault);
        page = 1;
        EXPECT_EQ(service.search(page), CTovAffiliateSearchService::StateServiceError) << c.fault.serviceStatus.toStdString();
        EXPECT_EQ(service.getMessage(), c.message) << c.fault.serviceStatus.toStdString();
        EXPECT_TRUE(service.getProducts().isEmpty());
        EXPECT_EQ(service.getCount(), 0);
    }
    // With the faults spent, an ordinary search succeeds again, so none of those errors left the
    // service unable to search.
    page = 1;
    EXPECT_EQ(service.search(page), CTovAffiliateSearchService::StateSuccess);
}

TEST_F(SearchService, EveryMisbehaviourEndsInItsState)
{
    plat::ScopedSeam seam;
    seam.letRun(CTovAffiliateLoading::IDD); // closes by itself when the worker ends
    CTovAffiliateSearchService service(server(), &account);
    static_cast<CTovAffiliateRakutenCondition*>(service.getCondition())->m_strGenreId = "100400";
    // A case expecting 0 must also leave page 0 and no products; the other rows are checked by
    // their state number only.
    struct Case { const char* name; sim::Fault fault; int state; };
    const Case cases[] = {
        {"404", sim::Fault::status(404), 0},
        {"500", sim::Fault::status(500), 0},
        {"empty body", sim::Fault::emptyBody(), 0},
        {"closed early", sim::Fault::closeEarly(300), 0},
        {"truncated", sim::Fault::truncated(), 2},
        {"malformed", sim::Fault::malformed(), 2},
        {"slow", sim::Fault::delay(300), 2},
        {"large", sim::Fault::oversized(CTovAffWebAccess::kAnswerLimit / 2), 2},
        {"oversized", sim::Fault::oversized(CTovAffWebAccess::kAnswerLimit + 1), 0},
    };
    for (const Case& c : cases) {
        simulator.addFault(c.fault);
        int page = 1;
        EXPECT_EQ(service.search(page), c.state) << c.name;
        if (c.state == 0) {
            EXPECT_EQ(service.getPage(), 0) << c.name;
            EXPECT_TRUE(service.getProducts().isEmpty()) << c.name;
        }
    }
    // Every search, failing or not, opened the loading dialog once.
    EXPECT_EQ(seam.openedDialogs().size(), int(std::size(cases)));
}

TEST_F(SearchService, CancelDuringAStalledAnswerEndsAsStateFour)
{
    plat::ScopedSeam seam;
    // The driver presses 2 on the loading dialog as soon as it opens, while the stalled answer is
    // still pending.
    seam.onDialog(CTovAffiliateLoading::IDD, [](plat::DialogDriver& d) { d.press(2); });
    simulator.addFault(sim::Fault::stall(0));
    CTovAffiliateSearchService service(server(), &account);
    int page = 1;
    EXPECT_EQ(service.search(page), CTovAffiliateSearchService::StateCancelled);

    // Against a server that never answers at all.
    SilentPort silent;
    // A copy of the fixture's server pointed at a port that takes connections and never replies.
    AffiliateServer deaf = *server();
    deaf.hostName = "127.0.0.1";
    deaf.port = QString::number(silent.port());
    seam.onDialog(CTovAffiliateLoading::IDD, [](plat::DialogDriver& d) { d.press(2); });
    CTovAffiliateSearchService other(&deaf, &account);
    page = 1;
    EXPECT_EQ(other.search(page), CTovAffiliateSearchService::StateCancelled);
}

TEST_F(SearchService, ADialogThatEndsEarlyLeavesNoWorkerBehind)
{
    // Products found before are not left standing as the answer to this search.
    plat::ScopedSeam seam;
    seam.letRun(CTovAffiliateLoading::IDD); // the first search's dialog closes by itself
    auto service = std::make_unique<CTovAffiliateSearchService>(server(), &account);
    static_cast<CTovAffiliateRakutenCondition*>(service->getCondition())->m_strKeyword = QString::fromUtf8("緑茶");
    int page = 1;
    ASSERT_EQ(service->search(page), CTovAffiliateSearchService::StateSuccess);
    // The second search's dialog is ended straight away with 0 instead of being pressed; the
    // search must report no answer, set the page to 0 and drop the products found by the first
    // search.
    seam.onDialog(CTovAffiliateLoading::IDD, [](plat::DialogDriver& d) { d.dialog().EndDialog(0); });
    simulator.addFault(sim::Fault::stall(0));
    page = 2;
    EXPECT_EQ(service->search(page), CTovAffiliateSearchService::StateNoAnswer);
    EXPECT_EQ(page, 0);
    EXPECT_TRUE(service->getProducts().isEmpty());
    service.reset(); // no worker is left to write into it
}

TEST_F(SearchService, NotReadyWithoutAccountServerOrCondition)
{
    // A server with another name, a missing account and a missing server all make search return 3
    // without touching the page or sending any request.
    AffiliateServer other = *server();
    other.serverName = "other.example";
    int page = 1;
    EXPECT_EQ(CTovAffiliateSearchService(&other, &account).search(page), 3);
    EXPECT_EQ(CTovAffiliateSearchService(server(), nullptr).search(page), 3);
    EXPECT_EQ(CTovAffiliateSearchService(nullptr, &account).search(page), 3);
    EXPECT_EQ(page, 1);
    EXPECT_EQ(simulator.requestCount(), 0);
}

TEST_F(SearchService, AccountCheck)
{
    struct Case { const char* name; QString developer; QString affiliate; int result; };
    // With both identifiers wrong the result is 2, the same as a wrong developer identifier alone.
    const Case cases[] = {
        {"accepted", "demo-developer", "demo-affiliate", 0},
        {"developer", "nobody", "demo-affiliate", 2},
        {"affiliate", "demo-developer", "nobody", 3},
        {"both", "nobody", "nobody", 2},
    };
    for (const Case& c : cases) {
        CTovAffiliateRakutenUser user;
        setIds(user, c.developer, c.affiliate);
        QString message;
        CTovAffiliateSearchService check(server(), &user);
        EXPECT_EQ(check.checkAccount(message), c.result) << c.name;
        // The check asks the service for a single hit.
        EXPECT_TRUE(QString::fromStdString(simulator.lastTarget()).contains("&hits=1&")) << c.name;
    }
    // An HTTP 500 answer makes the check return 1.
    simulator.addFault(sim::Fault::status(500));
    QString message;
    EXPECT_EQ(CTovAffiliateSearchService(server(), &account).checkAccount(message), 1);

    // The service's troubles accept nothing; a search that finds nothing has taken the
    // identifiers all the same.
    struct Status { sim::Fault fault; int result; QString message; };
    // Maintenance, ServerError and AccessForbidden give 5 with the service's message or string
    // 9027; NotFound gives 0 while still setting the message to string 9028.
    const Status statuses[] = {
        {sim::Fault::service("Maintenance", QString::fromUtf8("メンテナンス中です")), 5, QString::fromUtf8("メンテナンス中です")},
        {sim::Fault::service("ServerError"), 5, plat::loadString(9027)},
        {sim::Fault::service("AccessForbidden", "no"), 5, "no"},
        {sim::Fault::service("NotFound"), 0, plat::loadString(9028)},
    };
    for (const Status& s : statuses) {
        simulator.addFault(s.fault);
        message.clear();
        EXPECT_EQ(CTovAffiliateSearchService(server(), &account).checkAccount(message), s.result) << s.fault.serviceStatus.toStdString();
        EXPECT_EQ(message, s.message) << s.fault.serviceStatus.toStdString();
    }
}

// A fresh condition has no keyword, which the service would refuse as a search: the
// check asks within a word of its own, and otherwise within the user's condition.
TEST_F(SearchService, TheAccountCheckSendsASearchTheServiceTakes)
{
    // Blank or whitespace keywords with genre "0" make the check send kCheckKeyword; a stored
    // genre sends an empty keyword with that genreId instead.
    struct Case { const char* name; QString keyword; QString genre; QString sent; };
    const Case cases[] = {
        {"nothing stored", "", "0", "&keyword=" + CTovAffiliateRakutenCondition::percentEncode(QString::fromUtf8(CTovAffiliateRakutenCondition::kCheckKeyword)) + "&"},
        {"spaces stored", "  ", "0", "&keyword=" + CTovAffiliateRakutenCondition::percentEncode(QString::fromUtf8(CTovAffiliateRakutenCondition::kCheckKeyword)) + "&"},
        {"a keyword", QString::fromUtf8("緑茶"), "0", "&keyword=%E7%B7%91%E8%8C%B6&"},
        {"a genre", "", "100400", "&keyword=&genreId=100400&"},
    };
    for (const Case& c : cases) {
        {
            // The registry object is closed at the end of this block, so the values are written
            // before the service below reads them.
            CRegistryBase reg(CTqmCommon::getHKCUTovpageOptions(), 1, 1);
            reg.SetValueString(RAKUTEN_CONDITION_KEYWORD, c.keyword);
            reg.SetValueString(RAKUTEN_CONDITION_GENRE, c.genre);
        }
        QString message;
        EXPECT_EQ(CTovAffiliateSearchService(server(), &account).checkAccount(message), 0) << c.name;
        const QString sent = QString::fromStdString(simulator.lastTarget());
        EXPECT_TRUE(sent.contains(c.sent)) << c.name << ": " << sent.toStdString();
        EXPECT_TRUE(sent.contains("&hits=1&")) << c.name;
    }
}

TEST_F(SearchService, IdentifiersWithSpacesAndHashesReachTheServiceIntact)
{
    // Identifiers holding a space, a "#" and a character outside ASCII, registered with the
    // simulator so they are accepted.
    const QString developer = "dev #1";
    const QString affiliate = QString::fromUtf8("aff x#2 楽");
    simulator.addDeveloperId(developer.toStdString());
    simulator.addAffiliateId(affiliate.toStdString());
    CTovAffiliateRakutenUser user;
    setIds(user, developer, affiliate);
    CTovAffiliateSearchService service(server(), &user);
    static_cast<CTovAffiliateRakutenCondition*>(service.getCondition())->m_strKeyword = QString::fromUtf8("緑茶");
    // The query keeps the identifiers as typed; only the request encodes them.
    EXPECT_TRUE(service.requestObject(1).contains("?developerId=dev #1&affiliateId=" + affiliate + "&"));

    QString message;
    EXPECT_EQ(service.checkAccount(message), CTovAffiliateSearchService::CheckAccepted);
    // On the wire the space becomes %20, "#" becomes %23 and the non-ASCII character its UTF-8
    // bytes, so nothing is cut off at the "#".
    EXPECT_TRUE(QString::fromStdString(simulator.lastTarget())
                    .contains("?developerId=dev%20%231&affiliateId=aff%20x%232%20%E6%A5%BD&"))
        << simulator.lastTarget();
    plat::ScopedSeam seam;
    seam.letRun(CTovAffiliateLoading::IDD); // closes by itself when the worker ends
    int page = 1;
    EXPECT_EQ(service.search(page), CTovAffiliateSearchService::StateSuccess);
    EXPECT_FALSE(service.getProducts().isEmpty());
}

TEST_F(SearchService, TheAccountCheckDoesNotStoreItsPageSize)
{
    {
        CRegistryBase reg(CTqmCommon::getHKCUTovpageOptions(), 1, 1);
        // Stores a page size of 20 before either service is built.
        reg.SetValueDWORD(RAKUTEN_CONDITION_NUMBER_PAGE, 20);
    }
    {
        QString message;
        // The check lives only inside this block, so whatever it writes when it ends is in place
        // before next is built; next still asks for 20 hits, not the check's single hit.
        CTovAffiliateSearchService check(server(), &account);
        EXPECT_EQ(check.checkAccount(message), 0);
    }
    CTovAffiliateSearchService next(server(), &account);
    EXPECT_TRUE(next.requestObject(1).contains("&hits=20&"));
}

} // namespace

// The page scripts as a visitor's browser runs them: headless Chromium opens the page
// that the host saved with two parts and a popup product, the parts ask a simulator of
// the service, and the test reads the document once the scripts have run.
#include "DOM.h"
#include "DemoProfile.h"
#include "Document.h"
#include "QtPrinters.h"
#include "sim/Simulator.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Drives the page as a visitor: looks at what the parts show, searches in the part that
// lets the visitor give a keyword, points at the popup product and away from it, and
// leaves what it saw in a <pre id="tov-test-record">.
const char* const kVisitor = R"JS(
<script>
window.addEventListener("load", function () {
  setTimeout(function () {
    var out = {};
    var forms = document.getElementsByTagName("form");
    function names(form) {
      var list = [];
      var spans = form.getElementsByClassName("tov-affiliate-name");
      for (var i = 0; i < spans.length; i++) list.push(spans[i].textContent);
      return list;
    }
    out.first = names(forms[0]);
    out.second = names(forms[1]);
    var keyword = forms[1].elements.namedItem("keyword");
    keyword.value = "寝袋";
    forms[1].querySelector("input[type=submit]").click();
    var span = document.querySelector(".tov-lay-affeliate-popup");
    var r = span.getBoundingClientRect();
    span.dispatchEvent(new MouseEvent("mouseover", {bubbles: true, clientX: r.left + 2, clientY: r.top + 2}));
    var box = document.querySelector(".tov-affiliate-popup");
    out.popupShown = box ? box.style.display : "none";
    out.popupName = box ? box.querySelector(".tov-affiliate-popup-name").textContent : "";
    out.popupDescription = box ? box.querySelector(".tov-affiliate-popup-description").textContent : "";
    out.popupLink = box ? box.querySelector("a").getAttribute("href") : "";
    span.dispatchEvent(new MouseEvent("mouseout", {bubbles: true, relatedTarget: document.body}));
    out.popupAfterLeaving = box ? box.style.display : "";
    var hostile = document.createElement("span");
    document.body.appendChild(hostile);
    hostile.setAttribute("onmouseover",
      "TovAffiliateShowPopupWindow('<b id=\"bold\">x</b>', 'javascript:alert(1)', 'javascript:alert(2)', '<img id=\"injected\" src=\"x\">')");
    hostile.dispatchEvent(new MouseEvent("mouseover", {bubbles: true}));
    var record = document.createElement("pre");
    record.id = "tov-test-record";
    record.textContent = JSON.stringify(out);
    document.body.appendChild(record);
  }, 3000);
});
</script>
)JS";

// Outcome of one browser run. finished is false when the 180-second wait ran out and the process
// was killed. exitCode stays -1 if the process never started. dom is what --dump-dom printed on
// standard output, and errors holds standard error or the start failure.
struct BrowserRun {
    bool finished = false;
    int exitCode = -1;
    QString dom;
    QString errors;
};

// Starts the browser named by TOV_CHROMIUM on the file's URL with a throwaway profile and blocks
// until it exits. --virtual-time-budget lets the page's timers run through budgetMs of page time
// without real waiting, so the visitor's 3000 ms timeout and any refresh intervals fire.
// --dump-dom then prints the serialized document.
BrowserRun openInBrowser(const QString& file, int budgetMs)
{
    // The QTemporaryDir lives until this function returns, so the profile folder is removed only
    // after the browser has exited.
    QTemporaryDir profile;
    QProcess chromium;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // no_proxy together with --no-proxy-server keeps requests to the local simulator away from any
    // proxy set in the environment.
    env.insert("no_proxy", "127.0.0.1,localhost");
    chromium.setProcessEnvironment(env);
    chromium.start(QStringLiteral(TOV_CHROMIUM),
                   {"--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
                    "--disable-background-networking", "--disable-component-update", "--disable-sync",
                    "--no-proxy-server", "--user-data-dir=" + profile.path(),
                    "--virtual-time-budget=" + QString::number(budgetMs), "--dump-dom",
                    QUrl::fromLocalFile(file).toString()});
    BrowserRun run;
    // On a failed start, finished stays false and exitCode stays -1, so the caller's expectations
    // fail with this message attached.
    if (!chromium.waitForStarted(30000)) {
        run.errors = QStringLiteral("cannot start " TOV_CHROMIUM ": ") + chromium.errorString();
        return run;
    }
    run.finished = chromium.waitForFinished(180000);
    // After a timeout, the second wait reaps the killed process so its exit code and buffered
    // output can be read. After a normal exit it returns at once.
    if (!run.finished)
        chromium.kill();
    chromium.waitForFinished(5000);
    run.exitCode = chromium.exitCode();
    // Output is read only after exit, so this holds the whole dumped document.
    run.dom = QString::fromUtf8(chromium.readAllStandardOutput());
    run.errors = QString::fromUtf8(chromium.readAllStandardError());
    return run;
}

// The saved page made to run here: its scripts from the source tree (the demo's data
// folder is gone with the demo), the service at the simulator, and the visitor.
QString runnablePage(QString page, const QString& serviceUrl, bool withVisitor)
{
    // The folder URL ends in a slash, so appending the captured name and ".js" gives a full script
    // address.
    const QString scripts = QUrl::fromLocalFile(QStringLiteral(TOV_SOURCE_DIR "/data/aff/")).toString();
    static const QRegularExpression source(QStringLiteral("src=\"file://[^\"]*/aff/(AffiliatePart|AffiliateProductFunctions)\\.js\""));
    page.replace(source, "src=\"" + scripts + "\\1.js\"");
    // Put first inside <head> so the global TovAffiliateServiceUrl exists before the part scripts
    // read it.
    page.replace("<head>", "<head>\n<script>var TovAffiliateServiceUrl = \"" + serviceUrl + "\";</script>");
    // Placed just before </body>, so the visitor's load listener is registered before the load
    // event fires.
    if (withVisitor)
        page.replace("</body>", QString::fromUtf8(kVisitor) + "</body>");
    return page;
}

// The document as the browser left it, read with the host's HTML reader.
struct Dom {
    // Owns the document made by the host's DOM factory. It is freed when the Dom goes out of
    // scope.
    std::unique_ptr<Document> doc;
    explicit Dom(const QString& html) : doc(DOM::getDOM()->createHTMLDocument())
    {
        // Parses the dumped HTML, passing its length explicitly.
        doc->createNodes(html, int(html.size()), nullptr, false);
    }
    // Every element below node, in document order.
    static void collect(const Node* node, QList<Element*>& out)
    {
        // Depth-first, pre-order walk. Non-element nodes are skipped together with anything below
        // them.
        for (Node* n = node->getFirstChild(); n; n = n->getNextSibling()) {
            if (n->getNodeType() == Node::ELEMENT_NODE) {
                out << static_cast<Element*>(n);
                collect(n, out);
            }
        }
    }
    // Splits the class attribute on single spaces, so "a b" matches "b". With no under, it
    // searches the whole document. under itself is never a candidate, because collect starts at
    // its children.
    QList<Element*> withClass(const QString& cls, Node* under = nullptr) const
    {
        QList<Element*> all;
        collect(under ? under : doc.get(), all);
        QList<Element*> found;
        for (Element* e : all)
            if (e->getAttribute("class").split(' ').contains(cls))
                found << e;
        return found;
    }
    // Returns the first element in document order with that id, or nullptr if there is none. The
    // tests rely on nullptr to show that injected markup never became an element.
    Element* byId(const QString& id) const
    {
        QList<Element*> all;
        collect(doc.get(), all);
        for (Element* e : all)
            if (e->getAttribute("id") == id)
                return e;
        return nullptr;
    }
    // Text of each element carrying the class under the given node, in document order.
    QStringList texts(const QString& cls, Node* under) const
    {
        QStringList list;
        for (Element* e : withClass(cls, under))
            list << e->getText();
        return list;
    }
};

// A value that is not an array gives an empty list. Non-string entries become empty strings.
QStringList strings(const QJsonValue& value)
{
    QStringList list;
    for (const QJsonValue& v : value.toArray())
        list << v.toString();
    return list;
}

class BrowserTest : public ::testing::Test {
protected:
    // The saved page comes from a separate test target, named in the failure message. An ASSERT
    // here stops the test body. Each test gets a fresh fixture, so the simulator's recorded
    // requests belong to that test alone.
    void SetUp() override
    {
        QFile saved(QStringLiteral(TOV_PARTS_PAGE));
        ASSERT_TRUE(saved.open(QIODevice::ReadOnly)) << "run e2e_parts_page first: " << TOV_PARTS_PAGE;
        m_saved = QString::fromUtf8(saved.readAll());
        ASSERT_TRUE(m_simulator.start());
        ASSERT_TRUE(m_dir.isValid());
    }

    QString serviceUrl() const
    {
        // The tests count requests by this path's prefix.
        return QString::fromStdString(m_simulator.baseUrl()) + QStringLiteral("/services/json");
    }

    BrowserRun open(const QString& page, int budgetMs = 20000)
    {
        // Each page gets a new numbered file (page1.html, page2.html, and so on), so a loop over
        // cases never overwrites a page the browser may still be reading.
        const QString file = m_dir.filePath(QStringLiteral("page%1.html").arg(++m_pages));
        QFile out(file);
        // A write of zero bytes counts as a failure, so an empty page is reported here.
        EXPECT_TRUE(out.open(QIODevice::WriteOnly) && out.write(page.toUtf8()) > 0);
        out.close();
        BrowserRun run = openInBrowser(file, budgetMs);
        // EXPECT rather than ASSERT, so the run is still returned and later checks can print the
        // document the browser left.
        EXPECT_TRUE(run.finished) << run.errors.toStdString();
        EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
        EXPECT_FALSE(run.dom.isEmpty()) << run.errors.toStdString();
        return run;
    }

    QString m_saved;
    sim::Simulator m_simulator;
    QTemporaryDir m_dir;
    int m_pages = 0;
};

TEST_F(BrowserTest, PartsShowTheirProductsAVisitorSearchesAndThePopupShowsTextAsText)
{
    // The only run with the visitor script, so this is the only test that searches and points at
    // the popup.
    const BrowserRun run = open(runnablePage(m_saved, serviceUrl(), true));
    Dom dom(run.dom);
    const NodeList forms = dom.doc->getElementsByTagName("form");
    // Two forms, one per part. Anything else means the page did not come out as saved.
    ASSERT_EQ(forms.length(), 2) << run.dom.toStdString();
    Element* vertical = forms.item(0);
    Element* horizontal = forms.item(1);

    // The record is appended only by the visitor, after 3000 ms of page time. It is missing if the
    // search submitted the page away or the scripts never ran.
    Element* record = dom.byId("tov-test-record");
    ASSERT_NE(record, nullptr) << "the page was sent away or the visitor did not run\n" << run.dom.toStdString();
    // Unparsable text gives an empty object, so the size assertions below fail instead of
    // crashing.
    const QJsonObject seen = QJsonDocument::fromJson(record->getText().toUtf8()).object();

    // The first part: three products for its keyword, stacked, large pictures, no
    // descriptions, and the credit.
    const QStringList first = strings(seen.value("first"));
    ASSERT_EQ(first.size(), 3) << run.dom.toStdString();
    for (const QString& name : first)
        EXPECT_TRUE(name.contains("緑茶")) << name.toStdString();
    // The names read before the search still match the final document, so the search in the second
    // part left the first part alone.
    EXPECT_EQ(dom.texts("tov-affiliate-name", vertical), first);
    EXPECT_EQ(dom.withClass("tov-affiliate-vertical", vertical).size(), 1);
    const QList<Element*> bigPictures = dom.withClass("tov-affiliate-image", vertical);
    ASSERT_EQ(bigPictures.size(), 3);
    // The first part's pictures come from the 128 folder, while the second part's come from the 64
    // folder.
    EXPECT_TRUE(bigPictures[0]->getAttribute("src").contains("/img/128/"));
    EXPECT_TRUE(dom.withClass("tov-affiliate-description", vertical).isEmpty());
    EXPECT_EQ(dom.texts("tov-affiliate-credit", vertical).size(), 1);
    const NodeList links = vertical->getElementsByTagName("a");
    // One link per product, each pointing at the demo affiliate.
    ASSERT_EQ(links.length(), 3);
    for (Element* link : links.items())
        EXPECT_TRUE(link->getAttribute("href").contains("/aff/demo-affiliate/")) << link->getAttribute("href").toStdString();

    // The second part: four products side by side with small pictures and descriptions cut
    // to 40 characters; after the visitor's own search, the visitor's products.
    const QStringList before = strings(seen.value("second"));
    ASSERT_EQ(before.size(), 4);
    for (const QString& name : before)
        EXPECT_TRUE(name.contains("ランタン")) << name.toStdString();
    // Read from the final document, after the visitor's search has replaced the products loaded on
    // start.
    const QStringList after = dom.texts("tov-affiliate-name", horizontal);
    ASSERT_EQ(after.size(), 4) << run.dom.toStdString();
    for (const QString& name : after)
        EXPECT_TRUE(name.contains("寝袋")) << name.toStdString();
    EXPECT_EQ(dom.withClass("tov-affiliate-horizontal", horizontal).size(), 1);
    const QList<Element*> smallPictures = dom.withClass("tov-affiliate-image", horizontal);
    ASSERT_EQ(smallPictures.size(), 4);
    EXPECT_TRUE(smallPictures[0]->getAttribute("src").contains("/img/64/"));
    const QStringList descriptions = dom.texts("tov-affiliate-description", horizontal);
    ASSERT_EQ(descriptions.size(), 4);
    for (const QString& d : descriptions)
        EXPECT_LE(d.size(), 41) << d.toStdString();

    // The popup: the product's texts near the pointer, gone when the pointer leaves.
    EXPECT_EQ(seen.value("popupShown").toString(), "block");
    // The popup span in the saved page refers to this product, so its name and description are
    // fixed by the simulator's data.
    EXPECT_EQ(seen.value("popupName").toString(), "国産 硬水 ティーバッグ50包");
    EXPECT_EQ(seen.value("popupDescription").toString(), "国産の硬水です。ご好評につき再入荷しました。");
    // The link points at the local simulator rather than at an outside address.
    EXPECT_TRUE(seen.value("popupLink").toString().startsWith("http://127.0.0.1:"));
    // The visitor's mouseout, whose relatedTarget is the body, hid the box again.
    EXPECT_EQ(seen.value("popupAfterLeaving").toString(), "none");
    // Markup in its texts stays text, and a script address is neither link nor picture.
    const QList<Element*> boxes = dom.withClass("tov-affiliate-popup");
    ASSERT_EQ(boxes.size(), 1);
    // Neither id exists as an element, so the markup in the name and the picture argument stayed
    // text.
    EXPECT_EQ(dom.byId("bold"), nullptr);
    EXPECT_EQ(dom.byId("injected"), nullptr);
    // The popup name shows the raw markup characters as its text.
    EXPECT_EQ(dom.texts("tov-affiliate-popup-name", boxes[0]), QStringList{"<b id=\"bold\">x</b>"});
    EXPECT_TRUE(boxes[0]->getElementsByTagName("img").items().isEmpty());
    const NodeList boxLinks = boxes[0]->getElementsByTagName("a");
    ASSERT_EQ(boxLinks.length(), 1);
    // The anchor exists, but a javascript: address gives it no href at all.
    EXPECT_FALSE(boxLinks.item(0)->hasAttribute("href"));

    // Each part asked the service itself, once on load; the visitor's search once more.
    int asked = 0;
    // rfind with position 0 is a prefix test. Two parts loading plus one search gives 3.
    for (const std::string& target : m_simulator.targets())
        asked += target.rfind("/services/json?", 0) == 0 ? 1 : 0;
    EXPECT_EQ(asked, 3);
}

TEST_F(BrowserTest, NothingFoundAnErrorAndNoServiceAreSaidInThePart)
{
    // Each case pairs a page and a service address with the one message both parts must show.
    struct Case {
        const char* name;
        QString page;
        QString serviceUrl;
        QString message;
    };
    QString nothing = m_saved;
    // Both parts' keywords become one that the simulator finds nothing for.
    nothing.replace("value=\"緑茶\"", "value=\"存在しない品物\"").replace("value=\"ランタン\"", "value=\"存在しない品物\"");
    QString rejected = m_saved;
    // The simulator answers this developer id with an error that the part quotes in its message.
    rejected.replace("value=\"demo-developer\"", "value=\"unknown-developer\"");
    const Case cases[] = {
        {"nothing found", nothing, serviceUrl(), "該当する商品が見つかりませんでした。"},
        {"the service's error", rejected, serviceUrl(), "商品を検索できませんでした。（developerIdが正しくありません。）"},
        {"no service", m_saved, "http://127.0.0.1:1/services/json", "商品検索サービスに接続できませんでした。"},
    };
    for (const Case& c : cases) {
        // Labels each failure with the case that produced it.
        SCOPED_TRACE(c.name);
        // No visitor: only what the parts do on load is checked.
        const BrowserRun run = open(runnablePage(c.page, c.serviceUrl, false));
        Dom dom(run.dom);
        const NodeList forms = dom.doc->getElementsByTagName("form");
        ASSERT_EQ(forms.length(), 2);
        for (Element* form : forms.items()) {
            // Each part shows exactly one message and no products.
            EXPECT_EQ(dom.texts("tov-affiliate-message", form), QStringList{c.message}) << run.dom.toStdString();
            EXPECT_TRUE(dom.withClass("tov-affiliate-item", form).isEmpty());
        }
    }
}

TEST_F(BrowserTest, APartRefreshesAtItsIntervalAndOnlyThen)
{
    // The second part every 2 seconds of the page's time; the first never.
    QString page = m_saved;
    // Only the string with value 600 is rewritten, which in the saved page is the second part's
    // interval.
    page.replace("name=\"updatinginterval\" value=\"600\"", "name=\"updatinginterval\" value=\"2\"");
    // 9000 ms of page time at a 2-second interval gives the load request plus refreshes at 2, 4, 6
    // and 8 seconds, so 5 requests. The range 4 to 6 below allows one timer tick either way.
    open(runnablePage(page, serviceUrl(), false), 9000);
    int first = 0;
    int second = 0;
    for (const std::string& target : m_simulator.targets()) {
        // Request targets carry the keyword percent-encoded, so they are decoded before matching
        // it.
        const QString t = QUrl::fromPercentEncoding(QByteArray::fromStdString(target));
        first += t.contains("keyword=緑茶") ? 1 : 0;
        second += t.contains("keyword=ランタン") ? 1 : 0;
    }
    // The first part asked only once, on load.
    EXPECT_EQ(first, 1);
    EXPECT_GE(second, 4);
    EXPECT_LE(second, 6);
}

TEST(DemoProfile, PointsThePartScriptAtTheDemoSimulator)
{
    QTemporaryDir root;
    // Installs the demo profile under a temporary root with the simulator port 4321.
    ASSERT_TRUE(tovdemo::installDemoProfile(root.path(), 4321));
    QFile script(root.filePath("data/aff/AffiliatePart.js"));
    ASSERT_TRUE(script.open(QIODevice::ReadOnly));
    const QByteArray text = script.readAll();
    // The installed copy of the part script points at the demo simulator on that port and no
    // longer names the shipped service path.
    EXPECT_TRUE(text.contains("\"http://127.0.0.1:4321/services/json\""));
    EXPECT_FALSE(text.contains("rws/2.0/json"));
    // The source tree's copy still holds the shipped address, so installing rewrites only the
    // copy.
    QFile shipped(QStringLiteral(TOV_SOURCE_DIR "/data/aff/AffiliatePart.js"));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    EXPECT_TRUE(shipped.readAll().contains("\"http://api.rakuten.co.jp/rws/2.0/json\""));
}

} // namespace

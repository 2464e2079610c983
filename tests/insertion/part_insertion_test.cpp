// The affiliate part as it goes into a page: its markup, the page's script and load
// function, and its history record.
#include "CTovAdapterIF.h"
#include "CTovAffiliateRakutenPartInsertion.h"
#include "CTovAffiliateRakutenUser.h"
#include "CTovAffiliateContext.h"
#include "CTovAffiliateHistoryMgr.h"
#include "CTovAppEngineer.h"
#include "CTovXMLParser.h"
#include "DOM.h"
#include "Document.h"
#include "DomUtBaseCore.h"
#include "PartTemplate.h"
#include "QtPrinters.h"
#include "TempRoot.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <memory>

namespace {

using Part = CTovAffiliateRakutenPartInsertion;

// Markup lines are joined with CRLF, so every expected string is built with it too.
const QString kCrLf = QStringLiteral("\r\n");

QString lines(const QStringList& list)
{
    return list.join(kCrLf);
}

// A host whose active page is one document.
class PageApp : public CTovAppEngineer {
public:
    // The current adapter wraps one page document, which must outlive this object.
    explicit PageApp(Document* page) : m_adapter(page) {}
    void focusGoesOutOf(int, bool) override {}
    CTovAdapterIF* getCurrentAdapterIF() override { return &m_adapter; }

private:
    CTovPageAdapter m_adapter;
};

// Builds an HTML document from the given text.
std::unique_ptr<Document> page(const QString& html)
{
    std::unique_ptr<Document> doc(DOM::getDOM()->createHTMLDocument());
    doc->createNodes(html, int(html.size()), nullptr, false);
    return doc;
}

// The creator's reference: the history store may hold the part longer.
struct Release {
    // Parts are reference counted, so this holder releases its reference instead of deleting; the
    // history may keep the part alive afterwards.
    void operator()(Part* part) const { releaseInsertion(part); }
};
using HeldPart = std::unique_ptr<Part, Release>;

// A part of the demo account, set up as the dialog leaves it.
HeldPart makePart(const QString& direction, const QString& keyword, bool keywordInput = false,
                               bool typeInput = false, bool sortInput = false)
{
    HeldPart part(new Part);
    CTovAffiliateRakutenUser account;
    // The quote, < and & check escaping, both in the markup and in the saved record.
    account.setDeveloperId(QStringLiteral("dev\"<&"));
    account.setAffiliateId(QStringLiteral("aff"));
    part->setUser(&account);
    PartCondition& c = *part->condition();
    c.m_strDirection = direction;
    c.m_strImageFormat = QStringLiteral("small");
    c.m_nDisplayNumber = 3;
    c.m_nUpdatingInterval = 600;
    c.m_strKeyword = keyword;
    c.m_strReferenceType = QStringLiteral("ItemSearch");
    c.m_bKeywordInput = keywordInput;
    c.m_bReferenceTypeInput = typeInput;
    c.m_bSortingInput = sortInput;
    c.m_bShowCredit = 1;
    // These 50 and 180 reappear in the hidden fields and as the width of the vertical div.
    c.m_nDesMaxLen = 50;
    c.m_nDivWidth = 180;
    return part;
}

// Produces one hidden input line ending in CRLF. The value goes in unchanged, so callers pass text
// that is already escaped.
QString hidden(const QString& name, const QString& value)
{
    return QStringLiteral("<input type=\"hidden\" name=\"%1\" value=\"%2\">").arg(name, value) + kCrLf;
}

// The hidden fields a part writes, in their fixed order after any visible keyword and submit
// button; the developer id appears escaped.
QString hiddenFields(const QString& direction)
{
    return hidden("developid", "dev&quot;&lt;&amp;") + hidden("affiliateid", "aff") + hidden("number", "3")
           + hidden("productformat", direction) + hidden("imageformat", "small") + hidden("imagetype", "true")
           + hidden("showCredit", "true") + hidden("descriptionmaximum", "50") + hidden("itemwidth", "180")
           + hidden("updatinginterval", "600") + hidden("page", "1") + hidden("thread", "0");
}

// The type list as written for reference type ItemSearch, where that one option is marked.
const QString kTypeList = lines({
    "<p>検索タイプ：<br>",
    "<select name=\"type\">",
    "  <option value=\"ItemSearch\" selected>楽天商品検索</option>",
    "  <option value=\"BookSearch\" >楽天書籍検索</option>",
    "  <option value=\"CDSearch\" >楽天CD検索</option>",
    "  <option value=\"DVDSearch\" >楽天DVD検索</option>",
    "</select></p>",
});

// The sort list, whose first option is marked.
const QString kSortList = lines({
    "<p>ソート：<br>",
    "<select name=\"sort\">",
    "  <option value=\"+affiliateRate\" selected>アフィリエイト料率順（昇順）</option>",
    "  <option value=\"-affiliateRate\">アフィリエイト料率順（降順）</option>",
    "  <option value=\"+reviewCount\">レビュー件数順（昇順）</option>",
    "  <option value=\"-reviewCount\">レビュー件数順（降順）</option>",
    "  <option value=\"+itemPrice\">価格順（昇順）</option>",
    "  <option value=\"-itemPrice\">価格順（降順）</option>",
    "  <option value=\"+updateTimestamp\">商品更新日時順（昇順）</option>",
    "  <option value=\"-updateTimestamp\">商品更新日時順（降順）</option>",
    "  <option value=\"random\">ランダム</option>",
    "</select></p>",
});

// The markup around a part. %1 stands for the form suffix and is replaced once the part has one,
// and the per-form function passes results to showTable under the form's id.
QString outer(const QString& firstLine, const QString& inner)
{
    return lines({
        firstLine,
        "<form id=\"affiliate_form%1\" onsubmit=\"return OnSearchButton('affiliate_form%1')\">",
        inner,
        "<script type=\"text/javascript\">",
        "<!--",
        "function showTable_affiliate_form%1(result) {",
        "   showTable('affiliate_form%1', result);",
        "}",
        "//-->",
        "</script>",
        "</form>",
        "</div>",
    });
}

struct PartPage : ::testing::Test {
    tovtest::TempRoot root;
    std::unique_ptr<Document> doc;
    std::unique_ptr<PageApp> app;

    // The parts inserted went into the history, which lets go of them here.
    void TearDown() override { getAffiliateContext()->m_history.removeAll(); }

    // The old host goes before the old document, so its adapter never points at freed memory; the
    // new host then wraps the new document.
    void open(const QString& html)
    {
        app.reset();
        doc = page(html);
        app = std::make_unique<PageApp>(doc.get());
    }
    Element* head() const { return doc->getHeadElement(false); }
    Element* body() const { return doc->getBODYElement(nullptr, false); }
    // Collects the src of each script element in the whole document.
    QStringList scriptSources() const
    {
        QStringList list;
        const NodeList scripts = doc->getElementsByTagName("script");
        for (int i = 0; i < scripts.length(); ++i)
            if (scripts.item(i)->hasAttribute("src"))
                list << scripts.item(i)->getAttribute("src");
        return list;
    }
    // Returns the text of the head script with id "affiliate-seraching-functions", or empty when
    // there is none. More than one such script fails the check.
    QString functions() const
    {
        const NodeList scripts = head()->getElementsByTagName("script");
        QString text;
        int found = 0;
        for (int i = 0; i < scripts.length(); ++i)
            if (scripts.item(i)->getAttribute("id") == "affiliate-seraching-functions") {
                text = DomUtBaseCore::getScriptData(scripts.item(i));
                ++found;
            }
        EXPECT_LE(found, 1);
        return text;
    }
};

// Keyword input shows a text box, and any visitor option adds a submit button. Type and sort
// inputs show lists; otherwise hidden fields carry the type and an empty sort. Only "vertical", in
// any case, gives the div a width from DivWidth.
TEST_F(PartPage, MarkupAsWrittenForEachArrangementAndVisitorOption)
{
    struct Case {
        const char* name;
        QString direction;
        bool keywordInput, typeInput, sortInput;
        QString expected; // %1: the form suffix
    };
    const QString vertical = "<div class=\"tov-affeliate-part\" style=\"width : 180px;\">";
    const QString horizontal = "<div class=\"tov-affeliate-part\">";
    const QString submit = "<input type=\"submit\"name=\"search\" value=\"検索\">" + kCrLf;
    const QString visibleKeyword = "キーワード指定：<br>" + kCrLf
                                   + "<input size=\"17\" type=\"text\" name=\"keyword\" value=\"say &quot;hi&quot;\" >"
                                   + kCrLf;
    const QString hiddenKeyword = hidden("keyword", "say &quot;hi&quot;");
    const Case cases[] = {
        {"horizontal, no visitor option", "horizontal", false, false, false,
         outer(horizontal, hiddenKeyword + hiddenFields("horizontal") + hidden("type", "ItemSearch") + hidden("sort", ""))},
        {"VERTICAL in capitals, keyword only", "VERTICAL", true, false, false,
         outer(vertical, visibleKeyword + submit + hiddenFields("VERTICAL") + hidden("type", "ItemSearch")
                             + hidden("sort", ""))},
        {"vertical, every option", "vertical", true, true, true,
         outer(vertical, visibleKeyword + submit + hiddenFields("vertical") + kTypeList + kSortList)},
        {"empty direction, sort only", "", false, false, true,
         outer(horizontal, hiddenKeyword + submit + hiddenFields("") + hidden("type", "ItemSearch") + kSortList)},
        {"type list only", "horizontal", false, true, false,
         outer(horizontal, hiddenKeyword + submit + hiddenFields("horizontal") + kTypeList + hidden("sort", ""))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open("<html><head></head><body><p>x</p></body></html>");
        auto part = makePart(c.direction, "say \"hi\"", c.keywordInput, c.typeInput, c.sortInput);
        // insert returns 1 once the part is in the active page.
        ASSERT_EQ(part->insert(), 1);
        ASSERT_FALSE(part->formId().isEmpty());
        const QString expected = QString(c.expected).replace("%1", part->formId());
        EXPECT_EQ(part->partMarkup(), expected);
        // What the page holds reads back as the same part.
        const NodeList forms = doc->getElementsByTagName("form");
        ASSERT_EQ(forms.length(), 1);
        EXPECT_EQ(forms.item(0)->getAttribute("id"), "affiliate_form" + part->formId());
        const NodeList inputs = forms.item(0)->getElementsByTagName("input");
        for (int i = 0; i < inputs.length(); ++i) {
            if (inputs.item(i)->getAttribute("name") == "keyword") {
                EXPECT_EQ(inputs.item(i)->getAttribute("value"), "say \"hi\"");
            }
            if (inputs.item(i)->getAttribute("name") == "developid") {
                EXPECT_EQ(inputs.item(i)->getAttribute("value"), "dev\"<&");
            }
        }
    }
}

// An option is marked only when its value equals the reference type exactly: "CDSearch" marks one,
// "itemsearch" marks none.
TEST_F(PartPage, SearchTypeListMarksOnlyAKnownType)
{
    auto part = makePart("vertical", "k", true, true, false);
    part->condition()->m_strReferenceType = "CDSearch";
    EXPECT_TRUE(part->innerMarkup().contains("<option value=\"CDSearch\" selected>"));
    EXPECT_EQ(part->innerMarkup().count("selected"), 1);
    part->condition()->m_strReferenceType = "itemsearch"; // case counts
    EXPECT_EQ(part->innerMarkup().count("selected"), 0);
}

TEST_F(PartPage, TwoPartsShareOneScriptAndOneLoadFunctionNewestFirst)
{
    // The old onload " init( 1,\t2 );\r\n" loses its whitespace and moves into AffiliateLoad.
    // Trace: the first insert gives init, then the first form; the second puts its call on top,
    // giving second, init, first.
    open("<html><head><title>t</title></head><body onload=\" init( 1,\t2 );\r\n\"><p>x</p></body></html>");
    auto first = makePart("vertical", "a");
    auto second = makePart("horizontal", "b");
    ASSERT_EQ(first->insert(), 1);
    ASSERT_EQ(second->insert(), 1);
    ASSERT_NE(first->formId(), second->formId());

    // Both parts share one script element, whose source is a file URL ending in
    // /aff/AffiliatePart.js.
    const QStringList sources = scriptSources();
    ASSERT_EQ(sources.size(), 1);
    EXPECT_TRUE(sources[0].startsWith("file:///"));
    EXPECT_TRUE(sources[0].endsWith("/aff/AffiliatePart.js"));
    EXPECT_EQ(functions(), lines({"", "function AffiliateLoad()", "{",
                                  "\tOnSearchButton('affiliate_form" + second->formId() + "')",
                                  "\tinit(1,2);",
                                  "\tOnSearchButton('affiliate_form" + first->formId() + "')", "}", ""}));
    // The body's onload now only calls the load function.
    EXPECT_EQ(body()->getAttribute("onload"), "AffiliateLoad()");
    EXPECT_EQ(doc->getElementsByTagName("form").length(), 2);
}

TEST_F(PartPage, LoadFunctionTable)
{
    // The '{' of the empty load function stands at index 28, so left(29) runs through it and each
    // new call goes right after it.
    const QString empty = Part::emptyLoadFunction();
    EXPECT_EQ(empty.indexOf('{') + 1, 29);
    struct Case {
        const char* name;
        QString script;
        QString onload;
        QString expected;
    };
    // A handler that is already "AffiliateLoad()" is not moved in, so the function does not call
    // itself. Script text without that function's body stays after a new function, and an existing
    // function gets the new call as its first line.
    const Case cases[] = {
        {"new page", "", "", empty.left(29) + "\r\n\tOnSearchButton('affiliate_form7')" + empty.mid(29)},
        {"earlier handler moved in", "", "go()",
         empty.left(29) + "\r\n\tgo()\r\n\tOnSearchButton('affiliate_form7')" + empty.mid(29)},
        {"handler that is the load function stays out", "", "AffiliateLoad()",
         empty.left(29) + "\r\n\tOnSearchButton('affiliate_form7')" + empty.mid(29)},
        {"script without the load function keeps its text after a new one", "var a = 1;", "",
         empty.left(29) + "\r\n\tOnSearchButton('affiliate_form7')" + empty.mid(29) + "var a = 1;"},
        {"load function named without a body keeps its text after a new one", "x = AffiliateLoad();", "",
         empty.left(29) + "\r\n\tOnSearchButton('affiliate_form7')" + empty.mid(29) + "x = AffiliateLoad();"},
        {"existing load function", "function AffiliateLoad() {\r\n\tOnSearchButton('affiliate_form1')\r\n}", "",
         "function AffiliateLoad() {\r\n\tOnSearchButton('affiliate_form7')\r\n\tOnSearchButton('affiliate_form1')\r\n}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Part::addToLoadFunction(c.script, c.onload, "7"), c.expected);
    }
}

TEST_F(PartPage, ExistingFunctionsScriptWithoutLoadFunctionIsKeptBehindANewOne)
{
    // The functions script already on the page has its id in capitals and no load function.
    open("<html><head><script id=\"AFFILIATE-SERACHING-FUNCTIONS\">var kept = 1;</script></head>"
         "<body><p>x</p></body></html>");
    auto part = makePart("vertical", "a");
    ASSERT_EQ(part->insert(), 1);
    // The new load function comes first, and the old text stays after it.
    EXPECT_TRUE(functions().endsWith("}\r\nvar kept = 1;")) << functions().toStdString();
    EXPECT_TRUE(functions().contains("OnSearchButton('affiliate_form" + part->formId() + "')"));
    EXPECT_EQ(doc->getElementsByTagName("script").length(), 3); // part script, functions, the form's own
}

TEST_F(PartPage, PageWithoutBodyGetsThePartButNoLoadHook)
{
    // The body is looked for, not made: a page without one (a fragment, a frameset)
    // has no load event of its own to hook. The host may still make a body to hold
    // the inserted part, but no load function is written for it.
    open("");
    Element* html = doc->createElement("html");
    doc->appendChild(html);
    html->appendChild(doc->createElement("head"));
    ASSERT_EQ(doc->getBODYElement(nullptr, false), nullptr);
    auto part = makePart("vertical", "a");
    ASSERT_EQ(part->insert(), 1);
    EXPECT_EQ(scriptSources().size(), 1);
    EXPECT_EQ(functions(), "");
    ASSERT_EQ(doc->getElementsByTagName("form").length(), 1);
    Element* holder = doc->getBODYElement(nullptr, false);
    EXPECT_FALSE(holder && holder->hasAttribute("onload"));
}

TEST_F(PartPage, FormSuffixIsUniqueWithinThePage)
{
    // 500 is taken by a form id and 501 by a showTable_ function name, so the search from 500
    // reaches 502. 50 is free because only whole suffixes count.
    open("<html><head></head><body><form id=\"affiliate_form500\"></form>"
         "<script>function showTable_affiliate_form501(r) {}</script></body></html>");
    EXPECT_EQ(Part::uniqueFormId(doc.get(), 500), "502");
    EXPECT_EQ(Part::uniqueFormId(doc.get(), 50), "50"); // a prefix of a taken suffix is free
    // Two parts inserted at once cannot meet either.
    auto a = makePart("vertical", "a");
    auto b = makePart("vertical", "b");
    ASSERT_EQ(a->insert(), 1);
    ASSERT_EQ(b->insert(), 1);
    EXPECT_NE(a->formId(), b->formId());
}

// No page was opened, so there is no host: insert returns 0 and sets no insert time.
TEST_F(PartPage, NoActivePageInsertsNothing)
{
    auto part = makePart("vertical", "a");
    EXPECT_EQ(part->insert(), 0);
    EXPECT_TRUE(part->getInsertTime().isEmpty());
}

TEST_F(PartPage, InsertingSetsTheTimeOnceAndTemplateAndAccountFillThePart)
{
    open("<html><head></head><body></body></html>");
    Part part;
    // The template gives the part its name, direction, number, interval and image format. Passing
    // nullptr afterwards keeps what it gave.
    PartTemplate t{"よこ並び", "", "horizontal", 4, 600, "large", 0};
    part.setPartTemplate(&t);
    part.setPartTemplate(nullptr);
    EXPECT_EQ(part.getName(), "よこ並び");
    EXPECT_EQ(part.condition()->m_strDirection, "horizontal");
    EXPECT_EQ(part.condition()->m_nDisplayNumber, 4);
    EXPECT_EQ(part.condition()->m_nUpdatingInterval, 600);
    EXPECT_EQ(part.condition()->m_strImageFormat, "large");

    // An account of another service leaves the identifiers alone.
    class OtherUser : public CTovAffiliateRakutenUser {
    public:
        QString getServerName() const override { return "example.invalid"; }
    } other;
    // An account whose server name differs leaves the developer id empty.
    other.setDeveloperId("x");
    part.setUser(&other);
    EXPECT_TRUE(part.developerId().isEmpty());

    // The first insertion goes into the history (which takes a reference), once.
    CTovAffiliateHistoryMgr& history = getAffiliateContext()->m_history;
    history.removeAll();
    ASSERT_EQ(part.insert(), 1);
    const QString time = part.getInsertTime();
    EXPECT_FALSE(time.isEmpty());
    // A second insert keeps the first time and does not add the part to the history again.
    ASSERT_EQ(part.insert(), 1);
    EXPECT_EQ(part.getInsertTime(), time);
    ASSERT_EQ(history.insertions().size(), 1);
    EXPECT_EQ(history.insertions()[0], &part);
    // One reference is the stack object's own; the other is the history's.
    EXPECT_EQ(part.referenceCount(), 2);

    // Read back from the history file, the part inserts again without the account.
    CTovAffiliateHistoryMgr reread;
    ASSERT_EQ(reread.insertions().size(), 1);
    auto* again = dynamic_cast<Part*>(reread.insertions()[0]);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->getName(), "よこ並び");
    EXPECT_EQ(again->getInsertTime(), time);
    ASSERT_EQ(again->insert(), 1);
    // Three forms: two from the earlier inserts and one from the copy read back.
    EXPECT_EQ(doc->getElementsByTagName("form").length(), 3);
    history.removeAll();
    // removeAll drops the history's reference, leaving the object's own.
    EXPECT_EQ(part.referenceCount(), 1);
}

// save returns 0 without an element and writes one "Insertion" record typed "RakutenPart". The
// display name is not saved, and the credit flag reads back 0 though it was 1.
TEST(PartRecord, WrittenAndReadBack)
{
    auto part = makePart("vertical", "緑茶 \"x\"", true, false, true);
    part->condition()->m_strDisplayName = "not kept";
    std::unique_ptr<Document> doc(DOM::getDOM()->createDocument("AffHistory"));
    Element* root = doc->createElement("History");
    doc->appendChild(root);
    EXPECT_EQ(part->save(nullptr, doc.get()), 0);
    ASSERT_EQ(part->save(root, doc.get()), 1);
    Element* record = root->getChildNodeByTagName("Insertion", 1);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->getAttribute("InsertionType"), "RakutenPart");
    QString text;
    ASSERT_TRUE(CTovXMLParser::getChildText(record, "SortingImput", text));
    EXPECT_EQ(text, "1");

    Part back;
    // load returns 0 without a document.
    EXPECT_EQ(back.load(record, nullptr), 0);
    ASSERT_EQ(back.load(record, doc.get()), 1);
    EXPECT_EQ(back.developerId(), "dev\"<&");
    EXPECT_EQ(back.affiliateId(), "aff");
    // The server name read back is the one in the record.
    EXPECT_EQ(back.serverName(), "api.rakuten.co.jp");
    const PartCondition& c = *back.condition();
    EXPECT_EQ(c.m_strKeyword, "緑茶 \"x\"");
    EXPECT_EQ(c.m_strDirection, "vertical");
    EXPECT_EQ(c.m_nDisplayNumber, 3);
    EXPECT_EQ(c.m_nUpdatingInterval, 600);
    EXPECT_EQ(c.m_bKeywordInput, 1);
    EXPECT_EQ(c.m_bReferenceTypeInput, 0);
    EXPECT_EQ(c.m_bSortingInput, 1);
    EXPECT_EQ(c.m_nDesMaxLen, 50);
    EXPECT_EQ(c.m_nDivWidth, 180);
    EXPECT_TRUE(c.m_strDisplayName.isEmpty());
    EXPECT_EQ(c.m_bShowCredit, 0);

    // A missing number takes the number last read.
    delete record->removeChild(record->getChildNodeByTagName("DivWidth", 1));
    Part partial;
    partial.load(record, doc.get());
    EXPECT_EQ(partial.condition()->m_nDivWidth, 50);
}

} // namespace

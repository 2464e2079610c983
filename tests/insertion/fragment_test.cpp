// What a product insertion puts into a page: the fragment of each format, each service
// text escaped for its place, the product script in the head once, the popup around a
// selection, and the first insertion's history entry.
#include "CTovAffiliateContext.h"
#include "CTovAffiliateProductInsertion.h"
#include "InsertionFixture.h"
#include "MarkupText.h"

#include <QMimeData>

namespace {

// Default product texts used by most cases. A braced initializer fills fields in the order name,
// description, link, image, largeImage, so {"see $Link$"} replaces only the name.
struct Product {
    QString name = "N";
    QString description = "D";
    QString link = "http://l/x?a=1";
    QString image = "http://i/s.gif";
    QString largeImage = "http://i/l.gif";
};

// One table row. format picks the fragment kind: -2, -1, 0 and 1 each have markup, and 7 gives an
// empty string. The int flags are copied into the insertion's m_b members, and expected is UTF-8
// decoded before the comparison.
struct FragmentCase {
    const char* what;
    int format;
    int image, large, name, description, plainLink;
    Product product;
    const char* expected;
};

// Uses releaseInsertion as the deleter instead of delete, because insertions are reference
// counted; at scope end the unique_ptr drops the creating reference.
std::unique_ptr<CTovAffiliateProductInsertion, void (*)(CTovAffiliateInsertionIF*)> makeInsertion(const FragmentCase& c)
{
    std::unique_ptr<CTovAffiliateProductInsertion, void (*)(CTovAffiliateInsertionIF*)> insertion(
        new CTovAffiliateProductInsertion, &releaseInsertion);
    insertion->m_nProductFormat = c.format;
    insertion->m_bIncludeImage = c.image;
    insertion->m_bUseLargeImage = c.large;
    insertion->m_bIncludeName = c.name;
    insertion->m_bIncludeDescription = c.description;
    insertion->m_bPlainLink = c.plainLink;
    insertion->m_strName = c.product.name;
    insertion->m_strDescription = c.product.description;
    insertion->m_strLink = c.product.link;
    insertion->m_strImage = c.product.image;
    insertion->m_strLargeImage = c.product.largeImage;
    return insertion;
}

// In format 0, plainLink 1 wraps the parts in an anchor, while 0 uses a div with an onclick. The
// parts are image, name and description, joined by <br> only between the parts that are present.
// In the popup format the arguments are name, link, image and description, each empty when
// excluded, yet the visible text is still the name. A $Link$ placeholder in the name is replaced
// by the link, and addresses that are not http or https become empty.
const FragmentCase kFragments[] = {
    {"link block", -2, 1, 0, 1, 0, 1, {},
     R"~(<div class="tov-lay-affeliate"><a href="http://l/x?a=1">N</a></div>)~"},
    {"inline text", -1, 1, 0, 1, 0, 1, {},
     R"~(文中に<span class="tov-lay-affeliate-inline" onclick="TovAffiliateLink('http://l/x?a=1')">N</span>のアフィリエイト)~"},
    {"image and name, plain link", 0, 1, 0, 1, 0, 1, {},
     R"~(<a href="http://l/x?a=1"><img class="tov-affiliate-image" src="http://i/s.gif" border="0"><br><span class="tov-affiliate-name">N</span></a>)~"},
    {"everything, large image, click block", 0, 1, 1, 1, 1, 0, {},
     R"~(<div class="tov-affiliate-block" width="120" height="200" onclick="TovAffiliateLink('http://l/x?a=1')"><img class="tov-affiliate-image" src="http://i/l.gif" border="0"><br><span class="tov-affiliate-name">N</span><br><span class="tov-affiliate-description">D</span></div>)~"},
    {"nothing included, plain link", 0, 0, 0, 0, 0, 1, {}, R"~(<a href="http://l/x?a=1"></a>)~"},
    {"nothing included, click block", 0, 0, 0, 0, 0, 0, {},
     R"~(<div class="tov-affiliate-block" width="120" height="200" onclick="TovAffiliateLink('http://l/x?a=1')"></div>)~"},
    {"description alone has no leading break", 0, 0, 0, 0, 1, 1, {},
     R"~(<a href="http://l/x?a=1"><span class="tov-affiliate-description">D</span></a>)~"},
    {"popup with everything", 1, 1, 0, 1, 1, 1, {},
     R"~(<span class="tov-lay-affeliate-popup" onmouseover="TovAffiliateShowPopupWindow('N', 'http://l/x?a=1', 'http://i/s.gif', 'D')">N</span>)~"},
    {"popup with the large image", 1, 1, 1, 1, 1, 1, {},
     R"~(<span class="tov-lay-affeliate-popup" onmouseover="TovAffiliateShowPopupWindow('N', 'http://l/x?a=1', 'http://i/l.gif', 'D')">N</span>)~"},
    {"popup with nothing included keeps the visible name", 1, 0, 0, 0, 0, 1, {},
     R"~(<span class="tov-lay-affeliate-popup" onmouseover="TovAffiliateShowPopupWindow('', 'http://l/x?a=1', '', '')">N</span>)~"},
    {"a name holding the link placeholder shows the link", -2, 1, 0, 1, 0, 1, {"see $Link$"},
     R"~(<div class="tov-lay-affeliate"><a href="http://l/x?a=1">see http://l/x?a=1</a></div>)~"},
    {"an unknown format gives nothing", 7, 1, 0, 1, 0, 1, {}, ""},
    {"markup in texts stays text", 0, 0, 0, 1, 1, 1, {"<b>A&B</b>", "\"x\" <script>y</script>"},
     R"~(<a href="http://l/x?a=1"><span class="tov-affiliate-name">&lt;b&gt;A&amp;B&lt;/b&gt;</span><br><span class="tov-affiliate-description">&quot;x&quot; &lt;script&gt;y&lt;/script&gt;</span></a>)~"},
    {"addresses that are not web addresses are left out", 0, 1, 0, 0, 0, 1,
     {"N", "D", "javascript:alert(1)", "data:image/gif;base64,AAAA", ""},
     R"~(<a href=""><img class="tov-affiliate-image" src="" border="0"></a>)~"},
    {"an attribute cannot be closed from a link", -2, 1, 0, 1, 0, 1, {"N", "D", "http://l/\" onclick=\"x()"},
     R"~(<div class="tov-lay-affeliate"><a href="http://l/&quot; onclick=&quot;x()">N</a></div>)~"},
    {"popup arguments are script strings inside an attribute", 1, 1, 0, 1, 1, 1,
     {"a'); alert('x", "say \"hi\"\n<b>", "http://l/?q='+1", "http://i/s.gif"},
     R"~(<span class="tov-lay-affeliate-popup" onmouseover="TovAffiliateShowPopupWindow('a\&#39;); alert(\&#39;x', 'http://l/?q=\&#39;+1', 'http://i/s.gif', 'say \&quot;hi\&quot;\n\u003cb\u003e')">a&#39;); alert(&#39;x</span>)~"},
};

// A fresh insertion is built for every row, so no state carries from one case to the next; the
// row's what text labels any failure.
TEST(ProductFragment, EachFormatAndFlagCombinationGivesItsMarkup)
{
    for (const FragmentCase& c : kFragments) {
        auto insertion = makeInsertion(c);
        EXPECT_EQ(insertion->buildFragment(), QString::fromUtf8(c.expected)) << c.what;
    }
}

// Building a popup without the description flag clears m_strDescription on the object itself, not
// only in the returned markup.
TEST(ProductFragment, APopupWithoutTheDescriptionForgetsIt)
{
    FragmentCase c{"", 1, 1, 0, 1, 0, 1, {}, ""};
    auto insertion = makeInsertion(c);
    insertion->buildFragment();
    EXPECT_TRUE(insertion->m_strDescription.isEmpty());
}

TEST(ProductInsertion, TagsTheLinkBeforeItsFirstQuery)
{
    EXPECT_EQ(CTovAffiliateProductInsertion::tagLink("http://a/b?c=1?d"), "http://a/b_UYwydy99372568?c=1?d");
    EXPECT_EQ(CTovAffiliateProductInsertion::tagLink("http://a/b"), "http://a/b");
    EXPECT_EQ(CTovAffiliateProductInsertion::tagLink(""), "");
}

TEST(ProductInsertion, DragDataIsMadeThroughTheInterfaceWhateverThePointersType)
{
    // Raw pointer on purpose: the test holds the creating reference and gives it back itself with
    // releaseInsertion.
    auto* insertion = new CTovAffiliateProductInsertion;
    std::unique_ptr<QMimeData> data(insertion->makeDragData());
    ASSERT_NE(data, nullptr);
    // The data is read back as the interface type and yields the same object that made it.
    EXPECT_EQ(CParamEngineer::getInstance()->objectFromDragData<CTovAffiliateInsertionIF>(data.get()), insertion);
    releaseInsertion(insertion);
    // After releaseInsertion, the same drag data resolves to nullptr rather than to the released
    // object.
    EXPECT_EQ(CParamEngineer::getInstance()->objectFromDragData<CTovAffiliateInsertionIF>(data.get()), nullptr);
}

TEST(MarkupTextTest, WebAddressesAreHttpOrHttpsOnly)
{
    // The scheme is matched without regard to letter case, so "HTTPS" passes.
    for (const char* good : {"http://a/", "HTTPS://a/b?c", "http://x"})
        EXPECT_TRUE(MarkupText::isWebAddress(good)) << good;
    // A leading space, a scheme without "//", a scheme-relative address, and the file, data and
    // javascript schemes all fail.
    for (const char* bad : {"", "javascript:alert(1)", " http://a/", "file:///etc/passwd", "http:a", "//a/b", "data:x"})
        EXPECT_FALSE(MarkupText::isWebAddress(bad)) << bad;
}

// ---------------------------------------------------------------- into a page

class InsertTest : public PageFixture {
protected:
    // The image is off by default so fragments stay short. Each insertion is added to mine so that
    // TearDown releases the creating reference.
    CTovAffiliateProductInsertion* make(int format, int plainLink)
    {
        auto* insertion = new CTovAffiliateProductInsertion;
        insertion->m_nProductFormat = format;
        insertion->m_bPlainLink = plainLink;
        insertion->m_bIncludeImage = 0;
        insertion->m_strName = "商品";
        insertion->m_strLink = "http://l/x";
        insertion->m_strImage = "http://i/s.gif";
        insertion->m_strDescription = "説明";
        mine.append(insertion);
        return insertion;
    }
    // The insertions are released before the base TearDown, which is where
    // CTovAffModule::releaseAll clears the process-wide stores.
    void TearDown() override
    {
        for (CTovAffiliateInsertionIF* insertion : mine)
            releaseInsertion(insertion);
        PageFixture::TearDown();
    }
    int scriptElements() const { return page->getElementsByTagName("script").length(); }

    QList<CTovAffiliateInsertionIF*> mine;
};

// Format 0 with a plain link and format -2 produce only an anchor and add no script. The click
// block, the popup (1) and the inline text (-1) all call a script function and add one script.
TEST_F(InsertTest, TheProductScriptIsAddedWheneverTheFragmentCallsIt)
{
    struct Case {
        int format, plainLink, scripts;
    } cases[] = {{0, 1, 0}, {0, 0, 1}, {1, 1, 1}, {-1, 1, 1}, {-2, 1, 0}};
    for (const Case& c : cases) {
        // openPage replaces the page on every round, so script counts do not add up across cases.
        openPage("<html><head><title>t</title></head><body><p>x</p></body></html>");
        ASSERT_EQ(make(c.format, c.plainLink)->insert(), 1);
        EXPECT_EQ(scriptElements(), c.scripts) << "format " << c.format << " plain link " << c.plainLink;
        if (c.scripts) {
            const Element* script = page->getElementsByTagName("script").item(0);
            // The added script's src is a file: address ending in the aff folder's script name,
            // compared without letter case, and the script sits in the head.
            EXPECT_TRUE(script->getAttribute("src").startsWith("file:"));
            EXPECT_TRUE(script->getAttribute("src").endsWith("/aff/AffiliateProductFunctions.js", Qt::CaseInsensitive));
            EXPECT_EQ(script->getAttribute("language"), "JavaScript");
            EXPECT_EQ(script->getParentNode(), page->getHeadElement(false));
        }
    }
}

TEST_F(InsertTest, TheProductScriptIsAddedOnceAndFoundInAnyLetterCase)
{
    openPage("<html><head></head><body></body></html>");
    make(0, 0)->insert();
    make(1, 1)->insert();
    EXPECT_EQ(scriptElements(), 1);

    // An existing head script whose src ends in the same file name, in any letter case, counts as
    // present, so no second one is added.
    openPage("<html><head><script src=\"file:///x/AFFILIATEproductfunctions.JS\"></script></head><body></body></html>");
    make(1, 1)->insert();
    EXPECT_EQ(scriptElements(), 1);

    // Only the file name counts, and only at the end of the address.
    openPage("<html><head><script src=\"AffiliateProductFunctions.js.bak\"></script></head><body></body></html>");
    // With the ".bak" suffix the file name is not at the end of the address, so a second script is
    // added and the count becomes 2.
    make(1, 1)->insert();
    EXPECT_EQ(scriptElements(), 2);
}

TEST_F(InsertTest, APageWithoutHeadOrBodyGetsThem)
{
    // The markup has no html, head or body element, yet insert still returns 1; the page ends up
    // with both the script and the click block.
    openPage("<p>bare</p>");
    ASSERT_EQ(make(0, 0)->insert(), 1);
    EXPECT_EQ(scriptElements(), 1);
    EXPECT_TRUE(page->getSource().contains("tov-affiliate-block")) << page->getSource().toStdString();
}

TEST_F(InsertTest, WithoutAnActivePageNothingIsInsertedAndNothingRecorded)
{
    // No openPage call here, so app.adapter stays null and there is no active page.
    CTovAffiliateProductInsertion* insertion = make(0, 1);
    // A failed insert returns 0 and leaves both the insert time and the history empty.
    EXPECT_EQ(insertion->insert(), 0);
    EXPECT_TRUE(insertion->getInsertTime().isEmpty());
    EXPECT_TRUE(getAffiliateContext()->m_history.insertions().isEmpty());
}

TEST_F(InsertTest, TheFragmentGoesToTheCaretAndReadsBackAsBuilt)
{
    openPage("<html><head></head><body><p>前後</p></body></html>");
    Node* text = page->getElementsByTagName("p").item(0)->getFirstChild();
    // Offset 1 falls between the two characters of the paragraph text, so the fragment is placed
    // between them.
    page->setCaret({text, 1});
    CTovAffiliateProductInsertion* insertion = make(0, 1);
    insertion->m_bIncludeName = 1;
    insertion->m_bIncludeDescription = 1;
    // The markup characters in the name must come out as entities, so the page gains no i element
    // and the span reads back the raw string.
    insertion->m_strName = "<i>&";
    ASSERT_EQ(insertion->insert(), 1);
    EXPECT_EQ(body(), "<p>前<a href=\"http://l/x\"><span class=\"tov-affiliate-name\">&lt;i&gt;&amp;</span><br>"
                      "<span class=\"tov-affiliate-description\">説明</span></a>後</p>");
    const Element* name = page->getElementsByTagName("span").item(0);
    EXPECT_EQ(name->getText(), "<i>&");
    EXPECT_EQ(page->getElementsByTagName("i").length(), 0);
}

TEST_F(InsertTest, APopupWrapsTheSelectionWithTheSmallImage)
{
    openPage("<html><head></head><body><p>abcdef</p></body></html>");
    Node* text = page->getElementsByTagName("p").item(0)->getFirstChild();
    // The selection covers "bcd", offsets 1 to 4 of "abcdef", and the popup span wraps exactly
    // that text.
    page->setSelection({text, 1}, {text, 4});
    CTovAffiliateProductInsertion* insertion = make(1, 1);
    insertion->m_bIncludeImage = 1;
    // The large image is requested, but the expected popup passes the small image address
    // m_strImage. The apostrophe in the name shows up backslash-escaped in the argument.
    insertion->m_bUseLargeImage = 1;
    insertion->m_strLargeImage = "http://i/l.gif";
    insertion->m_strName = "it's";
    ASSERT_EQ(insertion->insert(), 1);
    EXPECT_EQ(body(), "<p>a<span class=\"tov-lay-affeliate-popup\" onmouseover=\"TovAffiliateShowPopupWindow("
                      "'it\\'s', 'http://l/x', 'http://i/s.gif', '')\">bcd</span>ef</p>");
    EXPECT_EQ(scriptElements(), 1);
}

TEST_F(InsertTest, TheFirstInsertionStampsItsTimeAndEntersTheHistoryOnce)
{
    openPage("<html><head></head><body></body></html>");
    // Format -2 adds one div per insert, so the two inserts below leave two divs on the page.
    CTovAffiliateProductInsertion* insertion = make(-2, 1);
    ASSERT_EQ(insertion->insert(), 1);
    const QString first = insertion->getInsertTime();
    EXPECT_FALSE(first.isEmpty());
    // Two references after the first insert: the one from make and the one the history now holds.
    EXPECT_EQ(insertion->referenceCount(), 2);
    ASSERT_EQ(insertion->insert(), 1);
    // The second insert keeps the first stamp and adds no history entry, though it still adds
    // markup.
    EXPECT_EQ(insertion->getInsertTime(), first);
    EXPECT_EQ(getAffiliateContext()->m_history.insertions(), QList<CTovAffiliateInsertionIF*>{insertion});
    EXPECT_EQ(page->getElementsByTagName("div").length(), 2);
}

} // namespace

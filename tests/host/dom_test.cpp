#include "DOM.h"
#include "Document.h"
#include "QtPrinters.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>
#include <memory>

namespace {

std::unique_ptr<Document> parseXml(const QString& text)
{
    std::unique_ptr<Document> doc(DOM::getDOM()->createDocument("Root"));
    doc->createNodes(text, int(text.size()), nullptr, false);
    return doc;
}

int elementCount(const Node* node)
{
    int n = 0;
    for (const Node* c = node->getFirstChild(); c; c = c->getNextSibling())
        n += (c->getNodeType() == Node::ELEMENT_NODE) + elementCount(c);
    return n;
}

const char* const kAnswer = R"(<?xml version="1.0" encoding="UTF-8"?>
<Response xmlns:header="http://example.invalid/header" xmlns:itemSearch="http://example.invalid/item">
  <header:Header>
    <Args>
      <Arg key="developerId" value="d1">false</Arg>
      <Arg key="keyword" value="a&amp;b &quot;q&quot;">a&amp;b</Arg>
    </Args>
    <Status>Success</Status>
    <StatusMsg/>
  </header:Header>
  <Body>
    <itemSearch:ItemSearch>
      <count>2</count>
      <Items>
        <Item><itemName>時計 &lt;赤&gt;</itemName><itemPrice>1200</itemPrice></Item>
        <Item><itemName> </itemName><!-- note --><itemPrice>5</itemPrice></Item>
      </Items>
    </itemSearch:ItemSearch>
  </Body>
</Response>
)";

TEST(XmlDocument, KeepsPrefixedNamesAndDropsLayoutWhitespace)
{
    auto doc = parseXml(QString::fromUtf8(kAnswer));
    Element* response = doc->getDocumentElement();
    ASSERT_NE(response, nullptr);
    EXPECT_EQ(response->getTagName(), "Response");
    EXPECT_EQ(response->getAttribute("xmlns:header"), "http://example.invalid/header");
    Element* header = response->getChildNodeByTagName("header:Header", 1);
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->getChildNodeByTagName("Status", 1)->getText(), "Success");
    EXPECT_EQ(header->getChildNodeByTagName("StatusMsg", 1)->getText(), "");
    // Layout between elements is not kept: the first child of Body is an element.
    Node* first = response->getChildNodeByTagName("Body", 1)->getFirstChild();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getNodeType(), Node::ELEMENT_NODE);
    EXPECT_EQ(first->getNodeName(), "itemSearch:ItemSearch");

    const NodeList items = doc->getElementsByTagName("Item");
    ASSERT_EQ(items.length(), 2);
    EXPECT_EQ(items.item(0)->getChildNodeByTagName("itemName", 1)->getText(), QString::fromUtf8("時計 <赤>"));
    // Whitespace that is an element's whole content is content.
    EXPECT_EQ(items.item(1)->getChildNodeByTagName("itemName", 1)->getText(), " ");
    EXPECT_EQ(doc->getElementsByTagName("Arg").item(1)->getAttribute("value"), "a&b \"q\"");
    EXPECT_EQ(doc->getElementsByTagName("Arg").item(1)->getAttribute("missing"), "");
    // XML names compare with case.
    EXPECT_EQ(doc->getElementsByTagName("item").length(), 0);
    EXPECT_EQ(response->getChildNodeByTagName("body", 1), nullptr);
}

TEST(XmlDocument, ChildByTagNameCountsDirectChildrenFromOne)
{
    auto doc = parseXml("<r><a>1</a><b/><a>2</a><x><a>deep</a></x></r>");
    Element* r = doc->getDocumentElement();
    EXPECT_EQ(r->getChildNodeByTagName("a", 1)->getText(), "1");
    EXPECT_EQ(r->getChildNodeByTagName("a", 2)->getText(), "2");
    EXPECT_EQ(r->getChildNodeByTagName("a", 3), nullptr);
    EXPECT_EQ(r->getChildNodeByTagName("a", 0), nullptr);
    EXPECT_EQ(r->getElementsByTagName("a").length(), 3);
}

TEST(XmlDocument, ParseSerializeParseGivesTheSameTree)
{
    auto first = parseXml(QString::fromUtf8(kAnswer));
    const QString once = first->getChildSource();
    auto second = parseXml(once);
    EXPECT_EQ(second->getChildSource(), once);
    EXPECT_TRUE(once.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    EXPECT_TRUE(once.contains("<header:Header>"));
    EXPECT_TRUE(once.contains("<!-- note -->"));
}

TEST(XmlDocument, SerializationEscapesTextAndAttributes)
{
    std::unique_ptr<Document> doc(DOM::getDOM()->createDocument("r"));
    Element* r = doc->createElement("r");
    doc->appendChild(r);
    r->setAttribute("a", "x<y&z\"w'\n\t");
    r->appendChild(doc->createTextNode("1 < 2 && \"3\" > 0\r\n"));
    r->appendChild(doc->createElement("empty"));
    EXPECT_EQ(doc->getChildSource(),
              "<r a=\"x&lt;y&amp;z&quot;w'&#10;&#9;\">1 &lt; 2 &amp;&amp; \"3\" &gt; 0&#13;\n<empty/></r>");
    auto back = parseXml(doc->getChildSource());
    EXPECT_EQ(back->getDocumentElement()->getAttribute("a"), "x<y&z\"w'\n\t");
    EXPECT_EQ(back->getDocumentElement()->getFirstChild()->getNodeValue(), "1 < 2 && \"3\" > 0\r\n");
}

TEST(XmlDocument, DamagedInputKeepsWhatWasReadAndNeverCrashes)
{
    struct Case { const char* name; QString text; int elements; };
    QByteArray binary(4096, '\0');
    QRandomGenerator gen(42);
    for (auto& b : binary) b = char(gen.bounded(256));
    const Case cases[] = {
        {"empty", "", 0},
        {"declaration only", "<?xml version=\"1.0\"?>", 0},
        {"truncated", "<accounts><account><name>a</name><develo", 4}, // the cut tag reads as empty
        {"bad nesting", "<a><b></a></b>", 2},
        {"second root", "<a/><b/>", 1},
        {"binary", QString::fromLatin1(binary), 0},
        {"doctype refused", "<!DOCTYPE r [<!ENTITY e \"x\">]><r>&e;</r>", 0},
        {"undeclared entity", "<r>&nope;<s/></r>", -1},
    };
    for (const Case& c : cases) {
        auto doc = parseXml(c.text);
        if (c.elements >= 0) {
            EXPECT_EQ(elementCount(doc.get()), c.elements) << c.name;
        }
        doc->getChildSource(); // serialising a partial tree is safe too
    }
    // Names from damaged input are kept as read, the document stays usable.
    auto truncated = parseXml("<accounts><account><name>a</name><develo");
    EXPECT_EQ(truncated->getElementsByTagName("name").item(0)->getText(), "a");
}

TEST(XmlDocument, DeepAndLargeDocumentsParseWithoutCrash)
{
    // A damaged file nesting far too deep is read up to the parser's depth limit.
    const int depth = 200000;
    QString deep;
    deep.reserve(depth * 7);
    for (int i = 0; i < depth; ++i) deep += "<d>";
    for (int i = 0; i < depth; ++i) deep += "</d>";
    auto doc = parseXml(deep);
    const int read = doc->getElementsByTagName("d").length();
    EXPECT_GE(read, 256);
    EXPECT_LT(read, depth);

    // A tree that deep, however it was made, is written and deleted without recursion.
    std::unique_ptr<Document> built(DOM::getDOM()->createDocument("d"));
    Node* at = built.get();
    for (int i = 0; i < depth; ++i)
        at = at->appendChild(built->createElement("d"));
    EXPECT_EQ(built->getChildSource().size(), (depth - 1) * 7 + 4); // the innermost is <d/>
    EXPECT_EQ(built->getElementsByTagName("d").length(), depth);
    built.reset();

    QString large = "<Items>";
    const QString item = QString::fromUtf8("<Item><itemName>商品名サンプル</itemName><itemPrice>1234</itemPrice>"
                                           "<itemCaption>説明文がここに入ります。説明文がここに入ります。</itemCaption></Item>\n");
    while (large.size() < 12 * 1024 * 1024)
        large += item;
    large += "</Items>";
    auto big = parseXml(large);
    EXPECT_GT(big->getElementsByTagName("Item").length(), 50000);
}

TEST(HtmlDocument, NamesCompareWithoutCaseAndPagesWriteBackAsRead)
{
    std::unique_ptr<Document> page(DOM::getDOM()->createHTMLDocument());
    const QString html = "<!DOCTYPE html><HTML><Head><TITLE>t</TITLE><script>if (a < b && c) x();</script></Head>"
                         "<body><P class=\"x\">a<BR>b<img src=\"i.png\" alt='q\"'></P></body></HTML>";
    page->createNodes(html, int(html.size()), nullptr, false);
    EXPECT_EQ(page->getElementsByTagName("SCRIPT").length(), 1);
    EXPECT_EQ(page->getElementsByTagName("img").item(0)->getAttribute("SRC"), "i.png");
    EXPECT_EQ(page->getElementsByTagName("img").item(0)->getAttribute("alt"), "q\"");
    ASSERT_NE(page->getBODYElement(), nullptr);
    EXPECT_NE(page->getHeadElement(false), nullptr);
    EXPECT_EQ(page->getChildSource(), html);

    // Markup the page did not read is written in lower case, void elements without an
    // end tag, script text as it stands.
    Element* p = page->getElementsByTagName("p").item(0);
    Element* script = page->createElement("script");
    script->appendChild(page->createTextNode("if (a < b) y();"));
    p->appendChild(script);
    Element* br = page->createElement("br");
    br->setAttribute("title", "a<\"b\"");
    p->appendChild(br);
    p->appendChild(page->createTextNode("x < y & z"));
    const QString out = page->getBODYElement()->getChildSource();
    EXPECT_EQ(out, "<P class=\"x\">a<BR>b<img src=\"i.png\" alt='q\"'><script>if (a < b) y();</script>"
                   "<br title=\"a&lt;&quot;b&quot;\">x &lt; y &amp; z</P>");
}

} // namespace

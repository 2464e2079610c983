/*
 * Exercises the document tree from the outside: text goes in through createNodes,
 * createNodesFromUtf8 or DomParsers::parseXmlUtf8, and comes back out through getChildSource, node
 * values and lookups by tag name. Most XML tests build a document with the parseXml helper and
 * compare the written source, so a change in either the reader or the writer shows up as a
 * difference in text. Damaged, binary, very deep and very large inputs check that reading stops
 * without crashing and keeps what it read. The plain reader is checked against the libxml2 path
 * case by case, and the HTML tests check case-blind names and that pages write back exactly as
 * read.
 */
#include "CFileEngineer.h"
#include "DOM.h"
#include "Document.h"
#include "DomParsers.h"
#include "PageSource.h"
#include "QtPrinters.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>
#include <memory>
#include <vector>
#include <thread>

namespace {

// Creates a document named Root and reads the whole text into it at the top level; the returned
// unique_ptr owns the document, so each test frees it when the pointer goes out of scope.
std::unique_ptr<Document> parseXml(const QString& text)
{
    std::unique_ptr<Document> doc(DOM::getDOM()->createDocument("Root"));
    doc->createNodes(text, int(text.size()), nullptr, false);
    return doc;
}

// Counts the element nodes below node at any depth, not node itself: each child adds 1 if it is an
// element, plus the count of its own subtree. Recursion follows tree depth, and it is only used on
// the small trees of the damaged-input cases.
int elementCount(const Node* node)
{
    int n = 0;
    for (const Node* c = node->getFirstChild(); c; c = c->getNextSibling())
        n += (c->getNodeType() == Node::ELEMENT_NODE) + elementCount(c);
    return n;
}

// A search answer with two prefixed namespaces, entity references in both text and attributes, an
// empty element, a whitespace-only element, a comment between items and non-ASCII text; three
// tests read it.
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
    // Prefixed names are looked up by the full name as written, prefix included, and the 1 picks
    // the first matching direct child.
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
    // The &lt; and &gt; references are decoded in the value, so the expected text holds literal
    // angle brackets.
    EXPECT_EQ(items.item(0)->getChildNodeByTagName("itemName", 1)->getText(), QString::fromUtf8("時計 <赤>"));
    // Whitespace that is an element's whole content is content.
    EXPECT_EQ(items.item(1)->getChildNodeByTagName("itemName", 1)->getText(), " ");
    // &amp; and &quot; inside the attribute value decode to & and a double quote.
    EXPECT_EQ(doc->getElementsByTagName("Arg").item(1)->getAttribute("value"), "a&b \"q\"");
    // An absent attribute reads as an empty string instead of failing.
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
    // The index counts only direct children named a: there are two, so 3 finds nothing, and 0 lies
    // below the first index, 1.
    EXPECT_EQ(r->getChildNodeByTagName("a", 3), nullptr);
    EXPECT_EQ(r->getChildNodeByTagName("a", 0), nullptr);
    // getElementsByTagName searches the whole subtree instead, so the nested <a>deep</a> makes
    // three.
    EXPECT_EQ(r->getElementsByTagName("a").length(), 3);
}

TEST(XmlDocument, ParseSerializeParseGivesTheSameTree)
{
    auto first = parseXml(QString::fromUtf8(kAnswer));
    const QString once = first->getChildSource();
    auto second = parseXml(once);
    // The written form must be a fixed point: parsing it and writing again gives the same text,
    // which fails if the writer emits anything the reader changes, such as whitespace or escapes.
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
    // The value holds every character that needs care in a double-quoted attribute; newline and
    // tab must become character references, because a literal one would be normalised to a space
    // on reading.
    r->setAttribute("a", "x<y&z\"w'\n\t");
    // In text, &, < and > are escaped while the double quote stays; the carriage return becomes
    // &#13; so that reading does not turn it into a line end, but the newline stays literal.
    r->appendChild(doc->createTextNode("1 < 2 && \"3\" > 0\r\n"));
    r->appendChild(doc->createElement("empty"));
    EXPECT_EQ(doc->getChildSource(),
              "<r a=\"x&lt;y&amp;z&quot;w'&#10;&#9;\">1 &lt; 2 &amp;&amp; \"3\" &gt; 0&#13;\n<empty/></r>");
    // Reading the written form back must give the exact original values, so every escape above is
    // undone.
    auto back = parseXml(doc->getChildSource());
    EXPECT_EQ(back->getDocumentElement()->getAttribute("a"), "x<y&z\"w'\n\t");
    EXPECT_EQ(back->getDocumentElement()->getFirstChild()->getNodeValue(), "1 < 2 && \"3\" > 0\r\n");
}

TEST(XmlDocument, DamagedInputKeepsWhatWasReadAndNeverCrashes)
{
    struct Case { const char* name; QString text; int elements; };
    QByteArray binary(4096, '\0');
    // A fixed seed of 42 makes the random bytes the same on every run, so a failure reproduces.
    QRandomGenerator gen(42);
    for (auto& b : binary) b = char(gen.bounded(256));
    // An elements value of -1 means the count is not checked, only that reading and writing
    // return. The truncated case counts accounts, account, name and the cut develo; the second
    // root is not read.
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
        // Only cases with a known count are compared.
        if (c.elements >= 0) {
            EXPECT_EQ(elementCount(doc.get()), c.elements) << c.name;
        }
        // The written text is discarded; the call only has to return on whatever partial tree was
        // built.
        doc->getChildSource(); // serialising a partial tree is safe too
    }
    // Names from damaged input are kept as read, the document stays usable.
    auto truncated = parseXml("<accounts><account><name>a</name><develo");
    EXPECT_EQ(truncated->getElementsByTagName("name").item(0)->getText(), "a");
}

TEST(XmlDocument, LayoutIsXmlWhitespaceBesideElements)
{
    struct Case { const char* xml; const char* written; };
    // Newlines, spaces and tabs standing beside elements or comments are dropped, but the single
    // space that is all of <c> is kept. U+3000 and U+00A0 are not XML whitespace, and text holding
    // other characters keeps its spaces.
    const Case cases[] = {
        {"<a>\n  <b/>\n  <c> </c>\n</a>", "<a><b/><c> </c></a>"},
        {"<a><!--n-->\n\t<b/></a>", "<a><!--n--><b/></a>"},
        // Other spaces are text, wherever they stand.
        {"<a><!--n-->\u3000<b/></a>", "<a><!--n-->\u3000<b/></a>"},
        {"<a>\u00A0<b/>\u3000</a>", "<a>\u00A0<b/>\u3000</a>"},
        {"<a>x <b/> y</a>", "<a>x <b/> y</a>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parseXml(QString::fromUtf8(c.xml))->getChildSource(), QString::fromUtf8(c.written)) << c.xml;
}

TEST(XmlDocument, ByteOrderMarkInsideADocumentIsACharacter)
{
    const QString bom(QChar(0xFEFF));
    // Once read as a nameless element and written as "</>".
    std::unique_ptr<Document> cut(DOM::getDOM()->createDocument("Root"));
    // The UTF-8 bytes of U+FEFF directly after '<' start a tag name, so the cut tag becomes an
    // empty element named by the mark alone, closed inside <a>.
    cut->createNodesFromUtf8("<a>x<\xEF\xBB\xBF");
    EXPECT_EQ(cut->getChildSource(), "<a>x<" + bom + "/></a>");

    // Here the mark leads a tag name, an attribute value, text, a comment and a processing
    // instruction's data; in each place it must stay part of the value instead of being skipped as
    // a leading byte-order mark.
    auto doc = parseXml(QString::fromUtf8("<\xEF\xBB\xBFn a=\"\xEF\xBB\xBFv\">\xEF\xBB\xBFt<!--\xEF\xBB\xBF"
                                          "c--><?p \xEF\xBB\xBF?></\xEF\xBB\xBFn>"));
    Element* n = doc->getDocumentElement();
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->getTagName(), bom + "n");
    EXPECT_EQ(n->getAttribute("a"), bom + "v");
    // Children in order are the text, the comment and the processing instruction, whose data is
    // the mark alone.
    EXPECT_EQ(n->childAt(0)->getNodeValue(), bom + "t");
    EXPECT_EQ(n->childAt(1)->getNodeValue(), bom + "c");
    EXPECT_EQ(n->childAt(2)->getNodeValue(), bom);
    const QString once = doc->getChildSource();
    // The written form must read back to itself, so the marks are written in a form the reader
    // keeps.
    EXPECT_EQ(parseXml(once)->getChildSource(), once);
}

TEST(XmlDocument, BytesReadAsTheirConversionToTextWould)
{
    const QByteArray bom("\xEF\xBB\xBF");
    // Each case is read twice, straight from bytes and through UTF8ToUnicode then the text reader,
    // and both written results must match, including invalid bytes, an embedded NUL, a declared
    // Shift_JIS encoding and empty input.
    const QByteArray cases[] = {
        "<r a=\"1\">t\xC3\xA9</r>",
        bom + "<r/>",                    // skipped by the conversion
        bom + bom + "<r/>",              // and by QString::fromUtf8
        bom + bom + bom + "<r/>",        // a third one is text before the root
        "<r>bad \xC3 byte</r>",          // replaced by U+FFFD
        "<r>surrogate \xED\xA0\x80</r>", // not UTF-8 either
        QByteArray("<r>nul\0</r>", 11),
        "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\n<r>\xE6\x97\xA5</r>",
        "",
    };
    for (const QByteArray& bytes : cases) {
        std::unique_ptr<Document> direct(DOM::getDOM()->createDocument("Root"));
        direct->createNodesFromUtf8(bytes);
        auto converted = parseXml(CFileEngineer::UTF8ToUnicode(bytes));
        // The bytes are printed as hex on failure, since they may not be printable.
        EXPECT_EQ(direct->getChildSource(), converted->getChildSource()) << bytes.toHex().constData();
    }
    std::unique_ptr<Document> replaced(DOM::getDOM()->createDocument("Root"));
    replaced->createNodesFromUtf8("<r>bad \xC3 byte</r>");
    // The lone lead byte 0xC3 becomes one U+FFFD between the unchanged ASCII text.
    EXPECT_EQ(replaced->getDocumentElement()->getText(), QString("bad ") + QChar(0xFFFD) + " byte");

    // A fragment below an element, as createNodes reads one.
    std::unique_ptr<Document> doc(DOM::getDOM()->createDocument("Root"));
    Element* r = doc->createElement("r");
    doc->appendChild(r);
    // Given a parent, the nodes go below r and the return value counts the top-level nodes added:
    // two elements and the text between them, 3.
    EXPECT_EQ(doc->createNodesFromUtf8("<a/>text<b/>", r), 3);
    EXPECT_EQ(doc->getChildSource(), "<r><a/>text<b/></r>");
}

// The module's own reader takes plain XML and must give exactly what libxml2 gives; all
// else it leaves to libxml2 whole.
TEST(XmlDocument, PlainReaderGivesLibxmlsNodesOrLeavesTheText)
{
    struct Case {
        QByteArray xml;
        bool plain; // read by the plain reader
    };
    // 201 levels of nesting, which the plain reader must refuse.
    const QByteArray deep = QByteArray("<d>").repeated(201) + QByteArray("</d>").repeated(201);
    // The first group is XML the plain reader must take; each later one holds a feature it must
    // leave to libxml2, such as a carriage return, CDATA, a processing instruction, a doctype, a
    // named or disallowed character reference, a duplicate attribute, a redeclared or empty
    // prefix, text after the root, bad nesting, a space before the declaration, another version or
    // encoding.
    std::vector<Case> cases = {
        {kAnswer, true},
        {"<?xml version='1.0' standalone='yes'?><!-- c --><r a='x\"y' b=\"p&amp;q&lt;&#x41;&#10;\" c=\"t\tn\nx\">"
         "<e/>  <f>a&#38;b&#x1F600;]</f><!--in--></r><!--after-->\n",
         true},
        {"<r x=\"1\" xmlns:p=\"u\" y=\"2\" xmlns=\"d\"><p:a p:b=\"3\" q:c=\"4\"/></r>", true},
        {"<r>\n  <a> keep </a>\n  <!--c-->\n  <b>\t</b>\n</r>", true},
        {"<r>a&#13;b&gt;]]b]</r>", true},
        {"<a><a><a>x</a></a></a >", true},
        {"<?xml version=\"1.0\" encoding=\"utf-8\" ?><r/>", true},
        {"<r a=\"\xEF\xBB\xBF\xE6\x97\xA5\">\xE6\x97\xA5\xEF\xBB\xBF\xEF\xBF\xBD\xF0\x9F\x98\x80</r>", true},
        {"<r><!-- a-b --><s xmlns:p='u'/><t xmlns:p='v'/></r>", true},
        {"<r a=\"x&#13;&#9;y\" b = 'q' >&#xD;&#65536;&#x10FFFF;<!---->\t</r\n>", true},
        {"<r a=\"&#x4a;&#x1f600;&#x3c;\">&#x4a;&#xfffd;&#x3c;&#xd;&#x10ffff;</r>", true},
        {"<r>a\r\nb</r>", false},
        {"<r><![CDATA[x]]></r>", false},
        {"<r><?pi x?></r>", false},
        {"<!DOCTYPE r><r/>", false},
        {"<r>a]]>b</r>", false},
        {"<r>&nbsp;</r>", false},
        {"<r>&#0;</r>", false},
        {"<r>&#xFFFE;</r>", false},
        {"<r>\xEF\xBF\xBE</r>", false},
        {QByteArray("<r>\x01</r>"), false},
        {"<r a='1' a='2'/>", false},
        {"<r xmlns:p='u'><s xmlns:p='u'/></r>", false},
        {"<r xmlns:p=''/>", false},
        {"<\xE6\x97\xA5/>", false},
        {"<a:b:c/>", false},
        {"<r><!-- a -- b --></r>", false},
        {"<r/>text", false},
        {"<r><a></b></r>", false},
        {"<r><a>", false},
        {" <?xml version=\"1.0\"?><r/>", false},
        {"<?xml version=\"1.1\"?><r/>", false},
        {"<?xml version=\"1.0\" encoding=\"Shift_JIS\"?><r/>", false},
        {"<r a=\"<\"/>", false},
        {deep, false},
        {"<a>x<\xEF\xBB\xBF", false},
    };
    // The same inside long character data, which the reader passes many bytes at a time.
    const QByteArray before(20, 'a'), after(20, 'b');
    // Each piece sits between 20-byte runs so it falls inside a long stretch of character data;
    // this list must still be taken and the next one refused.
    for (const QByteArray& piece : {QByteArray("\t\n"), QByteArray("]"), QByteArray("]]"), QByteArray("&amp;"),
                                    QByteArray("\xEF\xBC\x81\xEF\xBF\xBD\xED\x9F\xBF"), QByteArray("<!--c-->")})
        cases.push_back({"<r>" + before + piece + after + "</r>", true});
    for (const QByteArray& piece : {QByteArray("\r"), QByteArray("]]>"), QByteArray("\x01"), QByteArray("\x1F"),
                                    QByteArray("\xEF\xBF\xBE"), QByteArray("&nbsp;"), QByteArray("<?pi?>"),
                                    QByteArray("<![CDATA[x]]>")})
        cases.push_back({"<r>" + before + piece + after + "</r>", false});
    for (const Case& c : cases) {
        const std::string name = c.xml.left(60).toStdString();
        std::unique_ptr<Document> plain(DOM::getDOM()->createDocument("Root"));
        // The count is negative exactly when the plain reader refuses the input.
        const int plainAdded = DomParsers::parseXmlUtf8(plain.get(), plain.get(), c.xml, nullptr,
                                                        DomParsers::XmlReader::PlainOnly);
        EXPECT_EQ(plainAdded >= 0, c.plain) << name;
        if (!c.plain) {
            EXPECT_FALSE(plain->hasChildNodes()) << name; // nothing of the attempt stays
        }

        std::unique_ptr<Document> either(DOM::getDOM()->createDocument("Root"));
        std::unique_ptr<Document> libxml(DOM::getDOM()->createDocument("Root"));
        bool eitherComplete = false, libxmlComplete = false;
        // The default reader must match LibxmlOnly in the written tree, the count and the
        // completeness flag, so a caller cannot tell which path read the input.
        const int eitherAdded = DomParsers::parseXmlUtf8(either.get(), either.get(), c.xml, &eitherComplete);
        const int libxmlAdded = DomParsers::parseXmlUtf8(libxml.get(), libxml.get(), c.xml, &libxmlComplete,
                                                         DomParsers::XmlReader::LibxmlOnly);
        EXPECT_EQ(either->getChildSource(), libxml->getChildSource()) << name;
        EXPECT_EQ(eitherAdded, libxmlAdded) << name;
        EXPECT_EQ(eitherComplete, libxmlComplete) << name;
        // Anything the plain reader accepts must also be complete as libxml2 reads it.
        if (c.plain) {
            EXPECT_TRUE(libxmlComplete) << name;
        }
    }

    // Below an element, as a fragment.
    std::unique_ptr<Document> doc(DOM::getDOM()->createDocument("Root"));
    Element* r = doc->createElement("r");
    doc->appendChild(r);
    // As a fragment under r, two elements and the text between give 3, and the single-quoted value
    // is written back in double quotes.
    EXPECT_EQ(DomParsers::parseXmlUtf8(doc.get(), r, "<a/>text<b x='1'/>", nullptr, DomParsers::XmlReader::PlainOnly), 3);
    EXPECT_EQ(doc->getChildSource(), "<r><a/>text<b x=\"1\"/></r>");
}

TEST(XmlDocument, TextValuesReadLateReplacedOrMovedStayRight)
{
    std::unique_ptr<Document> doc(DOM::getDOM()->createDocument("Root"));
    // <d> mixes CDATA and text, which the check below expects to be joined into one node.
    doc->createNodesFromUtf8("<r><a>\xE5\x95\x86\xE5\x93\x81 &amp; x</a><b>old</b><c>moved</c><d><![CDATA[c]]>d</d></r>");
    Element* r = doc->getDocumentElement();
    ASSERT_NE(r, nullptr);
    // Replaced before it was ever read: the bytes kept from the answer must not come back.
    Node* old = r->childAt(1)->getFirstChild();
    old->setNodeValue("new");
    EXPECT_EQ(old->getNodeValue(), "new");
    // Moved to an element made by hand, then read.
    Element* e = doc->createElement("e");
    // Moves <c>'s only text node into e, leaving <c> empty and written as <c/>.
    e->appendChild(r->childAt(2)->getFirstChild());
    r->appendChild(e);
    // The &amp; is decoded in the value and escaped again when written.
    EXPECT_EQ(r->childAt(0)->getFirstChild()->getNodeValue(), QString::fromUtf8("商品 & x"));
    EXPECT_EQ(r->childAt(3)->getTextContent(), "cd");
    EXPECT_EQ(r->childAt(3)->childCount(), 1); // CDATA and text are one node
    EXPECT_EQ(doc->getChildSource(), QString::fromUtf8("<r><a>商品 &amp; x</a><b>new</b><c/><d>cd</d><e>moved</e></r>"));

    // Texts around and far beyond the size the document keeps in its node memory.
    for (const qsizetype size : {4000, 4096, 4097, 40000, 200000}) {
        const QByteArray text = QByteArray("\xE5\x95\x86").repeated(size / 3) + QByteArray(size % 3, 'x');
        std::unique_ptr<Document> longText(DOM::getDOM()->createDocument("Root"));
        // The same text goes into the root element and into a comment after it, and both values
        // must come back whole.
        longText->createNodesFromUtf8("<r>" + text + "</r><!--" + text + "-->");
        ASSERT_NE(longText->getDocumentElement(), nullptr) << size;
        EXPECT_EQ(longText->getDocumentElement()->getText(), QString::fromUtf8(text)) << size;
        EXPECT_EQ(longText->getLastChild()->getNodeValue(), QString::fromUtf8(text)) << size;
    }
}

TEST(XmlDocument, DocumentsMadeAndDroppedOnSeveralThreadsKeepTheirOwnText)
{
    // Documents reuse the memory of those dropped before them, from any thread.
    auto work = [](int seed, bool* ok) {
        // Thirty rounds of 300 items; values are seed * 100000 + round * 1000 + i, so thread 1
        // uses 100000 to 129299 and thread 2 200000 to 229299, and text taken from the other
        // thread's document can never pass.
        for (int round = 0; round < 30; ++round) {
            QByteArray xml = "<r>";
            for (int i = 0; i < 300; ++i)
                xml += "<i>" + QByteArray::number(seed * 100000 + round * 1000 + i) + "</i>";
            xml += "</r>";
            std::unique_ptr<Document> doc(DOM::getDOM()->createDocument("Root"));
            doc->createNodesFromUtf8(xml);
            int i = 0;
            for (Node* n = doc->getDocumentElement()->getFirstChild(); n; n = n->getNextSibling(), ++i)
                *ok &= n->getFirstChild()->getNodeValue() == QString::number(seed * 100000 + round * 1000 + i);
            *ok &= i == 300;
        }
    };
    // One flag per thread, each written only by its own thread and read only after both joins.
    bool ok[2] = {true, true};
    std::thread first(work, 1, &ok[0]);
    std::thread second(work, 2, &ok[1]);
    first.join();
    second.join();
    EXPECT_TRUE(ok[0]);
    EXPECT_TRUE(ok[1]);
}

TEST(XmlDocument, DeepAndLargeDocumentsParseWithoutCrash)
{
    // A damaged file nesting far too deep is read up to the parser's depth limit.
    const int depth = 200000;
    QString deep;
    // Each level takes 3 characters to open and 4 to close, 7 in all.
    deep.reserve(depth * 7);
    for (int i = 0; i < depth; ++i) deep += "<d>";
    for (int i = 0; i < depth; ++i) deep += "</d>";
    auto doc = parseXml(deep);
    const int read = doc->getElementsByTagName("d").length();
    // At least 256 but fewer than all 200000 levels must be read, so reading stops somewhere
    // between.
    EXPECT_GE(read, 256);
    EXPECT_LT(read, depth);

    // A tree that deep, however it was made, is written and deleted without recursion.
    std::unique_ptr<Document> built(DOM::getDOM()->createDocument("d"));
    Node* at = built.get();
    // appendChild returns the appended node, so each new element goes inside the previous one.
    for (int i = 0; i < depth; ++i)
        at = at->appendChild(built->createElement("d"));
    // The document node itself is not written; each of the 199999 outer levels writes <d> and
    // </d>, 7 characters, and the innermost <d/> 4: 1399997.
    EXPECT_EQ(built->getChildSource().size(), (depth - 1) * 7 + 4); // the innermost is <d/>
    EXPECT_EQ(built->getElementsByTagName("d").length(), depth);
    // Freeing the document deletes all 200000 nested elements.
    built.reset();

    QString large = "<Items>";
    const QString item = QString::fromUtf8("<Item><itemName>商品名サンプル</itemName><itemPrice>1234</itemPrice>"
                                           "<itemCaption>説明文がここに入ります。説明文がここに入ります。</itemCaption></Item>\n");
    // Each item is 120 characters, so 104858 items are added before the text reaches 12 MiB of
    // characters, well above 50000.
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
    // The page spells it script, so the upper-case lookup shows tag names compare without case;
    // SRC finds src the same way.
    EXPECT_EQ(page->getElementsByTagName("SCRIPT").length(), 1);
    EXPECT_EQ(page->getElementsByTagName("img").item(0)->getAttribute("SRC"), "i.png");
    // A single-quoted value may hold a double quote.
    EXPECT_EQ(page->getElementsByTagName("img").item(0)->getAttribute("alt"), "q\"");
    ASSERT_NE(page->getBODYElement(), nullptr);
    EXPECT_NE(page->getHeadElement(false), nullptr);
    // The page is written back character for character: upper-case tags, single quotes and the
    // unescaped < and && in the script all stay.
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
    // The new script's text is written as it stands, the new br gets no end tag, and its attribute
    // and the new text are escaped.
    EXPECT_EQ(out, "<P class=\"x\">a<BR>b<img src=\"i.png\" alt='q\"'><script>if (a < b) y();</script>"
                   "<br title=\"a&lt;&quot;b&quot;\">x &lt; y &amp; z</P>");
}

// A page's nodes keep no text of their own until asked: values and attributes are read
// from the page text, which the nodes keep after the caller's copy is gone.
TEST(HtmlDocument, ValuesAndAttributesAreReadFromTheKeptPageText)
{
    std::unique_ptr<Document> page(DOM::getDOM()->createHTMLDocument());
    {
        QString html = "<body><table><tr><td NOWRAP Width=10 width=20 title=\"a &amp; b\" class=x>x&#38;y</td>"
                       "<td>plain</b></td></tr></table><script>a &amp; b</script></body>";
        page->createNodes(html, int(html.size()), nullptr, false);
        // Overwriting the caller's string afterwards checks the nodes never read from it.
        html.fill(u'#'); // the page's text is the nodes' own
    }
    const QString asRead = "<body><table><tr><td NOWRAP Width=10 width=20 title=\"a &amp; b\" class=x>x&#38;y</td>"
                           "<td>plain</b></td></tr></table><script>a &amp; b</script></body>";
    NodeList cells = page->getElementsByTagName("td");
    Element* first = cells.item(0);
    Element* second = cells.item(1);
    // Names are lower-cased, a bare NOWRAP reads as an empty value, unquoted values are taken as
    // written, title's entity is decoded, and of the two width attributes only the first, 10,
    // counts.
    const QList<Element::Attribute> read{{"nowrap", ""}, {"width", "10"}, {"title", "a & b"}, {"class", "x"}};
    EXPECT_EQ(first->attributes(), read);
    EXPECT_EQ(first->getAttribute("WIDTH"), "10");
    EXPECT_TRUE(second->attributes().isEmpty());
    EXPECT_FALSE(second->hasAttribute("width"));
    EXPECT_EQ(page->getChildSource(), asRead);

    Node* text = first->getFirstChild();
    Node* plain = second->getFirstChild();
    Node* stray = plain->getNextSibling(); // "</b>", which closes nothing
    Node* script = page->getElementsByTagName("script").item(0)->getFirstChild();
    QString made;
    // &#38; reads as &.
    EXPECT_EQ(text->valueView(made), u"x&y");
    EXPECT_EQ(plain->valueView(made), u"plain");
    EXPECT_TRUE(stray->valueIsEmpty());
    EXPECT_EQ(stray->getNodeValue(), "");
    // Script text is not decoded: its &amp; stays as written.
    EXPECT_EQ(script->getNodeValue(), "a &amp; b");
    EXPECT_EQ(text->getNodeValue(), "x&y");
    EXPECT_EQ(page->getBODYElement()->getTextContent(), "x&yplaina &amp; b");

    // A value set and set back is as read again, references spelled as they were.
    text->setNodeValue("x<y");
    EXPECT_EQ(first->getChildSource(), "x&lt;y");
    text->setNodeValue("x&y");
    EXPECT_EQ(first->getChildSource(), "x&#38;y");
    // Split after the reference: both halves keep their spelling.
    Node* rest = PageSource::splitText(text, 2);
    ASSERT_NE(rest, nullptr);
    EXPECT_EQ(text->getNodeValue(), "x&");
    EXPECT_EQ(rest->getNodeValue(), "y");
    EXPECT_EQ(page->getChildSource(), asRead);
    rest->setNodeValue("z");
    // Only the changed half is rewritten; the first keeps &#38;.
    EXPECT_EQ(first->getChildSource(), "x&#38;z");

    // An edited tag keeps the spelling of the attributes as read (the first of two
    // equal names); an element without attributes takes its first.
    first->setAttribute("class", "y");
    first->removeAttribute("nowrap");
    second->setAttribute("align", "right");
    EXPECT_EQ(second->attributes(), (QList<Element::Attribute>{{"align", "right"}}));
    EXPECT_EQ(page->getElementsByTagName("tr").item(0)->getChildSource(),
              "<td Width=10 title=\"a &amp; b\" class=\"y\">x&#38;z</td><td align=\"right\">plain</b></td>");
    second->removeAttribute("align");
    // Re-adding nowrap puts it last in its read spelling NOWRAP, and class set back to x returns
    // to class=x.
    first->setAttribute("nowrap", "");
    first->setAttribute("class", "x");
    EXPECT_EQ(page->getElementsByTagName("tr").item(0)->getChildSource(),
              "<td Width=10 title=\"a &amp; b\" class=x NOWRAP>x&#38;z</td><td>plain</b></td>");

    // An element made by a program keeps its attributes in the order set.
    Element* made1 = page->createElement("td");
    made1->setAttribute("b", "1");
    made1->setAttribute("a", "2");
    // Names compare without case, so B overwrites b in place, keeping its position and lower-case
    // spelling.
    made1->setAttribute("B", "3");
    EXPECT_EQ(made1->attributes(), (QList<Element::Attribute>{{"b", "3"}, {"a", "2"}}));
    made1->removeAttribute("b");
    EXPECT_FALSE(made1->hasAttribute("b"));
    EXPECT_EQ(made1->getSource(), "<td a=\"2\"></td>");
    // Both elements return a reference to the same name string, so the tag name is stored once.
    EXPECT_EQ(&made1->getTagName(), &static_cast<Element*>(second)->getTagName()); // one name, kept once
    // made1 was never appended to the page, so it is deleted by hand.
    delete made1;
}

} // namespace

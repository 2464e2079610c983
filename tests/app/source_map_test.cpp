#include "DOM.h"
#include "MarkupWriter.h"
#include "NodeList.h"
#include "PageFile.h"
#include "QtPrinters.h"
#include "SourceMap.h"

#include <gtest/gtest.h>
#include <memory>
#include <random>

namespace {

struct Page {
    std::unique_ptr<Document> document;
    QString source;
};

Page page(const QString& html)
{
    Page p{std::unique_ptr<Document>(DOM::getDOM()->createHTMLDocument()), {}};
    p.document->createNodes(html, int(html.size()), nullptr, false);
    p.source = p.document->getChildSource();
    return p;
}

// The source offset just before the marker (or after it).
int at(const Page& p, const QString& marker, bool after = false)
{
    const int i = int(p.source.indexOf(marker));
    EXPECT_GE(i, 0) << marker.toStdString() << " not in " << p.source.toStdString();
    return after ? i + int(marker.size()) : i;
}

// Whether offset lies after the '&' of a character reference and before its end.
bool insideReference(const QString& source, int offset)
{
    const int amp = int(source.lastIndexOf(QLatin1Char('&'), offset - 1));
    const int semicolon = amp < 0 ? -1 : int(source.indexOf(QLatin1Char(';'), amp));
    return amp >= 0 && semicolon >= offset && semicolon - amp < 10;
}

const QString kPage = QStringLiteral(
    "<html><head><script>if (a < b && c) go();</script></head>"
    "<body><!-- note --><p id=\"x\" title=\"a>b\">AT&amp;T &lt;tag&gt; 日本語</p><br><i>end</i></body></html>");

TEST(SourceMap, ClicksInsideTextLandInTheTextCountingReferencesAsOneCharacter)
{
    const Page p = page(kPage);
    const SourceMap map(*p.document, p.source);
    Node* text = p.document->getElementsByTagName("p").item(0)->getFirstChild();
    ASSERT_EQ(text->getNodeValue(), QStringLiteral("AT&T <tag> 日本語"));

    struct Case {
        QString marker;
        bool after;
        int offset;
    };
    const Case cases[] = {
        {"AT&amp;T", false, 0},  // the first character of the text
        {"&amp;T", false, 2},    // before the reference
        {"T &lt;", false, 3},    // after the reference
        {"&lt;", true, 6},       // after "<"
        {"&lt;tag", true, 9},
        {"日本語", false, 11},
        {"日本語", true, 14},    // the end of the text
    };
    for (const Case& c : cases) {
        const DomPosition pos = map.positionAt(at(p, c.marker, c.after));
        EXPECT_EQ(pos.node, text) << c.marker.toStdString();
        EXPECT_EQ(pos.offset, c.offset) << c.marker.toStdString();
    }
    // Inside a reference the caret goes before it.
    EXPECT_EQ(map.positionAt(at(p, "amp;T")).offset, 2);
}

TEST(SourceMap, ClicksInTagsCommentsAndScriptsLandBetweenNodesOrInRawText)
{
    const Page p = page(kPage);
    const SourceMap map(*p.document, p.source);
    Element* body = p.document->getBODYElement();
    Element* para = p.document->getElementsByTagName("p").item(0);
    Node* script = p.document->getElementsByTagName("script").item(0)->getFirstChild();

    // Inside a start tag (even after a '>' within a quoted value): before the element.
    DomPosition pos = map.positionAt(at(p, "b\">AT"));
    EXPECT_EQ(pos.node, body);
    EXPECT_EQ(pos.offset, para->childIndex());
    // Inside the end tag: after it.
    pos = map.positionAt(at(p, "/p>"));
    EXPECT_EQ(pos.node, body);
    EXPECT_EQ(pos.offset, para->childIndex() + 1);
    // Inside a comment: before it.
    pos = map.positionAt(at(p, "note"));
    EXPECT_EQ(pos.node, body);
    EXPECT_EQ(pos.offset, 0);
    // After a void element, before the next one.
    pos = map.positionAt(at(p, "<i>"));
    EXPECT_EQ(pos.node, body);
    EXPECT_EQ(pos.offset, 3);
    // Script text is raw: "&&" is two characters.
    pos = map.positionAt(at(p, " c)"));
    EXPECT_EQ(pos.node, script);
    EXPECT_EQ(pos.offset, int(QStringLiteral("if (a < b &&").size()));
}

TEST(SourceMap, EveryTextPositionShowsWhereItWasClicked)
{
    const Page p = page(kPage);
    const SourceMap map(*p.document, p.source);
    for (int offset = 0; offset <= p.source.size(); ++offset) {
        const DomPosition pos = map.positionAt(offset);
        ASSERT_FALSE(pos.isNull());
        const int shown = map.offsetOf(pos);
        if (pos.node->getNodeType() == Node::TEXT_NODE && !insideReference(p.source, offset)) {
            EXPECT_EQ(shown, offset) << "offset " << offset;
        }
        EXPECT_GE(shown, 0);
        EXPECT_LE(shown, p.source.size());
    }
    // The end of the body is shown just before its end tag.
    Element* body = p.document->getBODYElement();
    EXPECT_EQ(map.offsetOf({body, body->childCount()}), at(p, "</body>"));
}

// A value typed without its closing quote takes in markup up to the next quote, and
// the quote after that is part of an attribute's name, which opens no value: the tag
// still ends at the '>' after it, and what follows is found where it stands.
TEST(SourceMap, AQuoteInAnAttributeNameOpensNoValue)
{
    const Page p = page(QStringLiteral("<html><body><p><b class=\"x</p><p class=\"n\">in</b> out</p></body></html>"));
    const SourceMap map(*p.document, p.source);
    Element* bold = p.document->getElementsByTagName(QStringLiteral("b")).item(0);
    ASSERT_NE(bold, nullptr);
    Node* in = bold->getFirstChild();
    ASSERT_EQ(in->getNodeValue(), QStringLiteral("in"));
    EXPECT_EQ(map.offsetOf({in, 0}), at(p, "in<"));
    EXPECT_EQ(map.positionAt(at(p, "n<")).node, in);
    Node* out = bold->getNextSibling();
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(map.offsetOf({out, 1}), at(p, "out"));
}

// A page holding a table of rows, each row's markup with %1 for its number.
QString tablePage(int rows, const QString& row)
{
    QString html = QStringLiteral("<html><body><table>");
    for (int n = 0; n < rows; ++n)
        html += row.arg(n);
    return html + QStringLiteral("</table></body></html>");
}

// A table of many rows is searched by halving, and stays right after rows are rewritten
// (one of them twice over, as typing on in one place does): every cell's text is found
// where the source holds it, and found again from there.
TEST(SourceMap, PositionsInABigTableHoldAfterRewrites)
{
    const Page p = page(tablePage(300, QStringLiteral("<tr><td>r%1</td></tr>")));
    SourceMap map(*p.document, p.source);
    Element* table = p.document->getElementsByTagName(QStringLiteral("table")).item(0);
    const auto check = [&] {
        int row = 0;
        for (Node* tr = table->getFirstChild(); tr; tr = tr->getNextSibling(), ++row) {
            Node* text = tr->getFirstChild()->getFirstChild();
            const int start = map.offsetOf({text, 0});
            ASSERT_EQ(map.source().mid(start, text->getNodeValue().size()), text->getNodeValue()) << "row " << row;
            const DomPosition inside = map.positionAt(start + 1);
            EXPECT_EQ(inside.node, text) << "row " << row;
            EXPECT_EQ(inside.offset, 1) << "row " << row;
            const DomPosition before = map.positionAt(map.offsetOf({table, row}));
            EXPECT_EQ(before.node, table) << "row " << row;
            EXPECT_EQ(before.offset, row) << "row " << row;
        }
    };
    check();
    const auto rewrite = [&](int row, const QString& value) {
        Node* tr = table->childAt(row);
        tr->getFirstChild()->getFirstChild()->setNodeValue(value);
        ASSERT_TRUE(map.replace(tr, MarkupWriter::write(tr, true)));
    };
    rewrite(150, QStringLiteral("a longer text than before"));
    check();
    rewrite(150, QStringLiteral("x"));
    rewrite(20, QStringLiteral("twenty"));
    check();
    EXPECT_EQ(map.source(), p.document->getChildSource());
}

// Tags too long to count in the map's short lengths (an attribute of 70,000 characters,
// an end tag padded as long) are laid out as any other: before and after a rewrite of
// what follows, and once the element itself is rewritten short.
TEST(SourceMap, ElementsWithVeryLongTagsAreLaidOutAsOthers)
{
    const QString html = QStringLiteral("<html><body><p title=\"%1\">one</p%2><i>two</i></body></html>")
                             .arg(QString(70000, QLatin1Char('a')), QString(70000, QLatin1Char(' ')));
    const Page p = page(html);
    SourceMap map(*p.document, p.source);
    Element* para = p.document->getElementsByTagName(QStringLiteral("p")).item(0);
    Element* italic = p.document->getElementsByTagName(QStringLiteral("i")).item(0);
    Node* one = para->getFirstChild();
    const auto check = [&] {
        const int text = int(map.source().indexOf(QStringLiteral(">one<"))) + 1;
        const int endTag = text + 3;
        EXPECT_EQ(map.offsetOf({one, 0}), text);
        EXPECT_EQ(map.positionAt(text + 1).node, one);
        EXPECT_EQ(map.positionAt(text + 1).offset, 1);
        EXPECT_EQ(map.enclosingElement(text, text + 3), para);
        EXPECT_EQ(map.offsetOf({para, 1}), endTag) << "the end of its content is where its end tag starts";
        // Inside either tag the caret goes before or after the element.
        const Node* body = para->getParentNode();
        EXPECT_EQ(map.positionAt(text - 10).node, body);
        EXPECT_EQ(map.positionAt(text - 10).offset, 0);
        EXPECT_EQ(map.positionAt(endTag + 10).node, body);
        EXPECT_EQ(map.positionAt(endTag + 10).offset, 1);
        int start = 0;
        int end = 0;
        ASSERT_TRUE(map.extentOf(para, &start, &end));
        EXPECT_EQ(map.source().mid(start, 3), QStringLiteral("<p "));
        EXPECT_EQ(map.source().mid(end - 1, 4), QStringLiteral("><i>"));
    };
    check();
    italic->getFirstChild()->setNodeValue(QStringLiteral("a longer two"));
    ASSERT_TRUE(map.replace(italic, MarkupWriter::write(italic, true)));
    check();
    para->setAttribute(QStringLiteral("title"), QStringLiteral("short"));
    ASSERT_TRUE(map.replace(para, MarkupWriter::write(para, true)));
    ASSERT_TRUE(map.source().contains(QStringLiteral("<p title=\"short\">one</p")));
    check();
    EXPECT_EQ(map.source(), p.document->getChildSource());
}

// Nodes written as they were read whose markup is not what their values tell: an end tag
// closing nothing (kept as an empty text), a comment left without its "--", a reference
// spelled without its semicolon, a tag name or attribute name holding '=' and a quote; and an
// element the page left unclosed before an end tag whose name begins with its own, or
// before one of its own name that closes nothing. Every element's extent is the markup written for it
// alone, which a rewrite of that element replaces.
TEST(SourceMap, NodesWrittenAsReadSpanTheMarkupTheyWereReadFrom)
{
    const char* pages[] = {
        "<p>a</p</b></p><i>b</i>",
        "<p>a</b></p><i>b</i>",
        "<!- - a comment <b> -->\n<p>x</p><i>y</i>",
        "&amp<<b>x</b> &lt<i>y</i>",
        "<p>AT&ampT &copy 2<b>x</b></p>",
        "<body><p=\"><i>x</i></body>\n<b>y</b>",
        "<p =\"a\">x<b>y</b></p>",
        "<body><p><b></body></",
        "<head/></head><b>x</b><i>y</i>",
    };
    for (const char* html : pages) {
        SCOPED_TRACE(html);
        const Page p = page(QString::fromUtf8(html));
        ASSERT_EQ(p.source, QString::fromUtf8(html));
        const SourceMap map(*p.document, p.source);
        for (const char* name : {"head", "p", "b", "i"}) {
            const NodeList elements = p.document->getElementsByTagName(QString::fromLatin1(name));
            for (Element* e : elements.items()) {
                int start = 0;
                int end = 0;
                ASSERT_TRUE(map.extentOf(e, &start, &end));
                EXPECT_EQ(p.source.mid(start, end - start), MarkupWriter::write(e, true)) << name;
            }
        }
    }
}

// The path of child indexes from the document down to node, to match nodes of two pages.
QList<int> pathOf(const Node* node)
{
    QList<int> path;
    for (; node->getParentNode(); node = node->getParentNode())
        path.prepend(node->childIndex());
    return path;
}

// Many rewrites pile up moves (rows and cells, longer and shorter, the same row again as
// typing on does, runs of rows read again together, rows across the whole table): after each batch every node's extent and
// every offset's position are those of a map laid out afresh over the same text.
TEST(SourceMap, ManyRewritesLeaveTheMapAsOneLaidOutAfresh)
{
    const Page p = page(tablePage(200, QStringLiteral("<tr><td>r%1</td><td>&amp;%1</td></tr>")));
    SourceMap map(*p.document, p.source);
    Element* table = p.document->getElementsByTagName(QStringLiteral("table")).item(0);
    std::mt19937 random(19);
    const auto check = [&](int done) {
        SCOPED_TRACE(done);
        ASSERT_EQ(map.source(), p.document->getChildSource());
        // The same text read into a page of its own, laid out afresh (a map marks the nodes
        // it lays out, so the fresh one goes over another page).
        const Page fresh = page(map.source());
        ASSERT_EQ(fresh.source, map.source());
        const SourceMap laidOut(*fresh.document, fresh.source);
        std::vector<std::pair<const Node*, const Node*>> pairs{{p.document.get(), fresh.document.get()}};
        for (size_t i = 0; i < pairs.size(); ++i) {
            auto [mine, theirs] = pairs[i];
            if (i > 0) {
                int start = -1, end = -1, freshStart = -2, freshEnd = -2;
                ASSERT_TRUE(map.extentOf(mine, &start, &end)) << pathOf(mine).size();
                ASSERT_TRUE(laidOut.extentOf(theirs, &freshStart, &freshEnd));
                ASSERT_EQ(start, freshStart);
                ASSERT_EQ(end, freshEnd);
            }
            const Node* b = theirs->getFirstChild();
            for (const Node* a = mine->getFirstChild(); a; a = a->getNextSibling(), b = b->getNextSibling()) {
                ASSERT_NE(b, nullptr);
                pairs.push_back({a, b});
            }
        }
        for (int offset = 0; offset <= map.source().size(); ++offset) {
            const DomPosition mine = map.positionAt(offset);
            const DomPosition theirs = laidOut.positionAt(offset);
            ASSERT_EQ(pathOf(mine.node), pathOf(theirs.node)) << "offset " << offset;
            ASSERT_EQ(mine.offset, theirs.offset) << "offset " << offset;
            ASSERT_EQ(map.offsetOf(mine), laidOut.offsetOf(theirs)) << "offset " << offset;
        }
    };
    Node* typedIn = nullptr;
    for (int done = 1; done <= 1000; ++done) {
        const int row = int(random() % 200);
        Node* tr = table->childAt(row);
        if (random() % 5 == 0) {
            // Rows side by side read again, as typing between them is followed.
            Node* last = table->childAt(qMin(199, row + int(random() % 3)));
            int start = 0, end = 0, lastStart = 0;
            ASSERT_TRUE(map.extentOf(tr, &start, &end));
            ASSERT_TRUE(map.extentOf(last, &lastStart, &end));
            QString markup;
            for (Node* n = tr;; n = n->getNextSibling()) {
                n->getFirstChild()->getFirstChild()->setNodeValue(QString(1 + done % 7, QLatin1Char('r')));
                markup += MarkupWriter::write(n, true);
                if (n == last)
                    break;
            }
            map.replaceChildren(table, tr, last, start, end, markup);
            typedIn = nullptr;
        } else {
            // A row, or one of its cells; now and then the one rewritten last, as typing does.
            Node* node = typedIn && random() % 4 == 0 ? typedIn : random() % 2 ? tr : tr->childAt(int(random() % 2));
            Node* text = node->getNodeName() == u"tr" ? node->getFirstChild()->getFirstChild() : node->getFirstChild();
            const int length = 1 + int(random() % 12); // an empty text would not be read back
            text->setNodeValue(QString(length, QLatin1Char('a' + done % 26)) + (random() % 3 ? QString() : QStringLiteral("&")));
            ASSERT_TRUE(map.replace(node, MarkupWriter::write(node, true)));
            typedIn = node;
        }
        if (done % 250 == 0)
            check(done);
    }
}

} // namespace

/*
 * Tests the page-editing utilities against documents parsed from markup strings. page builds each
 * document and bodySource reads back the body's inner markup, so every check compares the whole
 * body after an edit. The insertion tests check where DomUtil::insertSubTree puts markup: at the
 * caret, at the end of the body, or where a removed subtree stood. They also check that the caret
 * then moves past what was inserted. The helper test works through a DomUtBase reference, the
 * script helpers of DomUtScr and DomUtBaseCore, and the view notification of CHisHTMLDocUtil.
 */
#include "CHisHTMLDocUtil.h"
#include "DOM.h"
#include "DomUtBaseCore.h"
#include "DomUtScr.h"
#include "DomUtil.h"
#include "QtPrinters.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

// The caller owns the returned document, and the length passed is the full QString size, so the
// whole markup is parsed.
std::unique_ptr<Document> page(const QString& html)
{
    std::unique_ptr<Document> doc(DOM::getDOM()->createHTMLDocument());
    doc->createNodes(html, int(html.size()), nullptr, false);
    return doc;
}

QString bodySource(Document* doc)
{
    // Only the body's children are serialized, so no expected string in these tests contains the
    // body tag itself.
    return doc->getBODYElement()->getChildSource();
}

TEST(PageInsertion, InsertsAtTheCaretInsideTextAndReturnsTheFirstNode)
{
    auto doc = page("<html><head></head><body><p>Hello world</p></body></html>");
    Node* text = doc->getElementsByTagName("p").item(0)->getFirstChild();
    // Offset 6 in "Hello world" lies between the space and "world", which is why the inserted
    // markup appears right after "Hello ".
    doc->setCaret({text, 6});
    DomUtil util(doc.get());
    const QString markup = "<b>new</b> <img src=\"http://x/a.jpg\">";
    // Here the length is given explicitly, while later calls pass -1; in these tests both forms
    // insert the whole string.
    Node* first = util.insertSubTree(markup, int(markup.size()), -1, true, false, false);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getNodeName(), "b");
    EXPECT_EQ(bodySource(doc.get()), "<p>Hello <b>new</b> <img src=\"http://x/a.jpg\">world</p>");

    // The caret follows what was inserted, so a second insert goes after it.
    util.insertSubTree("<i>2</i>", -1);
    EXPECT_EQ(bodySource(doc.get()), "<p>Hello <b>new</b> <img src=\"http://x/a.jpg\"><i>2</i>world</p>");

    // The inserted images are found from the returned node along its siblings.
    NodeList images;
    // insertSubTree returns only the first inserted node, so the image is found by walking that
    // node and its following siblings. The walk also passes the old "world" text, which holds no
    // image, so exactly one match is expected.
    for (Node* n = first; n; n = n->getNextSibling())
        util.getElementByTagId(images, DomUtBase::TagImg, false, n);
    ASSERT_EQ(images.length(), 1);
    EXPECT_EQ(images.item(0)->getAttribute("src"), "http://x/a.jpg");
}

TEST(PageInsertion, WithoutCaretGoesToTheEndOfTheBodyAndEmptyMarkupInsertsNothing)
{
    auto doc = page("<p>a</p>");
    DomUtil util(doc.get());
    // Empty markup with length 0 gives nullptr and leaves the body unchanged, as the next expected
    // source shows.
    EXPECT_EQ(util.insertSubTree("", 0), nullptr);
    Node* first = util.insertSubTree("<script src=\"s.js\"></script>tail", -1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getNodeName(), "script"); // a leading script stays where it was written
    EXPECT_EQ(bodySource(doc.get()), "<p>a</p><script src=\"s.js\"></script>tail");
}

TEST(PageInsertion, WrapsTheSelectionInAnElement)
{
    auto doc = page("<body><p>one two three</p></body>");
    Node* text = doc->getElementsByTagName("p").item(0)->getFirstChild();
    // Offsets 4 to 7 cover "two" in "one two three", and isSelection reports the start offset 4.
    doc->setSelection({text, 4}, {text, 7});
    DomUtil util(doc.get());
    Node* node = nullptr;
    int offset = -1;
    ASSERT_TRUE(util.isSelection(&node, &offset));
    EXPECT_EQ(offset, 4);
    Element* span = util.createElementbyId(DomUtBase::TagSpan);
    ASSERT_NE(span, nullptr);
    span->setAttribute("onmouseover", "show()");
    EXPECT_TRUE(util.insertTag2Selection(span, true));
    EXPECT_EQ(bodySource(doc.get()), "<p>one <span onmouseover=\"show()\">two</span> three</p>");
    // After the selection is wrapped, isSelection reports none.
    EXPECT_FALSE(util.isSelection());
}

TEST(PageHelpers, HeadScriptsRemovalAndViews)
{
    auto doc = page("<body><p>x</p></body>");
    std::unique_ptr<DomUtBase> owner = std::make_unique<DomUtil>(doc.get());
    DomUtBase& base = *owner;
    EXPECT_EQ(doc->getHeadElement(false), nullptr);
    Element* head = base.getHeadElement(true);
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(base.getHeadElement(true), head);
    // An unknown tag id maps to an empty name, and createElementbyId returns nullptr for the same
    // id.
    EXPECT_EQ(DomUtBase::tagNameOf(12345), "");
    EXPECT_EQ(base.createElementbyId(12345), nullptr);

    Element* script = DomUtScr(doc.get()).createScriptElement("function f() { return a < b; }", 74);
    script->setAttribute("id", "fn");
    head->appendChild(script);
    EXPECT_EQ(DomUtBaseCore::getScriptData(script), "function f() { return a < b; }");
    // The '<' in the script body stays unescaped when the head is serialized.
    EXPECT_TRUE(doc->getChildSource().contains("<head><script id=\"fn\">function f() { return a < b; }</script></head>"));

    EXPECT_TRUE(base.removeElement(script)); // the first virtual operation of the utility
    EXPECT_EQ(doc->getElementsByTagName("script").length(), 0);

    CHisHTMLDocUtil docUtil(doc.get());
    // With no caret or selection set, preInsertForFLM(false) returns the body element.
    EXPECT_EQ(docUtil.preInsertForFLM(false), doc->getBODYElement());
    int calls = 0;
    long seenHint = 0;
    // The lambda captures calls and seenHint by reference; both outlive every notification made in
    // this test.
    doc->addViewListener([&](void*, long hint, void*) { ++calls; seenHint = hint; });
    // The hint reaches the listener unchanged, and one call produces exactly one notification.
    docUtil.updateAllViews(nullptr, 0x10000004, nullptr);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seenHint, 0x10000004);
}

TEST(PageHelpers, CaretInsideARemovedSubtreeMovesToWhereItStood)
{
    auto doc = page("<body><div><p>abc</p></div><hr></body>");
    Element* div = doc->getElementsByTagName("div").item(0);
    // Puts the caret at offset 1 inside the text "abc", in the paragraph nested in the div that is
    // removed next.
    doc->setCaret({div->getFirstChild()->getFirstChild(), 1});
    DomUtil util(doc.get());
    EXPECT_TRUE(util.removeElement(div));
    // Once the div holding the caret is removed, the insert lands where the div stood, before the
    // hr, and not at the end of the body.
    util.insertSubTree("<em>x</em>", -1);
    EXPECT_EQ(bodySource(doc.get()), "<em>x</em><hr>");
}

} // namespace

// The page window with its file: a file changed or deleted by another program while the
// page is open, and a page opened with bytes its encoding cannot read.
#include "CommandIds.h"
#include "DOM.h"
#include "Document.h"
#include "HtmlPageFile.h"
#include "NodeList.h"
#include "PageBytes.h"
#include "HostMainWindow.h"
#include "MessageBox.h"
#include "PageViews.h"
#include "SourceMap.h"
#include "QtPrinters.h"
#include "ScopedSeam.h"
#include "TempRoot.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QKeyEvent>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

struct PageWindowTest : ::testing::Test {
    tovtest::TempRoot root;
    plat::ScopedSeam seam;
    HostMainWindow window{nullptr};
    QString path;

    void SetUp() override
    {
        path = root.file("page.html");
        ASSERT_TRUE(tovtest::writeAll(path, "<html><body>\n<p>here</p>\n</body></html>\n"));
        ASSERT_TRUE(window.openPage(path));
        ASSERT_NE(window.insertAtCaret(QStringLiteral("<b>mine</b>")), nullptr);
    }
};

TEST_F(PageWindowTest, AFileReplacedByAnotherProgramIsNotWrittenOverUnasked)
{
    QThread::msleep(10); // a later modification time, on file systems that keep coarse ones
    const QByteArray theirs = "<p>another program's page</p>";
    ASSERT_TRUE(tovtest::writeAll(path + ".new", theirs));
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QFile::rename(path + ".new", path));

    seam.answerMessageBox(plat::IDNO);
    EXPECT_FALSE(window.save());
    ASSERT_EQ(plat::TestSeam::messageBoxes().size(), 1);
    EXPECT_TRUE(plat::TestSeam::messageBoxes()[0].text.contains(QStringLiteral("ほかのプログラムによって変更されています")));
    EXPECT_EQ(tovtest::readAll(path), theirs);
    EXPECT_TRUE(window.isModified());

    seam.answerMessageBox(plat::IDYES);
    EXPECT_TRUE(window.save());
    EXPECT_TRUE(tovtest::readAll(path).contains("<b>mine</b>"));
    // Saved now: the next save asks nothing.
    EXPECT_TRUE(window.save());
    EXPECT_EQ(plat::TestSeam::messageBoxes().size(), 2);
}

TEST_F(PageWindowTest, AFileDeletedWhileOpenIsSavedAgain)
{
    ASSERT_TRUE(QFile::remove(path));
    EXPECT_TRUE(window.save());
    EXPECT_TRUE(plat::TestSeam::messageBoxes().isEmpty());
    EXPECT_EQ(tovtest::readAll(path), "<html><body>\n<p>here</p>\n<b>mine</b></body></html>\n");
}

TEST(PageWindow, UnreadableBytesAreToldInTheWindowForAsLongAsThePageIsOpen)
{
    tovtest::TempRoot root;
    plat::ScopedSeam seam;
    HostMainWindow window(nullptr);
    const QString path = root.file("damaged.html");
    const QByteArray bytes = "<meta charset=\"UTF-8\"><p>caf\xff\xfe</p>\n";
    ASSERT_TRUE(tovtest::writeAll(path, bytes));
    seam.answerMessageBox(plat::IDOK);
    ASSERT_TRUE(window.openPage(path));
    ASSERT_EQ(plat::TestSeam::messageBoxes().size(), 1);
    EXPECT_TRUE(window.notice().contains(QStringLiteral("UTF-8 として読めないバイトが 2 個")));
    EXPECT_EQ(window.pageSource(), QStringLiteral("<meta charset=\"UTF-8\"><p>caf\uFFFD\uFFFD</p>\n"));
    ASSERT_TRUE(window.saveAs(root.file("copy.html")));
    EXPECT_EQ(tovtest::readAll(root.file("copy.html")), bytes);
    EXPECT_FALSE(window.notice().isEmpty());
    ASSERT_TRUE(window.newPage());
    EXPECT_TRUE(window.notice().isEmpty());
}

} // namespace

namespace {

// An insertion rewrites only the element around it in the views; what they show must be
// what the whole page writes, after any number of insertions, wherever they go.
TEST(PageWindow, AnInsertionShowsWhatTheWholePageWrites)
{
    const struct {
        const char* page;
        const char* at;     // the caret goes just after this text of the source
        const char* markup;
    } cases[] = {
        {"<table><tr><td>a</td><td>b</td></tr></table>", "<td>a", "<b>x</b>"},
        {"<table><tr><td>a<td>b</table>\n<p>after</p>", "<td>a", "<i>y</i>"},
        {"<ul><li>a<li>b</ul><div><p>one<p>two</div>", "<p>one", "<span>z</span>"},
        {"<body>\r\n<div class=x>t&amp;u\r\n</div>\r\n</body>", "t&amp;", "<u>w</u>"},
        {"<p>plain text only</p>", "plain ", "<b>&lt;</b>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        tovtest::TempRoot root;
        plat::ScopedSeam seam;
        HostMainWindow window(nullptr);
        const QString path = root.file("page.html");
        ASSERT_TRUE(tovtest::writeAll(path, c.page));
        ASSERT_TRUE(window.openPage(path));
        for (int round = 0; round < 300; ++round) {
            const QString source = window.pageSource();
            const int at = int(source.indexOf(QString::fromUtf8(c.at)) + qstrlen(c.at));
            window.sourceView()->setCaret(at);
            ASSERT_NE(window.insertAtCaret(QString::fromUtf8(c.markup)), nullptr);
            const QString written = window.page()->getChildSource();
            ASSERT_EQ(window.pageSource(), written) << "round " << round;
            ASSERT_EQ(written.mid(at, qstrlen(c.markup)), QString::fromUtf8(c.markup)) << "round " << round;
            EXPECT_EQ(window.sourceView()->textCursor().position(), at + int(qstrlen(c.markup))) << "round " << round;
        }
        ASSERT_TRUE(window.save());
        EXPECT_EQ(QString::fromUtf8(tovtest::readAll(path)), window.page()->getChildSource());
        // Undone in the text, the page follows back to the file as read.
        for (int round = 0; round < 300; ++round)
            window.sourceView()->undo();
        window.followText();
        EXPECT_EQ(window.page()->getChildSource(), QString::fromUtf8(c.page));
    }
}

// The tree of a page as the writer gives it, and element names nested: what a page read
// from its text as a whole holds.
QString shapeOf(const Node* n)
{
    QString s;
    for (const Node* c = n->getFirstChild(); c; c = c->getNextSibling()) {
        if (c->getNodeType() == Node::ELEMENT_NODE)
            s += c->getNodeName() + QLatin1Char('(') + shapeOf(c) + QLatin1Char(')');
        else if (c->getNodeType() == Node::TEXT_NODE)
            s += QLatin1Char('"') + c->getNodeValue() + QLatin1Char('"');
    }
    return s;
}

// Types text key by key, each its own edit, lets the page follow, and holds the page to
// what reading the whole text gives.
void typeAndExpectTheWholeRead(HostMainWindow& window, const QString& typed)
{
    for (QChar ch : typed)
        window.sourceView()->textCursor().insertText(QString(ch));
    window.followText();
    const QString text = window.pageSource();
    EXPECT_EQ(window.page()->getChildSource(), text);
    std::unique_ptr<Document> whole(DOM::getDOM()->createHTMLDocument());
    whole->createNodes(text, int(text.size()), nullptr, false);
    EXPECT_EQ(shapeOf(window.page()), shapeOf(whole.get()));
}

// The page's caret is where a map of the whole text puts the source view's caret.
void expectTheCaretOfAFreshMap(HostMainWindow& window)
{
    EXPECT_EQ(window.page()->getChildSource(), window.pageSource());
    const SourceMap fresh(*window.page(), window.pageSource());
    const DomPosition expectedCaret = fresh.positionAt(window.sourceView()->textCursor().position());
    EXPECT_EQ(window.page()->caret().node, expectedCaret.node);
    EXPECT_EQ(window.page()->caret().offset, expectedCaret.offset);
}

// Typing is followed by reading again only the element around it where that reads as the
// whole page would: the page then holds what reading the whole text gives, and saving
// keeps every byte that was not typed.
TEST(PageWindow, TypingIsFollowedInTheElementAroundItAsTheWholePageWouldRead)
{
    const struct {
        const char* at;    // typed just after this text of the source
        const char* typed;
        bool inPlace;      // followed in an element around it (else the whole page is read)
    } cases[] = {
        {"<td>b1", "x", true},
        {"<td>b1", "<b>bold</b>", true},
        {"<td>b1", "&amp; &lt;", true},
        {"<td>\x87\x40", "\xE2\x91\xA1 <i>i", true},       // an element left open inside the cell
        {"<td>b1", "</td><td>new", true},               // closes the cell: the row is read again
        {"<td>b1", "<td>", true},                       // a start tag that closes the cell: likewise
        {"<td>b1", "<b class=\"x", false},              // a tag being typed
        {"<td>b1", "<!-- open", false},                 // a comment being typed
        {"<td>b1", "<script>x", false},                 // raw text that runs on
        {"<td>b1", "</tr>", false},                     // a stray end tag
        {"<td>b1", "</table>", false},                  // closes everything up to the body
        {"<table border=1", " width=3", true},          // inside a start tag: the element around it
    };
    const QByteArray page = "<html><head><meta charset=Shift_JIS></head><body>\r\n<table border=1>\r\n"
                            "<tr><td>a1</td><td>\x87\x40\xED\x40</td></tr>\r\n<tr><td>b1</td><td>b2<p>para</td></tr>\r\n"
                            "</table>\r\n<p>after\xFA\x54</p>\r\n</body></html>\r\n";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        tovtest::TempRoot root;
        plat::ScopedSeam seam;
        HostMainWindow window(nullptr);
        const QString path = root.file("page.html");
        ASSERT_TRUE(tovtest::writeAll(path, page));
        ASSERT_TRUE(window.openPage(path));
        const QString at = HtmlPageFile::decode(c.at, "CP932");
        const int offset = int(window.pageSource().indexOf(at) + at.size());
        ASSERT_GE(offset, at.size());
        window.sourceView()->setCaret(offset);
        const QString typed = QString::fromUtf8(c.typed);
        typeAndExpectTheWholeRead(window, typed);
        // An element read on its own leaves the text it was read from beside the page's.
        ASSERT_NE(window.page()->origin(), nullptr);
        EXPECT_EQ(window.page()->origin()->pieces.size(), c.inPlace ? 1u : 0u);
        ASSERT_TRUE(window.saveAs(root.file("typed.html")));
        QByteArray expected = page;
        expected.insert(expected.indexOf(c.at) + qstrlen(c.at), HtmlPageFile::encode(typed, "CP932"));
        EXPECT_TRUE(tovtest::readAll(root.file("typed.html")) == expected);
        // Typing on in the same place, elsewhere and back is followed as well, and the
        // caret of the page stays where a map of the whole text puts it.
        const QString later = QStringLiteral("<td>a1");
        for (const QString& place : {QString(), later, at}) {
            if (!place.isEmpty())
                window.sourceView()->setCaret(int(window.pageSource().indexOf(place) + place.size()));
            window.sourceView()->textCursor().insertText(QStringLiteral("y"));
            window.followText();
            expectTheCaretOfAFreshMap(window);
        }
    }
}

// A page that leaves its body tag out has a body all the same, which only reading the
// whole page gives it: typing beside it in the html element keeps it.
TEST(PageWindow, TypingInAPageWithoutABodyTagKeepsTheBodyItImplies)
{
    tovtest::TempRoot root;
    plat::ScopedSeam seam;
    HostMainWindow window(nullptr);
    const QString path = root.file("page.html");
    ASSERT_TRUE(tovtest::writeAll(path, "<html><head><title>t</title></head>\n<p>one</p>\n</html>\n"));
    ASSERT_TRUE(window.openPage(path));
    window.sourceView()->setCaret(int(window.pageSource().indexOf(QStringLiteral("</p>")) + 4));
    window.sourceView()->textCursor().insertText(QStringLiteral("two"));
    window.followText();
    EXPECT_EQ(window.page()->getChildSource(), window.pageSource());
    std::unique_ptr<Document> whole(DOM::getDOM()->createHTMLDocument());
    whole->createNodes(window.pageSource(), int(window.pageSource().size()), nullptr, false);
    EXPECT_EQ(shapeOf(window.page()), shapeOf(whole.get()));
    ASSERT_NE(window.page()->getBODYElement(), nullptr);
    EXPECT_TRUE(shapeOf(window.page()->getBODYElement()).contains(QStringLiteral("\"two")));
}

// A window with a table page longer (in characters) than it lays out or previews at once.
struct BigTablePage : ::testing::Test {
    tovtest::TempRoot root;
    plat::ScopedSeam seam;
    HostMainWindow window{nullptr};
    QByteArray page = "<html><body>\n<table>\n";
    QString path = root.file("big.html");

    void SetUp() override
    {
        while (page.size() < HostMainWindow::PreviewLimit * 3 / 2)
            page += "<tr><td class=\"n\">cell</td><td>\xE3\x81\x82</td></tr>\n";
        page += "</table>\n</body></html>\n";
        ASSERT_TRUE(tovtest::writeAll(path, page));
        ASSERT_TRUE(window.openPage(path));
    }
};

// On a big page a pause in typing never reads the whole page again: while a tag being
// typed leaves no part of the page reading alike, the page waits, the text kept; once the
// tag is closed, the cell around it is read again; a save writes the text as it stands.
TEST_F(BigTablePage, IsNotReadWholeAfterAPauseWhileATagIsTyped)
{
    const auto pause = [] {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 600)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    };
    const QString before = window.page()->getChildSource();
    const int at = int(window.pageSource().indexOf(QStringLiteral("cell"), window.pageSource().size() / 2));
    window.sourceView()->setCaret(at);
    window.sourceView()->textCursor().insertText(QStringLiteral("<b class=\"x"));
    pause();
    EXPECT_EQ(window.page()->getChildSource(), before) << "read again while the tag is open";
    EXPECT_TRUE(window.isModified());
    window.sourceView()->textCursor().insertText(QStringLiteral("\">"));
    pause();
    EXPECT_EQ(window.page()->getChildSource(), window.pageSource());
    EXPECT_EQ(window.page()->origin()->pieces.size(), 1u) << "the cell alone is read again";

    // Saved while a tag is open: the text as it stands, without reading the page whole.
    window.sourceView()->textCursor().insertText(QStringLiteral("<!-- "));
    pause();
    ASSERT_TRUE(window.save());
    EXPECT_FALSE(window.isModified());
    EXPECT_NE(window.page()->getChildSource(), window.pageSource());
    QByteArray expected = page;
    expected.insert(expected.indexOf("cell", expected.size() / 2), "<b class=\"x\"><!-- ");
    EXPECT_TRUE(tovtest::readAll(path) == expected);
    // An insertion needs the page as it stands: it is read whole first.
    ASSERT_NE(window.insertAtCaret(QStringLiteral("<u>u</u>")), nullptr);
    EXPECT_EQ(window.page()->getChildSource(), window.pageSource());
}

// An insertion into a big page whose typing does not read as its structure yet (a tag
// left open) reads the page whole on the reader thread: the window goes on meanwhile (its
// timers run), the insertion lands in the page as its text stands, the typed text kept;
// another page is not opened meanwhile, and a close asked meanwhile comes once the page
// is read (asking about the changes).
TEST_F(BigTablePage, AnInsertionWaitsForThePageReadWholeWhileTheWindowGoesOn)
{
    const int at = int(window.pageSource().indexOf(QStringLiteral("cell"), window.pageSource().size() / 2));
    window.sourceView()->setCaret(at);
    window.sourceView()->textCursor().insertText(QStringLiteral("<b class=\"x"));
    window.sourceView()->setCaret(int(window.pageSource().indexOf(QStringLiteral("</table>"))));

    // Meanwhile a close is asked for, and another page: the insertion goes into this one.
    ASSERT_TRUE(tovtest::writeAll(root.file("other.html"), "<p>other</p>"));
    int ticksWhileRead = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        if (!window.isOpening() || ticksWhileRead++ > 0)
            return;
        window.close();
        EXPECT_FALSE(window.openPage(root.file("other.html")));
        EXPECT_FALSE(window.newPage());
    });
    tick.start(1);
    seam.answerMessageBox(plat::IDCANCEL); // the question about the changes, when the close comes
    ASSERT_NE(window.insertAtCaret(QStringLiteral("<tr><td>new</td></tr>")), nullptr);
    EXPECT_GT(ticksWhileRead, 0) << "the window's thread waited for the page without running its timers";
    EXPECT_FALSE(window.isOpening());
    EXPECT_EQ(window.pagePath(), path);
    EXPECT_EQ(window.page()->getChildSource(), window.pageSource());
    QByteArray expected = page;
    expected.insert(expected.indexOf("cell", expected.size() / 2), "<b class=\"x");
    expected.insert(expected.indexOf("</table>"), "<tr><td>new</td></tr>");
    EXPECT_EQ(window.pageSource(), QString::fromUtf8(expected));

    // The close asked while the page was read comes now, and asks about the changes.
    EXPECT_TRUE(plat::TestSeam::messageBoxes().isEmpty());
    QCoreApplication::processEvents();
    ASSERT_EQ(plat::TestSeam::messageBoxes().size(), 1);
    EXPECT_TRUE(plat::TestSeam::messageBoxes()[0].text.contains(QStringLiteral("変更されています")));
    ASSERT_TRUE(window.save());
    EXPECT_TRUE(tovtest::readAll(path) == expected);
}

// Between the rows of a big table only the rows around what was typed are read again,
// where they read alike; the page then holds what reading the whole text gives.
TEST(PageWindow, TypingBetweenTheRowsOfABigTableReadsOnlyTheRowsAround)
{
    const struct {
        const char* typed;
        bool inPlace;
    } cases[] = {
        {"<tr><td>new</td></tr>\n", true},
        {"<!-- a note -->", true},
        {"text", true},
        {"<tr><td>open", true},   // closed by the row after it, read with it
        {"<!-- open", false},     // so does the comment
        {"</table>", false},      // closes the table
    };
    QByteArray page = "<html><body>\n<table>\n";
    for (int row = 0; page.size() < (1 << 17); ++row)
        page += "<tr><td>" + QByteArray::number(row) + "</td><td>\xE3\x81\x82</td></tr>\n";
    page += "</table>\n</body></html>\n";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        tovtest::TempRoot root;
        plat::ScopedSeam seam;
        HostMainWindow window(nullptr);
        const QString path = root.file("big.html");
        ASSERT_TRUE(tovtest::writeAll(path, page));
        ASSERT_TRUE(window.openPage(path));
        const int at = int(window.pageSource().indexOf(QStringLiteral("<tr><td>1000<")));
        ASSERT_GT(at, 0);
        window.sourceView()->setCaret(at);
        typeAndExpectTheWholeRead(window, QString::fromUtf8(c.typed));
        const QString text = window.pageSource();
        EXPECT_EQ(window.page()->origin()->pieces.size(), c.inPlace ? 1u : 0u);
        // Typing on in a cell after that, and the caret where a map of the whole text puts it.
        window.sourceView()->setCaret(int(text.indexOf(QStringLiteral("<td>2000")) + 4));
        window.sourceView()->textCursor().insertText(QStringLiteral("y"));
        window.followText();
        expectTheCaretOfAFreshMap(window);
        ASSERT_TRUE(window.save());
        QByteArray expected = page;
        expected.insert(expected.indexOf("<td>2000") + 4, "y");
        expected.insert(expected.indexOf("<tr><td>1000<"), c.typed);
        EXPECT_TRUE(tovtest::readAll(path) == expected);
    }
}

// A key pressed in the source view, as the user presses it.
void pressInSource(HostMainWindow& window, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QCoreApplication::sendEvent(window.sourceView(), &press);
}

// Saves the page once it follows its text, and holds the file to expected byte for byte.
void expectSavedAs(HostMainWindow& window, const QString& path, const QByteArray& expected)
{
    window.followText();
    EXPECT_EQ(window.page()->getChildSource(), window.pageSource());
    ASSERT_TRUE(window.save());
    const QByteArray saved = tovtest::readAll(path);
    EXPECT_TRUE(saved == expected) << saved.toPercentEncoding().toStdString();
}

// An insertion is shown by rewriting the element around it; undone, only what it changed
// goes back: the rest of that element was not typed, and keeps the bytes it was read from
// (an unreadable byte, a character with two codes).
TEST(PageWindow, AnInsertionUndoneLeavesTheBytesOfTheElementAroundItAsRead)
{
    tovtest::TempRoot root;
    plat::ScopedSeam seam;
    HostMainWindow window(nullptr);
    const QByteArray page = "<html><head><meta charset=Shift_JIS></head><body>\r\n"
                            "<p>one \x87\x40 two\xFA\x54 bad\x80 byte</p>\r\n</body></html>\r\n";
    const QString path = root.file("page.html");
    ASSERT_TRUE(tovtest::writeAll(path, page));
    seam.answerMessageBox(plat::IDOK);
    ASSERT_TRUE(window.openPage(path));
    // Typed in its start tag first, the paragraph is the element written again.
    window.sourceView()->setCaret(int(window.pageSource().indexOf(QStringLiteral("<p>")) + 2));
    window.sourceView()->textCursor().insertText(QStringLiteral(" id=n"));
    window.followText();
    window.sourceView()->setCaret(int(window.pageSource().indexOf(QStringLiteral(" byte"))));
    ASSERT_NE(window.insertAtCaret(QStringLiteral("<b>x</b>")), nullptr);
    pressInSource(window, Qt::Key_Z, Qt::ControlModifier);
    QByteArray expected = page;
    expected.insert(expected.indexOf("<p>") + 2, " id=n");
    expectSavedAs(window, path, expected);
}

// Deleted and brought back by undo, the file's text is the file's again: typing elsewhere
// after it, the page is saved with the bytes it was read from there.
TEST(PageWindow, TextBroughtBackByUndoKeepsTheBytesItWasReadFrom)
{
    tovtest::TempRoot root;
    plat::ScopedSeam seam;
    HostMainWindow window(nullptr);
    const QByteArray page = "<html><head><meta charset=Shift_JIS></head><body>\r\n"
                            "<p>one two\xFA\x54 bad\x80 byte</p>\r\n</body></html>\r\n";
    const QString path = root.file("page.html");
    ASSERT_TRUE(tovtest::writeAll(path, page));
    seam.answerMessageBox(plat::IDOK);
    ASSERT_TRUE(window.openPage(path));
    const int at = int(window.pageSource().indexOf(QStringLiteral("two")));
    window.sourceView()->setCaret(at + 12, at);
    pressInSource(window, Qt::Key_Delete);
    window.followText();
    pressInSource(window, Qt::Key_Z, Qt::ControlModifier);
    window.sourceView()->setCaret(int(window.pageSource().indexOf(QStringLiteral("one"))));
    window.sourceView()->textCursor().insertText(QStringLiteral("x"));
    QByteArray expected = page;
    expected.insert(expected.indexOf("one"), "x");
    expectSavedAs(window, path, expected);
}

// Characters the text view would take for line breaks of its own (a paragraph or line
// separator, a carriage return), and the symbol it shows a carriage return as, held in a
// page: saved unchanged and after typing elsewhere, every byte is as it was read.
TEST(PageWindow, SeparatorsInAPageComeBackAsTheyWere)
{
    tovtest::TempRoot root;
    plat::ScopedSeam seam;
    HostMainWindow window(nullptr);
    const QByteArray page = "<meta charset=utf-8>\r\n<p>one\xE2\x80\xA9two\xE2\x80\xA8three</p>\r\n"
                            "<p>cr \xE2\x90\x8D and \xE2\x81\x8B</p>\r\n<p>here</p>\r\n";
    const QString path = root.file("page.html");
    ASSERT_TRUE(tovtest::writeAll(path, page));
    ASSERT_TRUE(window.openPage(path));
    EXPECT_EQ(window.pageSource(), QString::fromUtf8(page));
    ASSERT_TRUE(window.saveAs(root.file("same.html")));
    EXPECT_TRUE(tovtest::readAll(root.file("same.html")) == page);

    const int at = int(window.pageSource().indexOf(QStringLiteral("here")));
    window.sourceView()->setCaret(at);
    window.sourceView()->textCursor().insertText(QStringLiteral("x"));
    ASSERT_TRUE(window.isModified());
    window.followText();
    EXPECT_EQ(window.page()->getChildSource(), window.pageSource());
    ASSERT_TRUE(window.saveAs(root.file("typed.html")));
    QByteArray expected = page;
    expected.insert(expected.indexOf("here"), "x");
    EXPECT_TRUE(tovtest::readAll(root.file("typed.html")) == expected);

    // Shift+Enter breaks the line as Enter does, not with a separator character.
    QKeyEvent shiftEnter(QEvent::KeyPress, Qt::Key_Return, Qt::ShiftModifier, QStringLiteral("\r"));
    QCoreApplication::sendEvent(window.sourceView(), &shiftEnter);
    EXPECT_TRUE(window.pageSource().contains(QStringLiteral("x\nhere")));
}

} // namespace

namespace {

void waitUntilOpen(HostMainWindow& window)
{
    QElapsedTimer clock;
    clock.start();
    while (window.isOpening() && clock.elapsed() < 60000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(2);
    }
}

// A big page is read off the window's thread: the window goes on meanwhile, and the page
// it shows at the end is the file, every byte of it saved back.
TEST(PageWindow, ABigPageOpensInTheBackgroundAndKeepsItsBytes)
{
    tovtest::TempRoot root;
    plat::ScopedSeam seam;
    HostMainWindow window(nullptr);
    QByteArray page = "<html><head><meta charset=\"Shift_JIS\"></head><body>\r\n<table>\r\n";
    while (page.size() < HostMainWindow::OpenInBackground + 4096)
        page += "<tr><td>\x87\x90\xED\x40</td><td>\x82\xa0 &amp; x</td></tr>\r\n";
    page += "</table>\r\n</body></html>\r\n";
    const QString path = root.file("big.html");
    ASSERT_TRUE(tovtest::writeAll(path, page));
    ASSERT_TRUE(window.readPage(path));
    EXPECT_TRUE(window.isOpening());
    EXPECT_TRUE(window.pagePath().isEmpty()) << "the page shows once it is read";
    waitUntilOpen(window);
    ASSERT_FALSE(window.isOpening());
    EXPECT_EQ(window.pagePath(), path);
    EXPECT_EQ(window.pageSource(), window.page()->getChildSource());
    ASSERT_NE(window.insertAtCaret(QStringLiteral("<b>new</b>")), nullptr);
    EXPECT_EQ(window.pageSource(), window.page()->getChildSource());
    ASSERT_TRUE(window.saveAs(root.file("copy.html")));
    QByteArray expected = page;
    expected.insert(expected.lastIndexOf("</body>"), "<b>new</b>");
    EXPECT_TRUE(tovtest::readAll(root.file("copy.html")) == expected);
    // Another page in its place: the big one is taken apart off the window's thread.
    ASSERT_TRUE(window.readPage(root.file("copy.html")));
    waitUntilOpen(window);
    EXPECT_EQ(window.pagePath(), root.file("copy.html"));
}

// A view of a big page made narrower and wider again (which lays out no line anew, as
// its lines do not wrap) still shows its caret wherever it goes, a long line's end too,
// and keeps its text.
TEST(SourceView, ABigPageStaysWholeAndFindableWhenTheViewChangesWidth)
{
    QString page;
    for (int line = 0; line < 30000; ++line)
        page += line == 20000 ? QStringLiteral("<p>%1</p>\n").arg(QString(600, QLatin1Char('w')))
                              : QStringLiteral("<tr><td>%1</td></tr>\n").arg(line);
    SourceView view;
    view.resize(500, 300);
    view.show();
    view.showSourceInSteps(page, 0);
    QElapsedTimer clock;
    clock.start();
    while (view.isFilling() && clock.elapsed() < 60000)
        QCoreApplication::processEvents();
    ASSERT_FALSE(view.isFilling());
    for (const int width : {300, 900, 400}) {
        view.resize(width, 300);
        QCoreApplication::processEvents();
        for (const qsizetype at : {qsizetype(0), page.indexOf(QStringLiteral("</p>")), page.size() - 3}) {
            view.setCaret(int(at));
            view.ensureCursorVisible();
            QCoreApplication::processEvents();
            // The last line may show in part: the text control scrolls by whole lines.
            EXPECT_TRUE(view.viewport()->rect().intersects(view.cursorRect()))
                << "caret at " << at << " in a view " << width << " wide";
        }
    }
    EXPECT_EQ(view.pageText(), page);
}

// Bad pages of the big kind end in the page or in a message, never in a window that
// stops: 100,000 nested elements open in the background and save back as read; a page
// of one 20 MB line is refused saying why.
TEST(PageWindow, DeeplyNestedAndOneLinePagesOpenOrAreRefusedWithAMessage)
{
    tovtest::TempRoot root;
    plat::ScopedSeam seam;
    HostMainWindow window(nullptr);
    QByteArray nested = "<html><body>\n";
    for (int i = 0; i < 100000; ++i)
        nested += "<div>\n";
    nested += "deep";
    for (int i = 0; i < 100000; ++i)
        nested += "</div>\n";
    nested += "</body></html>\n";
    const QString path = root.file("nested.html");
    ASSERT_TRUE(tovtest::writeAll(path, nested));
    ASSERT_TRUE(window.readPage(path));
    waitUntilOpen(window);
    ASSERT_FALSE(window.isOpening());
    EXPECT_EQ(window.pagePath(), path);
    EXPECT_EQ(window.pageSource(), QString::fromLatin1(nested));
    ASSERT_TRUE(window.saveAs(root.file("nested-copy.html")));
    EXPECT_TRUE(tovtest::readAll(root.file("nested-copy.html")) == nested);

    QByteArray line = "<html><body><table><tr>";
    while (line.size() < (20 << 20))
        line += "<td class=\"n\">123</td><td><a href=\"item/1.html\">item</a></td>";
    line += "</tr></table></body></html>";
    const QString oneLine = root.file("one-line.html");
    ASSERT_TRUE(tovtest::writeAll(oneLine, line));
    seam.answerMessageBox(plat::IDOK);
    ASSERT_TRUE(window.readPage(oneLine));
    waitUntilOpen(window);
    ASSERT_FALSE(window.isOpening());
    EXPECT_EQ(window.pagePath(), root.file("nested-copy.html")) << "the page before stays";
    ASSERT_EQ(plat::TestSeam::messageBoxes().size(), 1);
    const QString message = plat::TestSeam::messageBoxes()[0].text;
    EXPECT_TRUE(message.contains(QStringLiteral("「one-line.html」を読み込めませんでした"))) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("表示できる行の長さは 1,000,000 文字まで"))) << message.toStdString();
}

} // namespace

namespace {

// F12 on a machine without a browser: the window says so and names the file it saved
// for the browser, which is there to open by hand.
TEST(PageWindow, APreviewWithoutABrowserSaysWhereThePageIs)
{
    tovtest::TempRoot root;
    plat::ScopedSeam seam;
    HostMainWindow window(nullptr);
    seam.setNoBrowser();
    ASSERT_NE(window.insertAtCaret(QStringLiteral("<p>unsaved</p>")), nullptr);
    seam.answerMessageBox(plat::IDOK);
    EXPECT_FALSE(window.previewInBrowser());
    ASSERT_EQ(seam.openedUrls().size(), 1);
    const QString file = seam.openedUrls()[0].toLocalFile();
    ASSERT_EQ(plat::TestSeam::messageBoxes().size(), 1);
    const QString message = plat::TestSeam::messageBoxes()[0].text;
    EXPECT_TRUE(message.contains(QStringLiteral("ブラウザを起動できませんでした"))) << message.toStdString();
    EXPECT_TRUE(message.contains(QDir::toNativeSeparators(file))) << message.toStdString();
    EXPECT_TRUE(tovtest::readAll(file).contains("<p>unsaved</p>"));
}

} // namespace

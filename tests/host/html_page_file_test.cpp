// Pages read and saved: nothing of an unchanged page is lost, edits change only where
// they are made, and each page keeps the character encoding it was written in.
#include "DOM.h"
#include "Document.h"
#include "DomUtil.h"
#include "HtmlPageFile.h"
#include "QtPrinters.h"
#include "TempRoot.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSysInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include "Unprivileged.h"

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

QString fixture(const char* name)
{
    return QStringLiteral(TOV_PAGE_FIXTURES "/") + QLatin1String(name);
}

std::unique_ptr<Document> newPage()
{
    return std::unique_ptr<Document>(DOM::getDOM()->createHTMLDocument());
}

std::unique_ptr<Document> page(const QString& html)
{
    auto doc = newPage();
    doc->createNodes(html, int(html.size()), nullptr, false);
    return doc;
}

// The shape of a subtree: element names, nested.
QString shape(const Node* n)
{
    QString s;
    for (const Node* c = n->getFirstChild(); c; c = c->getNextSibling())
        if (c->getNodeType() == Node::ELEMENT_NODE)
            s += c->getNodeName() + "(" + shape(c) + ")";
    return s;
}

QByteArray utf16(QStringView text, QSysInfo::Endian order)
{
    QByteArray bytes;
    for (QChar c : text) {
        const char hi = char(c.unicode() >> 8);
        const char lo = char(c.unicode() & 0xFF);
        bytes += order == QSysInfo::LittleEndian ? QByteArray{&lo, 1} + QByteArray{&hi, 1}
                                                 : QByteArray{&hi, 1} + QByteArray{&lo, 1};
    }
    return bytes;
}

Element* first(Document* doc, const char* tag)
{
    return doc->getElementsByTagName(QString::fromLatin1(tag)).item(0);
}

TEST(HtmlPageFile, RealPagesSaveByteForByteInTheirOwnEncoding)
{
    const struct {
        const char* file;
        const char* encoding;
    } cases[] = {
        {"table_layout_sjis.html", "CP932"},   // CRLF, upper-case tags, left-out end tags
        {"scripts_eucjp.html", "EUC-JP-MS"},   // scripts, conditional comments, misnesting
        {"xhtml_sjis.html", "CP932"},          // declared by its XML declaration
        {"html5_utf8.html", "UTF-8"},
        {"page.html", "UTF-8"},
    };
    tovtest::TempRoot root;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        auto doc = newPage();
        const HtmlPageFile::Result read = HtmlPageFile::load(doc.get(), fixture(c.file));
        ASSERT_TRUE(read.ok()) << read.detail.toStdString();
        EXPECT_EQ(read.encoding, c.encoding);
        EXPECT_EQ(read.undecodable, 0);
        ASSERT_NE(doc->getBODYElement(), nullptr);
        const QString copy = root.file(QString::fromLatin1(c.file));
        ASSERT_TRUE(HtmlPageFile::save(doc.get(), copy).ok());
        EXPECT_EQ(tovtest::readAll(copy), tovtest::readAll(fixture(c.file)));
    }
}

TEST(HtmlPageFile, TheTreeOfATableLayoutPageIsWhatItsMarkupSays)
{
    auto doc = newPage();
    ASSERT_TRUE(HtmlPageFile::load(doc.get(), fixture("table_layout_sjis.html")).ok());
    // A <noscript> before <body> leaves the body and its colours alone.
    Element* body = doc->getBODYElement();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->getAttribute("BGCOLOR"), "#FFFFCC");
    EXPECT_EQ(body->attributes().size(), 9);
    EXPECT_EQ(body->attributes().at(1), Element::Attribute("text", "#333333"));
    EXPECT_FALSE(body->isAncestorOf(first(doc.get(), "noscript")));
    EXPECT_EQ(first(doc.get(), "title")->getText(), QString::fromUtf8("山田商店 — 手作り雑貨の店"));
    EXPECT_TRUE(first(doc.get(), "script")->getText().contains("a.length < 3 && document.layers"));

    // Cells and rows without end tags close where the next one starts.
    const NodeList cells = doc->getElementsByTagName("td");
    ASSERT_EQ(cells.length(), 7);
    EXPECT_TRUE(cells.item(1)->hasAttribute("nowrap"));
    EXPECT_EQ(cells.item(1)->getAttribute("nowrap"), "");
    EXPECT_FALSE(cells.item(1)->isAncestorOf(cells.item(2)));
    EXPECT_EQ(cells.item(4)->getText(), QString::fromUtf8("2,800円\r\n        "));
    EXPECT_EQ(doc->getElementsByTagName("li").item(0)->getText(), QString::fromUtf8("全国一律 500円\r\n        "));
    const QString news = doc->getElementsByTagName("p").item(1)->getText();
    EXPECT_TRUE(news.startsWith(QString::fromUtf8("2003年10月1日\u00A0\u00A0秋"))) << news.toStdString();
    EXPECT_TRUE(news.contains(QString::fromUtf8("①手編み")));
}

TEST(HtmlPageFile, InsertionChangesOnlyTheInsertedBytesAndEncodesWhatTheEncodingLacks)
{
    tovtest::TempRoot root;
    const QByteArray original = tovtest::readAll(fixture("table_layout_sjis.html"));
    auto doc = newPage();
    ASSERT_TRUE(HtmlPageFile::load(doc.get(), fixture("table_layout_sjis.html")).ok());

    // Between the two &nbsp; of the news line; the maple leaf and é are not in Shift_JIS.
    Node* news = doc->getElementsByTagName("p").item(1)->getFirstChild();
    doc->setCaret({news, int(news->getNodeValue().indexOf(QChar(0xA0))) + 1});
    DomUtil util(doc.get());
    const QString markup = QString::fromUtf8("<a href=\"http://shop.example.jp/?a=1&amp;b=2\"><B>秋</B>\U0001F341é</a>");
    ASSERT_NE(util.insertSubTree(markup, -1), nullptr);

    const QString saved = root.file("edited.html");
    ASSERT_TRUE(HtmlPageFile::save(doc.get(), saved).ok());
    const QByteArray at = "2003\x94\x4e" "10\x8c\x8e" "1\x93\xfa&nbsp;"; // "2003年10月1日&nbsp;"
    QByteArray expected = original;
    const qsizetype pos = expected.indexOf(at);
    ASSERT_GE(pos, 0);
    expected.insert(pos + at.size(), "<a href=\"http://shop.example.jp/?a=1&amp;b=2\"><B>\x8f\x48</B>&#127809;&#233;</a>");
    EXPECT_EQ(tovtest::readAll(saved), expected);

    auto again = newPage();
    ASSERT_TRUE(HtmlPageFile::load(again.get(), saved).ok());
    Element* link = again->getElementsByTagName("p").item(1)->getElementsByTagName("a").item(0);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->getText(), QString::fromUtf8("秋\U0001F341é"));
}

TEST(HtmlPageFile, AnEditedTagKeepsTheSpellingOfWhatWasNotEdited)
{
    auto doc = page("<body BGCOLOR=white text='#333'><td nowrap width=10 class=\"a&amp;b\">x</TD><br clear=\"all\"/></body>");
    first(doc.get(), "body")->setAttribute("bgcolor", "#FFFFFF");
    Element* cell = first(doc.get(), "td");
    cell->setAttribute("width", "20");
    cell->setAttribute("valign", "top");
    first(doc.get(), "br")->removeAttribute("clear");
    EXPECT_EQ(doc->getChildSource(), "<body bgcolor=\"#FFFFFF\" text='#333'>"
                                     "<td nowrap width=\"20\" class=\"a&amp;b\" valign=\"top\">x</TD>"
                                     "<br /></body>");
}

TEST(HtmlPageFile, LeftOutEndTagsAreWrittenOnlyWhereAnEditNeedsThem)
{
    const struct {
        const char* page;
        const char* container; // the caret is between this element's children
        int offset;
        const char* markup;
        const char* expected;
    } cases[] = {
        {"<ul><li>a<li>b</ul>", "ul", 1, "x", "<ul><li>a</li>x<li>b</ul>"},
        {"<ul><li>a<li>b</ul>", "ul", 1, "<li>x", "<ul><li>a<li>x<li>b</ul>"},
        {"<p>one<p>two", "body", 1, "<b>x</b>", "<p>one</p><b>x</b><p>two"},
        {"<p>one<p>two", "body", 1, "<div>x</div>", "<p>one<div>x</div><p>two"},
        {"<p>one<p>two", "body", 2, "<!-- c -->", "<p>one<p>two</p><!-- c -->"},
        {"<table><tr><td>a<td>b</table>", "tr", 1, "<td>new", "<table><tr><td>a<td>new<td>b</table>"},
        {"<table><tr><td><font>a<td>b</table>", "tr", 1, "<span>s</span>",
         "<table><tr><td><font>a</font></td><span>s</span><td>b</table>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page + std::string(" + ") + c.markup);
        auto doc = page(c.page);
        doc->setCaret({first(doc.get(), c.container), c.offset});
        DomUtil(doc.get()).insertSubTree(c.markup, -1);
        const QString out = doc->getChildSource();
        EXPECT_EQ(out, c.expected);
        // Read again, the written markup makes the same tree.
        EXPECT_EQ(shape(page(out).get()), shape(doc.get()));
    }
}

// A page without a body gets an empty one of its own, after its head content or inside
// an html written "<html/>". That body writes nothing, so it must neither count as what
// closes the elements before it nor as content of the html.
TEST(HtmlPageFile, TheEmptyBodyAPageLeftOutChangesNothingWritten)
{
    for (const char* html : {"<!><HTML><noscript><HTML>", "<!><HTML><HEAD><noscript><html>", "<!><html/>",
                             "<html/>x"}) {
        SCOPED_TRACE(html);
        EXPECT_EQ(page(html)->getChildSource(), html);
    }

    // Once the body holds something, the tags around it say so in writing.
    const struct {
        const char* page;
        const char* expected;
    } edits[] = {
        {"<html><noscript><p>a", "<html><noscript><p>a</p></noscript><b>x</b>"},
        {"<html/>", "<html><b>x</b>"},
    };
    for (const auto& e : edits) {
        SCOPED_TRACE(e.page);
        auto doc = page(e.page);
        doc->setCaret({first(doc.get(), "body"), 0});
        DomUtil(doc.get()).insertSubTree("<b>x</b>", -1);
        const QString out = doc->getChildSource();
        EXPECT_EQ(out, e.expected);
        EXPECT_EQ(shape(page(out).get()), shape(doc.get()));
    }
}

// An end tag of a script or title cut off or damaged into a stray piece leaves the
// element open: what follows is still its raw text, written back as it stands.
TEST(HtmlPageFile, ADamagedEndTagOfRawTextKeepsWhatFollowsAsWritten)
{
    for (const char* html : {"<script></script x=\">&amp", "<script>a</script x='>&lt;</script>&amp;",
                             "<title>t</title x=\">&amp;b", "<style></style"}) {
        SCOPED_TRACE(html);
        EXPECT_EQ(page(html)->getChildSource(), html);
    }
}

TEST(HtmlPageFile, ADeeplyNestedPageStaysWithinItsDepthAndWritesBackAsRead)
{
    QString html = "<body>";
    for (int i = 0; i < 4000; ++i)
        html += i % 2 ? "<div><p>x" : "<font size=2>y</p>";
    auto doc = page(html);
    EXPECT_EQ(doc->getChildSource(), html);
    int depth = 0;
    for (const Node* n = doc.get(); n; n = n->getLastChild())
        ++depth;
    EXPECT_LE(depth, 520);
    EXPECT_EQ(doc->getElementsByTagName("div").length(), 2000);
}

TEST(HtmlPageFile, TheEncodingComesFromTheMarkOrTheDeclarationOrTheBytes)
{
    const QByteArray sjisText = "<p>\x82\xa0\x82\xa2\x82\xa4\x8a\xbf\x8e\x9a</p>";   // あいう漢字
    const QByteArray eucText = "<p>\xa4\xa2\xa4\xa4\xa4\xa6\xb4\xc1\xbb\xfa</p>";    // あいう漢字
    const struct {
        QByteArray bytes;
        const char* encoding;
    } cases[] = {
        {"\xEF\xBB\xBF<meta charset=shift_jis><p>x", "UTF-8"},
        {QByteArray("\xFF\xFE<\0p\0>\0", 8), "UTF-16LE"},
        {"<meta charset=\"Shift_JIS\">" + sjisText, "CP932"},
        {"<META HTTP-EQUIV=\"content-type\" CONTENT=\"text/html; charset=x-sjis\">" + sjisText, "CP932"},
        {"<!-- <meta charset=utf-8> --><meta http-equiv=Content-Type content='text/html;charset=euc-jp'>" + eucText,
         "EUC-JP-MS"},
        {"<?xml version=\"1.0\" encoding=\"EUC-JP\"?>" + eucText, "EUC-JP-MS"},
        {"<meta charset=iso-8859-1><p>caf\xe9", "ISO-8859-1"},
        {sjisText, "CP932"},
        {eucText, "EUC-JP-MS"},
        {"<p>\xe3\x81\x82</p>", "UTF-8"},
        {"<meta charset=\"../../etc/x\"><p>\xe3\x81\x82</p>", "UTF-8"},
        {"<meta charset=no-such-charset>" + sjisText, "CP932"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes.toStdString());
        EXPECT_EQ(HtmlPageFile::detectEncoding(c.bytes), c.encoding);
        int undecodable = -1;
        const QString text = HtmlPageFile::decode(c.bytes, c.encoding, &undecodable);
        EXPECT_EQ(undecodable, 0);
        EXPECT_EQ(HtmlPageFile::encode(text, c.encoding), c.bytes);
    }
    EXPECT_EQ(HtmlPageFile::decode(sjisText, "CP932"), QString::fromUtf8("<p>あいう漢字</p>"));
    EXPECT_EQ(HtmlPageFile::decode(eucText, "EUC-JP-MS"), QString::fromUtf8("<p>あいう漢字</p>"));
    // ISO-2022-JP shifts back to ASCII for a reference it cannot spell otherwise.
    EXPECT_EQ(HtmlPageFile::encode(QString::fromUtf8("あé"), "ISO-2022-JP"), "\x1b$B$\"\x1b(B&#233;");
}

TEST(HtmlPageFile, BadFilesEndInAClearStatusAndLoseNothing)
{
    tovtest::TempRoot root;
    auto doc = newPage();
    EXPECT_EQ(HtmlPageFile::load(doc.get(), root.file("missing.html")).status, HtmlPageFile::NotFound);
    EXPECT_EQ(HtmlPageFile::load(doc.get(), root.path()).status, HtmlPageFile::NotAFile);
    ASSERT_TRUE(tovtest::writeAll(root.file("picture.html"), QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)));
    EXPECT_EQ(HtmlPageFile::load(doc.get(), root.file("picture.html")).status, HtmlPageFile::NotText);
    ASSERT_TRUE(tovtest::writeAll(root.file("notes.html"), "shopping list: eggs < milk\n"));
    EXPECT_EQ(HtmlPageFile::load(doc.get(), root.file("notes.html")).status, HtmlPageFile::NotText);
    EXPECT_FALSE(doc->hasChildNodes());

    // Mislabelled: the declared encoding wins, and the bytes it cannot read are counted.
    ASSERT_TRUE(tovtest::writeAll(root.file("wrong.html"), "<meta charset=utf-8><p>\x82\xa0</p>"));
    const HtmlPageFile::Result wrong = HtmlPageFile::load(doc.get(), root.file("wrong.html"));
    EXPECT_TRUE(wrong.ok());
    EXPECT_EQ(wrong.undecodable, 2);

    const HtmlPageFile::Result noFolder = HtmlPageFile::save(doc.get(), root.file("no/such/folder/p.html"));
    EXPECT_EQ(noFolder.status, HtmlPageFile::Unwritable);
    EXPECT_FALSE(noFolder.detail.isEmpty());
    EXPECT_FALSE(QDir(root.file("no")).exists());
}

// Bytes the page's encoding cannot read, and characters it holds under two codes (the NEC
// and IBM rows), come back from the file as they were, when the page is saved unchanged
// and around an insertion.
TEST(HtmlPageFile, BytesNoEditTouchedAreSavedAsRead)
{
    const struct {
        const char* name;
        QByteArray bytes;
        const char* encoding;
        int undecodable;
    } cases[] = {
        // 纊 ≒ ¬ ∵ Ⅰ, each read from its second code
        {"two-coded Shift_JIS", "<meta charset=Shift_JIS><p>\xED\x40\x87\x90\xFA\x54\xFA\x5B\xFA\x4A</p><p>end</p>",
         "CP932", 0},
        {"two-coded EUC-JP", "<meta charset=EUC-JP><p>\xAD\xF0 \xA2\xE2</p><p>end</p>", "EUC-JP-MS", 0},
        {"unreadable UTF-8", "<meta charset=utf-8><p>caf\xFF\xFE and \xE3\x81</p><p>end</p>", "UTF-8", 4},
        {"unreadable Shift_JIS", "<meta charset=shift_jis><p>\x81\x20" "a\x82</p><p>end</p>\x81", "CP932", 3},
        {"a charset that lies", "<meta charset=euc-jp><p>\x82\xA0\x82\xA2\x8A\xBF</p><p>end</p>", "EUC-JP-MS", 3},
        {"no charset, Shift_JIS", "<p>\x87\x40\xED\x40</p><p>end</p>", "CP932", 0},
        // Shifts that a fresh encoding would not write: JIS X 0208 announced twice, a
        // Roman shift, and the text ending shifted before a tag
        {"ISO-2022-JP", "<meta charset=iso-2022-jp><p>\x1B$B$\"\x1B$B$$\x1B(J~\x1B(B</p><p>\x1B$@$&\x1B(B</p>",
         "ISO-2022-JP", 0},
        {"UTF-16LE", utf16(u"\uFEFF<p>\u3042\uFF5E</p><p>end</p>", QSysInfo::LittleEndian), "UTF-16LE", 0},
        {"UTF-16BE with a lone surrogate",
         utf16(u"\uFEFF<p>a", QSysInfo::BigEndian) + QByteArray("\xD8\x00", 2) + utf16(u"b</p><p>end</p>", QSysInfo::BigEndian),
         "UTF-16BE", 2},
        {"UTF-16LE ending in half a unit", utf16(u"\uFEFF<p>\u3042</p><p>end</p>", QSysInfo::LittleEndian) + "!",
         "UTF-16LE", 1},
    };
    tovtest::TempRoot root;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = root.file("page.html");
        ASSERT_TRUE(tovtest::writeAll(path, c.bytes));
        auto doc = newPage();
        const HtmlPageFile::Result read = HtmlPageFile::load(doc.get(), path);
        ASSERT_TRUE(read.ok());
        EXPECT_EQ(read.encoding, c.encoding);
        EXPECT_EQ(read.undecodable, c.undecodable);
        ASSERT_TRUE(HtmlPageFile::save(doc.get(), root.file("same.html")).ok());
        EXPECT_EQ(tovtest::readAll(root.file("same.html")), c.bytes);

        // Inserted at the end of the first paragraph; nothing else changes.
        Element* p = first(doc.get(), "p");
        doc->setCaret({p, p->childCount()});
        ASSERT_NE(DomUtil(doc.get()).insertSubTree("<b>new</b>", -1), nullptr);
        ASSERT_TRUE(HtmlPageFile::save(doc.get(), root.file("edited.html")).ok());
        QByteArray expected = c.bytes;
        expected.insert(expected.indexOf(HtmlPageFile::encode("</p>", c.encoding)),
                        HtmlPageFile::encode("<b>new</b>", c.encoding));
        EXPECT_EQ(tovtest::readAll(root.file("edited.html")), expected);
    }
}

// ISO-2022-JP keeps a shift across characters: bytes cut out of a shifted stretch are
// shifted again where they start and shifted back where they end, so that what comes
// between reads as written and the file stays valid.
TEST(HtmlPageFile, AnInsertionInsideAShiftedStretchShiftsAroundIt)
{
    tovtest::TempRoot root;
    const QString path = root.file("page.html");
    ASSERT_TRUE(tovtest::writeAll(path, "<meta charset=iso-2022-jp><p>\x1B$B$\"$$$&\x1B(B</p>"));
    auto doc = newPage();
    ASSERT_TRUE(HtmlPageFile::load(doc.get(), path).ok());
    Node* text = first(doc.get(), "p")->getFirstChild();
    ASSERT_EQ(text->getNodeValue(), QString::fromUtf8("あいう"));
    doc->setCaret({text, 1});
    ASSERT_NE(DomUtil(doc.get()).insertSubTree("<i>x</i>", -1), nullptr);
    EXPECT_EQ(HtmlPageFile::bytesOf(doc.get()),
              "<meta charset=iso-2022-jp><p>\x1B$B$\"\x1B(B<i>x</i>\x1B$B$$$&\x1B(B</p>");
}

// Pages no one should have to open: each reads, and saved unchanged and after an
// insertion it keeps every byte.
TEST(HtmlPageFile, BadPagesReadAndKeepTheirBytes)
{
    QByteArray noise(256 * 1024, '\0');
    QRandomGenerator random(19);
    for (char& b : noise)
        b = char(1 + random.bounded(255)); // no NUL: that is refused as binary
    QByteArray line = "<meta charset=shift_jis><p>\xED\x40";
    line += QByteArray(20 << 20, 'x');
    line += "\x81</p>";
    QByteArray nested = QByteArray("<div>").repeated(100000) + "\xE9t\xE9" + QByteArray("</div>").repeated(100000);
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"random bytes", "<p>" + noise},
        {"one 20 MB line", line},
        {"100,000 nested elements", nested},
    };
    tovtest::TempRoot root;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = root.file("page.html");
        ASSERT_TRUE(tovtest::writeAll(path, c.bytes));
        auto doc = newPage();
        ASSERT_TRUE(HtmlPageFile::load(doc.get(), path).ok());
        ASSERT_TRUE(HtmlPageFile::save(doc.get(), root.file("same.html")).ok());
        EXPECT_TRUE(tovtest::readAll(root.file("same.html")) == c.bytes);
        Element* body = doc->getBODYElement();
        ASSERT_NE(body, nullptr);
        doc->setCaret({body, 0});
        ASSERT_NE(DomUtil(doc.get()).insertSubTree("<i>new</i>", -1), nullptr);
        const QByteArray saved = HtmlPageFile::bytesOf(doc.get());
        const qsizetype at = saved.indexOf("<i>new</i>");
        ASSERT_GE(at, 0);
        EXPECT_TRUE(saved.left(at) + saved.mid(at + 10) == c.bytes);
    }
}

// Browsers decode EUC-JP without the three-byte 0x8F rows, and read each code back as one
// character: whatever the encoding cannot hold that way goes in as a reference.
TEST(HtmlPageFile, WhatAnEncodingCannotHoldAsBrowsersReadItIsWrittenAsAReference)
{
    const struct {
        const char* text;
        const char* encoding;
        QByteArray bytes;
    } cases[] = {
        {"あ①纊ⅰ", "CP932", "\x82\xA0\x87\x40\xFA\x5C\xFA\x40"},
        {"あ①", "EUC-JP-MS", "\xA4\xA2\xAD\xA1"},
        {"纊ⅰé", "EUC-JP-MS", "&#32394;&#8560;&#233;"},
        {"é\U0001F341", "CP932", "&#233;&#127809;"},
        {"\xEF\xBF\xBD", "CP932", "&#65533;"},
        {"a<b>\U0001F341", "UTF-8", "a<b>\xF0\x9F\x8D\x81"},
        {"caf\xC3\xA9 \xE2\x82\xAC", "ISO-8859-1", "caf\xE9 &#8364;"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " in " + c.encoding);
        EXPECT_EQ(HtmlPageFile::encode(QString::fromUtf8(c.text), c.encoding), c.bytes);
    }
}

// Only regular files are pages: a pipe would hold the window until something writes to it.
TEST(HtmlPageFile, APipeADeviceOrAFolderIsRefusedAtOnce)
{
    tovtest::TempRoot root;
    const QString pipe = root.file("pipe.html");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const struct {
        QString path;
        const char* kind;
    } cases[] = {{pipe, "名前付きパイプ"}, {QStringLiteral("/dev/null"), "デバイス"}, {root.path(), "フォルダー"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        auto doc = newPage();
        const HtmlPageFile::Result r = HtmlPageFile::load(doc.get(), c.path);
        EXPECT_EQ(r.status, HtmlPageFile::NotAFile);
        EXPECT_EQ(r.detail, QString::fromUtf8(c.kind));
        EXPECT_FALSE(doc->hasChildNodes());
    }
    auto doc = page("<p>x</p>");
    EXPECT_EQ(HtmlPageFile::save(doc.get(), pipe).status, HtmlPageFile::NotAFile);
}

struct FileState {
    QByteArray bytes;
    uid_t owner;
    gid_t group;
    mode_t mode;
    ino_t inode;
};

FileState stateOf(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return {tovtest::readAll(path), st.st_uid, st.st_gid, mode_t(st.st_mode & 07777), st.st_ino};
}

void makeFile(const QString& path, const QByteArray& bytes, mode_t mode)
{
    ASSERT_TRUE(tovtest::writeAll(path, bytes));
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
}

// Saving keeps who owns a page and who may read it: root saving a page of another user,
// and an ordinary user saving their own and one of root's that they may write.
TEST(HtmlPageFile, SavingKeepsModeOwnerAndGroup)
{
    tovtest::TempRoot root;
    const QString theirs = root.file("theirs.html");
    makeFile(theirs, "<p>old</p>", 0640);
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(QFile::encodeName(theirs).constData(), 65534, 65534), 0);
        ASSERT_TRUE(HtmlPageFile::save(page("<p>new</p>").get(), theirs).ok());
        const FileState after = stateOf(theirs);
        EXPECT_EQ(after.bytes, "<p>new</p>");
        EXPECT_EQ(after.owner, 65534u);
        EXPECT_EQ(after.group, 65534u);
        EXPECT_EQ(after.mode, mode_t(0640));
    }

    // A folder anyone may write, with a page of root's (written in place: a new file
    // could not take root's ownership) and one of the user's own.
    const QString shared = root.file("shared");
    ASSERT_TRUE(QDir().mkpath(shared));
    const QString mine = shared + "/mine.html";
    makeFile(mine, "<p>mine</p>", 0604);
    const QString roots = shared + "/roots.html";
    tovtest::runUnprivileged(root.path(), [&] {
        ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 0777), 0);
        ASSERT_TRUE(HtmlPageFile::save(page("<p>mine, new</p>").get(), mine).ok());
        const FileState after = stateOf(mine);
        EXPECT_EQ(after.bytes, "<p>mine, new</p>");
        EXPECT_EQ(after.mode, mode_t(0604));
        EXPECT_EQ(after.owner, ::geteuid());
    });
    if (::geteuid() != 0)
        return;
    makeFile(roots, "<p>root's page, long before</p>", 0666);
    ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 0777), 0);
    const FileState before = stateOf(roots);
    const QString copies = root.file("tmp");
    ASSERT_TRUE(QDir().mkpath(copies));
    ASSERT_EQ(::chmod(QFile::encodeName(copies).constData(), 0777), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        qputenv("TMPDIR", QFile::encodeName(copies));
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            _exit(10);
        _exit(HtmlPageFile::save(page("<p>new</p>").get(), roots).ok() ? 0 : 11);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    const FileState after = stateOf(roots);
    EXPECT_EQ(after.bytes, "<p>new</p>");
    EXPECT_EQ(after.owner, 0u);
    EXPECT_EQ(after.mode, mode_t(0666));
    EXPECT_EQ(after.inode, before.inode);
    EXPECT_TRUE(QDir(copies).isEmpty()) << "the copy of the old content is gone once the write succeeded";
    EXPECT_EQ(QDir(shared).entryList(QDir::Files | QDir::Hidden).size(), 2) << "no temporary file is left";
}

// No write bit for anyone: read-only for root too, who could write through it.
TEST(HtmlPageFile, APageNoOneMayWriteIsReadOnlyForEveryone)
{
    tovtest::TempRoot root;
    const QString path = root.file("p.html");
    makeFile(path, "<p>old</p>", 0444);
    EXPECT_EQ(HtmlPageFile::save(page("<p>new</p>").get(), path).status, HtmlPageFile::ReadOnly);
    EXPECT_EQ(tovtest::readAll(path), "<p>old</p>");
}

// A folder that takes no new file: the page is written in place, and a new file there
// cannot be made, which the message says of the folder.
TEST(HtmlPageFile, APageInAFolderThatTakesNoNewFileIsWrittenInPlace)
{
    tovtest::TempRoot root;
    const QString folder = root.file("closed");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = folder + "/p.html";
    makeFile(path, "<p>old</p>", 0620);
    tovtest::runUnprivileged(root.path(), [&] {
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0555), 0);
        ASSERT_TRUE(HtmlPageFile::save(page("<p>new and longer</p>").get(), path).ok());
        const FileState after = stateOf(path);
        EXPECT_EQ(after.bytes, "<p>new and longer</p>");
        EXPECT_EQ(after.mode, mode_t(0620));
        const HtmlPageFile::Result other = HtmlPageFile::save(page("<p>x</p>").get(), folder + "/other.html");
        EXPECT_EQ(other.status, HtmlPageFile::FolderUnwritable);
        EXPECT_FALSE(QFile::exists(folder + "/other.html"));
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0755), 0);
    });
}

// A disk that fills up during the save (a file size limit stands in for it): the old
// file stays whole, whether it was being replaced or written in place.
TEST(HtmlPageFile, AFullDiskLeavesTheOldFileWhole)
{
    tovtest::TempRoot root;
    const QString open = root.file("open/p.html");
    const QString closed = root.file("closed/p.html");
    const QByteArray old = "<p>old</p>";
    makeFile(open, old, 0644);
    makeFile(closed, old, 0644);
    QString big = "<p>";
    big += QString(4000, QLatin1Char('x'));
    tovtest::runUnprivileged(root.path(), [&] {
        ASSERT_EQ(::chmod(QFile::encodeName(root.file("closed")).constData(), 0555), 0);
        struct rlimit before {};
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
        const auto previous = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit small = before;
        small.rlim_cur = 1024;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
        const HtmlPageFile::Result replaced = HtmlPageFile::save(page(big).get(), open);
        const HtmlPageFile::Result inPlace = HtmlPageFile::save(page(big).get(), closed);
        ::setrlimit(RLIMIT_FSIZE, &before);
        std::signal(SIGXFSZ, previous);
        EXPECT_EQ(replaced.status, HtmlPageFile::DiskFull);
        EXPECT_EQ(inPlace.status, HtmlPageFile::DiskFull);
        EXPECT_TRUE(inPlace.backup.isEmpty());
        EXPECT_EQ(tovtest::readAll(open), old);
        EXPECT_EQ(tovtest::readAll(closed), old);
        EXPECT_EQ(QDir(root.file("open")).entryList(QDir::Files | QDir::Hidden).size(), 1);
        ASSERT_EQ(::chmod(QFile::encodeName(root.file("closed")).constData(), 0755), 0);
    });
}

// Root writes through a read-only mark, so the check runs in an unprivileged child.
TEST(HtmlPageFile, AReadOnlyPageIsNotReplaced)
{
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (getuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
            _exit(10);
        QTemporaryDir dir(QStringLiteral("/tmp/tov-page-XXXXXX"));
        const QString path = dir.filePath("p.html");
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write("<p>old</p>") != 10)
            _exit(11);
        file.close();
        file.setPermissions(QFileDevice::ReadOwner);
        auto doc = page("<p>new</p>");
        const HtmlPageFile::Result r = HtmlPageFile::save(doc.get(), path);
        file.open(QIODevice::ReadOnly);
        const bool unchanged = file.readAll() == "<p>old</p>";
        _exit(r.status == HtmlPageFile::ReadOnly && unchanged ? 0 : 12);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

} // namespace

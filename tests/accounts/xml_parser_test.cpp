/*
 * Tests CTovXMLParser's helpers for reading, checking and writing XML stores, using files below a
 * TempRoot. Real files are named by their backslash-separated module paths through modulePath.
 * Loaded owns whatever loadDocument returns and frees it through its DOM. The cases cover failed
 * and lenient reads, case-insensitive element and folder names, and the shape saveStore writes.
 * They also cover texts that cannot be stored, and saves into read-only files and folders or under
 * a file-size limit that makes a write fail part-way.
 */
#include "CTovXMLParser.h"

#include "CTqmCommon.h"
#include "DOM.h"
#include "Document.h"
#include "TempRoot.h"
#include "Unprivileged.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>

namespace {

// A module path ("\...\name") for a file below the test's root.
QString modulePath(const tovtest::TempRoot& root, const QString& relative)
{
    return CTqmCommon::toModulePath(root.file(relative));
}

// Collects loadDocument's outputs. The destructor frees only a returned document and calls through
// dom, so dom must be set whenever document is.
struct Loaded {
    DOM* dom = nullptr;
    Document* document = nullptr;
    Element* root = nullptr;
    bool ok = false;
    ~Loaded() { if (document) dom->deleteDocument(document); }
};

void load(Loaded& l, const QString& rootName, const QString& path)
{
    // The root pointer is passed by address, and dom and document are filled through references;
    // ok is loadDocument's result.
    l.ok = CTovXMLParser::loadDocument(rootName, path, l.dom, l.document, &l.root);
}

TEST(XmlParser, ReadFailuresLeaveNoDocument)
{
    tovtest::TempRoot root;
    // A folder with an XML name is a path that exists but cannot be read as a file.
    QDir().mkpath(root.file("folder.xml"));
    struct Case { const char* name; QString path; };
    const Case cases[] = {
        {"missing", modulePath(root, "missing.xml")},
        {"a folder", modulePath(root, "folder.xml")},
        {"empty path", ""},
    };
    for (const Case& c : cases) {
        DOM* dom = nullptr;
        // A non-null starting value shows that a failed read sets the document to null rather than
        // leaving it untouched.
        Document* doc = reinterpret_cast<Document*>(0x1);
        EXPECT_FALSE(CTovXMLParser::readDocument(c.path, dom, doc, "accounts")) << c.name;
        EXPECT_EQ(doc, nullptr) << c.name;
        // The DOM is handed back even when the read fails.
        EXPECT_NE(dom, nullptr) << c.name;
    }
}

TEST(XmlParser, LoadFindsTheRootWithoutRegardToCase)
{
    tovtest::TempRoot root;
    struct Case { const char* name; QByteArray bytes; bool read; bool found; };
    // read is readDocument's result, which is true for every case here. found is whether
    // loadDocument finds an accounts root: a truncated file still yields one, while an empty file,
    // binary bytes or another root name do not.
    const Case cases[] = {
        {"empty file", "", true, false},
        {"capital root", "<?xml version=\"1.0\"?>\r\n<ACCOUNTS><account/></ACCOUNTS>", true, true},
        {"byte-order mark", "\xEF\xBB\xBF<accounts/>", true, true},
        {"other root", "<servers/>", true, false},
        {"truncated", "<accounts><account><name>x</na", true, true},
        {"binary", QByteArray("\x00\xFF\xFE<\x01\x02", 6), true, false},
        {"comment before root", "<!-- c --><accounts/>", true, true},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(tovtest::writeAll(root.file("f.xml"), c.bytes));
        DOM* dom = nullptr;
        Document* doc = nullptr;
        EXPECT_EQ(CTovXMLParser::readDocument(modulePath(root, "f.xml"), dom, doc, "accounts"), c.read) << c.name;
        // Freed here because Loaded frees only what loadDocument returns.
        if (doc)
            dom->deleteDocument(doc);
        Loaded l;
        load(l, "accounts", modulePath(root, "f.xml"));
        EXPECT_EQ(l.ok, c.found) << c.name;
        EXPECT_EQ(l.root != nullptr, c.found) << c.name;
        EXPECT_EQ(l.document != nullptr, c.found) << c.name;
    }
}

TEST(XmlParser, ChildTextAndNames)
{
    std::unique_ptr<Document> doc(DOM::getDOM()->createDocument("r"));
    const QString xml = "<account><name>shop</name><developerId></developerId></account>";
    // The account is built from parsed markup, so getChildText works on real child elements and
    // text.
    doc->createNodes(xml, int(xml.size()), nullptr, false);
    Element* account = doc->getDocumentElement();
    QString text = "kept";
    // A missing child returns false and leaves the out text as it was; an empty child returns true
    // with an empty text.
    EXPECT_FALSE(CTovXMLParser::getChildText(account, "affiliateId", text));
    EXPECT_EQ(text, "kept");
    EXPECT_TRUE(CTovXMLParser::getChildText(account, "developerId", text));
    EXPECT_EQ(text, "");
    EXPECT_TRUE(CTovXMLParser::getChildText(account, "name", text));
    EXPECT_EQ(text, "shop");
    // isNamed ignores case but needs the whole name, and is false for a null element.
    EXPECT_TRUE(CTovXMLParser::isNamed(account, "ACCOUNT"));
    EXPECT_FALSE(CTovXMLParser::isNamed(account, "accounts"));
    EXPECT_FALSE(CTovXMLParser::isNamed(nullptr, "account"));

    struct Case { QString path; QString parent; };
    // The last backslash-separated part and its separator are dropped. A bare name or one under a
    // single leading backslash gives an empty string, and "\a\" gives "\a".
    const Case cases[] = {
        {"\\a\\b\\c.xml", "\\a\\b"}, {"c.xml", ""}, {"\\c.xml", ""}, {"\\a\\", "\\a"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CTovXMLParser::parentFolder(c.path), c.parent) << c.path.toStdString();
}

TEST(XmlParser, EnsureFolderCreatesMissingParentsAndMatchesCase)
{
    tovtest::TempRoot root;
    QDir().mkpath(root.file("user/aff"));
    EXPECT_TRUE(CTovXMLParser::ensureFolder(modulePath(root, "user/Aff")));
    EXPECT_FALSE(QFileInfo::exists(root.file("user/Aff"))); // the existing folder served
    EXPECT_TRUE(CTovXMLParser::ensureFolder(modulePath(root, "user/new/deeper")));
    EXPECT_TRUE(QFileInfo(root.file("user/new/deeper")).isDir());
    ASSERT_TRUE(tovtest::writeAll(root.file("user/file"), "x"));
    // A path through a plain file cannot become a folder, and an empty path fails.
    EXPECT_FALSE(CTovXMLParser::ensureFolder(modulePath(root, "user/file/sub")));
    EXPECT_FALSE(CTovXMLParser::ensureFolder(""));
}

TEST(XmlParser, SaveStoreWritesTheSharedShapeAndCreatesFolders)
{
    tovtest::TempRoot root;
    bool written = false;
    // The callback supplies the indent text itself. saveStore adds the declaration line and the
    // CRLF before the closing root tag, and creates Aff and Sub under the user folder. A result of
    // 1 goes with written being set.
    const int result = CTovXMLParser::saveStore("things", "Aff\\Sub\\Things.xml", [](Element* r, Document* d) {
        r->appendChild(d->createTextNode("\r\n  "));
        Element* e = d->createElement("thing");
        e->setAttribute("k", "a\"b");
        e->appendChild(d->createTextNode("x < y & 時"));
        r->appendChild(e);
    }, false, &written);
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(written);
    // The quote in the attribute becomes &quot;, < and & become entities, and the Japanese
    // character is written as UTF-8 bytes.
    EXPECT_EQ(tovtest::readAll(root.file("user/Aff/Sub/Things.xml")),
              QString::fromUtf8("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<things>\r\n  "
                                "<thing k=\"a&quot;b\">x &lt; y &amp; 時</thing>\r\n</things>").toUtf8());

    // What was written reads back as the same entries.
    Loaded l;
    // The path is given in lower case while the disk holds Aff/Sub/Things.xml, so reading back
    // also shows the lookup ignoring case.
    load(l, "things", CTovXMLParser::userFilePath("aff\\sub\\things.xml"));
    ASSERT_TRUE(l.ok);
    QString text;
    EXPECT_TRUE(CTovXMLParser::getChildText(l.root, "thing", text));
    EXPECT_EQ(text, QString::fromUtf8("x < y & 時"));
}

TEST(XmlParser, AwkwardTextsComeBackExactlyOrAreRefused)
{
    struct Case { const char* name; QString text; bool storable; };
    // storable is isStorableText's answer. Control characters other than tab, CR and LF, U+FFFE,
    // U+FFFF and an unpaired surrogate are the characters XML 1.0 cannot carry.
    const Case cases[] = {
        {"carriage return", "a\rb", true},
        {"CR LF", "a\r\nb", true},
        {"line breaks alone", "\r\n", true},
        {"lone CR", "\r", true},
        {"tabs and spaces", "\t x \t", true},
        {"one space", " ", true},
        {"markup", "<a href=\"x\">&amp;</a> ]]> 'q'", true},
        {"Japanese and emoji", QString::fromUtf8("お店 😀 \u00A0\uFFFD"), true},
        {"control character", QString("a") + QChar(0x01) + "b", false},
        {"escape", QString("a") + QChar(0x1B), false},
        {"U+FFFE", QString("a") + QChar(0xFFFE), false},
        {"U+FFFF", QString(QChar(0xFFFF)), false},
        {"lone surrogate", QString("a") + QChar(0xD800) + "b", false},
    };
    for (const Case& c : cases) {
        // A fresh root per case keeps one case's file from being read by the next.
        tovtest::TempRoot root;
        EXPECT_EQ(CTovXMLParser::isStorableText(c.text), c.storable) << c.name;
        // Stored as an element's text and as an attribute, between two plain entries:
        // whatever the text, the file still reads back whole.
        CTovXMLParser::saveStore("items", "Aff\\t.xml", [&](Element* items, Document* d) {
            for (const QString& value : {QString("before"), c.text, QString("after")}) {
                items->appendChild(d->createTextNode("\r\n  "));
                Element* item = d->createElement("item");
                item->setAttribute("value", value);
                item->appendChild(d->createTextNode(value));
                items->appendChild(item);
            }
        });
        Loaded l;
        DOM* dom = nullptr;
        bool intact = false;
        // Called directly to get the intact flag; the DOM it fills is then copied into Loaded so
        // its destructor can free the document.
        l.ok = CTovXMLParser::loadDocument("items", CTovXMLParser::userFilePath("Aff\\t.xml"), dom, l.document,
                                           &l.root, &intact);
        l.dom = dom;
        ASSERT_TRUE(l.ok) << c.name;
        EXPECT_TRUE(intact) << c.name;
        const NodeList items = l.root->getElementsByTagName("item");
        ASSERT_EQ(items.length(), 3) << c.name;
        // The entry after the awkward text is checked in every case, so even a refused text must
        // not cut off what follows it.
        EXPECT_EQ(items.item(2)->getText(), "after") << c.name;
        if (c.storable) {
            // Storable texts, lone CRs and whitespace-only ones included, must come back exactly,
            // both as element text and as attribute value.
            EXPECT_EQ(items.item(1)->getText(), c.text) << c.name;
            EXPECT_EQ(items.item(1)->getAttribute("value"), c.text) << c.name;
        }
    }
}

TEST(XmlParser, AnOrdinaryUserReplacesReadOnlyFilesAndPrivateFilesStayPrivate)
{
    tovtest::TempRoot root;
    tovtest::runUnprivileged(root.path(), [&] {
        std::unique_ptr<Document> doc(DOM::getDOM()->createDocument("r"));
        doc->appendChild(doc->createElement("r"));
        const QString path = root.file("ro.xml");
        ASSERT_TRUE(tovtest::writeAll(path, "old"));
        ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
        ASSERT_FALSE(QFileInfo(path).isWritable()); // the probe is meaningless for a user who writes anything
        // saveDocument replaces a read-only file, and the file it leaves is writable by its owner.
        EXPECT_TRUE(CTovXMLParser::saveDocument(doc.get(), modulePath(root, "ro.xml")));
        EXPECT_EQ(tovtest::readAll(path), "<r/>");
        EXPECT_TRUE(QFileInfo(path).permissions() & QFileDevice::WriteOwner);

        // The third argument set gives a file only its owner can read and write.
        EXPECT_TRUE(CTovXMLParser::saveDocument(doc.get(), modulePath(root, "secret.xml"), true));
        EXPECT_EQ(QFileInfo(root.file("secret.xml")).permissions(),
                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser);

        // A null document fails, and so does a missing folder, which saveDocument does not create,
        // unlike saveStore.
        EXPECT_FALSE(CTovXMLParser::saveDocument(nullptr, modulePath(root, "n.xml")));
        EXPECT_FALSE(CTovXMLParser::saveDocument(doc.get(), modulePath(root, "no/such/folder/n.xml")));
    });
}

// The file-size limit makes a write fail part-way, as a full disk would.
class FileSizeLimit {
public:
    // Only the soft limit is lowered, and SIGXFSZ is ignored. A write past the limit then fails
    // with an error instead of ending the process. The destructor restores the limit and the
    // previous handler.
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        m_previous = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = m_saved;
        small.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &small);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_previous);
    }

private:
    // The limits in force before, restored by the destructor.
    rlimit m_saved{};
    void (*m_previous)(int) = nullptr;
};

TEST(XmlParser, AFolderWithoutRoomForATemporaryIsWrittenInPlaceButNeverHalfWay)
{
    // The folder is left with read and execute rights but no write right, so nothing can be
    // created beside keep.xml. A save must go into the file itself or fail, and an existing file
    // must keep its old bytes when the write fails.
    struct Case { const char* name; bool exists; bool fileWritable; rlim_t limit; bool saved; QByteArray after; };
    // 200000 bytes against a 4096-byte limit, so the write is sure to fail part-way.
    const QByteArray big(200000, 'x');
    const Case cases[] = {
        {"writable file", true, true, RLIM_INFINITY, true, "<r>small</r>"},
        {"write fails part-way", true, true, 4096, false, "<old/>"},
        {"read-only file", true, false, RLIM_INFINITY, true, "<r>small</r>"},
        {"no file", false, true, RLIM_INFINITY, false, ""},
    };
    for (const Case& c : cases) {
        tovtest::TempRoot root;
        tovtest::runUnprivileged(root.path(), [&] {
            const QString path = root.file("locked/keep.xml");
            if (c.exists) {
                ASSERT_TRUE(tovtest::writeAll(path, "<old/>"));
                if (!c.fileWritable)
                    QFile::setPermissions(path, QFileDevice::ReadOwner);
            } else {
                QDir().mkpath(root.file("locked"));
            }
            // Write permission is taken from the folder only after the file exists.
            ASSERT_TRUE(QFile::setPermissions(root.file("locked"), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
            std::unique_ptr<Document> doc(DOM::getDOM()->createDocument("r"));
            Element* r = doc->createElement("r");
            doc->appendChild(r);
            // The big text goes only with the 4096 limit; the other cases save a small text that
            // fits.
            r->appendChild(doc->createTextNode(c.limit == RLIM_INFINITY ? QString("small") : QString(big)));
            bool ok = false;
            {
                // Scoped so that the limit is lifted before the file is read back and checked.
                FileSizeLimit limit(c.limit);
                ok = CTovXMLParser::saveDocument(doc.get(), modulePath(root, "locked/keep.xml"));
            }
            EXPECT_EQ(ok, c.saved) << c.name;
            EXPECT_EQ(tovtest::readAll(path), c.after) << c.name;
            // No temporary or other file is left in the folder, and none is created when no file
            // was there.
            EXPECT_EQ(QDir(root.file("locked")).entryList(QDir::Files), c.exists ? QStringList{"keep.xml"} : QStringList{})
                << c.name;
            // Write permission is given back so that TempRoot can remove the folder.
            QFile::setPermissions(root.file("locked"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        });
    }
}

TEST(XmlParser, AWriteThatFailsHalfWayKeepsTheOldFile)
{
    tovtest::TempRoot root;
    const QString path = root.file("keep.xml");
    ASSERT_TRUE(tovtest::writeAll(path, "<old/>"));
    std::unique_ptr<Document> doc(DOM::getDOM()->createDocument("r"));
    Element* r = doc->createElement("r");
    doc->appendChild(r);
    r->appendChild(doc->createTextNode(QString(200000, 'x')));

    bool ok = false;
    {
        // Here the folder is writable, so a temporary beside the file is possible, yet the 200000
        // characters still cannot be written under 4096 bytes.
        FileSizeLimit limit(4096);
        ok = CTovXMLParser::saveDocument(doc.get(), modulePath(root, "keep.xml"));
    }

    EXPECT_FALSE(ok);
    EXPECT_EQ(tovtest::readAll(path), "<old/>");
    EXPECT_EQ(QDir(root.path()).entryList(QDir::Files), QStringList{"keep.xml"}); // no temporary left
}

} // namespace

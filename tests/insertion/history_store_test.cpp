// The insertion history file: its exact shape, records read wherever they stand, the
// scratch rule of missing integers, a damaged file kept before it is overwritten, the
// file written whenever the list changes, and entries that other holders still hold.
#include "CTovAffiliateContext.h"
#include "CTovAffiliateHistoryMgr.h"
#include "CTovAffiliateProductInsertion.h"
#include "InsertionFixture.h"

#include <QDir>

namespace {

// The declaration line the store writes, ending in CRLF. Whole files are compared with it byte for
// byte, so a bare line feed here would not match.
const QByteArray kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n";

// One product record with every child the reader takes. The escapes &lt;, &amp; and &#13; check
// unescaping, and "&#13;" before a line feed reads back as "\r\n". Children stand in the order the
// store writes them, because the round trip compares bytes.
const QByteArray kOneProduct =
    "<Insertion InsertionType=\"ProductInsertion\"><productFormat>-1</productFormat><customImage>1</customImage>"
    "<customLargeImage>0</customLargeImage><customName>1</customName><customDescription>0</customDescription>"
    "<name>名前 &lt;&amp;&gt;</name><description>説明&#13;\n二行目</description><link>http://l/x_UYwydy99372568?a=1&amp;b=2</link>"
    "<image>http://i/s.gif</image><lagreImage>http://i/l.gif</lagreImage><insertdate>2026/12/13 10:00</insertdate>"
    "</Insertion>";

// One part record, in the child order the store writes, so a file holding it comes through a load
// and a save unchanged.
const QByteArray kOnePart =
    "<Insertion InsertionType=\"RakutenPart\"><ServerName>api.rakuten.co.jp</ServerName><Name>検索部品 &amp; 1</Name>"
    "<InsertTime>2026/12/13 11:00</InsertTime><DevelopID>dev</DevelopID><AffiliateID>aff</AffiliateID>"
    "<Direction>vertical</Direction><ImageFormat>64</ImageFormat><DisplayNumber>3</DisplayNumber>"
    "<UpdatingInterval>-1</UpdatingInterval><Keyword>緑茶 \"x\"</Keyword><ReferenceType>new</ReferenceType>"
    "<KeywordInput>1</KeywordInput><ReferenceTypeInput>0</ReferenceTypeInput><SortingImput>1</SortingImput>"
    "<DesMaxLen>50</DesMaxLen><DivWidth>180</DivWidth></Insertion>";

// Every helper here addresses user/Aff/AffHistory.xml under the fixture's root folder.
class HistoryTest : public PageFixture {
protected:
    QString historyPath() const { return root.file("user/Aff/AffHistory.xml"); }
    QByteArray historyBytes() const { return tovtest::readAll(historyPath()); }
    void writeHistory(const QByteArray& bytes) { ASSERT_TRUE(tovtest::writeAll(historyPath(), bytes)); }
    // Backups of a damaged history are the files named AffHistory.xml.<anything>.bak beside it.
    QStringList backups() const
    {
        return QDir(root.file("user/Aff")).entryList({"AffHistory.xml.*.bak"}, QDir::Files);
    }
    // This cast gives nullptr for an entry that is not a product record, so callers assert before
    // they use the result.
    static CTovAffiliateProductInsertion* product(CTovAffiliateInsertionIF* entry)
    {
        return dynamic_cast<CTovAffiliateProductInsertion*>(entry);
    }
};

// A store that read nothing still writes a file on save, which returns 1. Either form of an empty
// root element is accepted.
TEST_F(HistoryTest, AnEmptyHistoryIsTheDeclarationALineBreakAndAnEmptyRoot)
{
    CTovAffiliateHistoryMgr store;
    EXPECT_TRUE(store.insertions().isEmpty());
    EXPECT_EQ(store.save(nullptr, nullptr), 1);
    const QByteArray bytes = historyBytes();
    EXPECT_TRUE(bytes == kDeclaration + "<HistoryRoot/>" || bytes == kDeclaration + "<HistoryRoot></HistoryRoot>")
        << bytes.toStdString();
}

// Three records (product, part, product) must load in file order and save back identical to the
// input.
TEST_F(HistoryTest, RecordsOfBothKindsAreReadAndWrittenBackByteForByte)
{
    const QByteArray file = kDeclaration + "<HistoryRoot>" + kOneProduct + kOnePart + kOneProduct + "</HistoryRoot>";
    writeHistory(file);
    {
        CTovAffiliateHistoryMgr store;
        ASSERT_EQ(store.insertions().size(), 3);
        EXPECT_EQ(store.insertions()[1]->getName(), "検索部品 & 1");
        EXPECT_EQ(store.insertions()[1]->getInsertTime(), "2026/12/13 11:00");
        store.save(nullptr, nullptr);
        CTovAffiliateProductInsertion* entry = product(store.insertions()[0]);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->m_nProductFormat, -1);
        EXPECT_EQ(entry->m_bIncludeImage, 1);
        EXPECT_EQ(entry->m_bPlainLink, 1);
        EXPECT_EQ(entry->getName(), "名前 <&>");
        EXPECT_EQ(entry->m_strDescription, "説明\r\n二行目");
        EXPECT_EQ(entry->m_strLargeImage, "http://i/l.gif");
        EXPECT_EQ(entry->getInsertTime(), "2026/12/13 10:00");
        // The store holds the only reference to an entry it read itself.
        EXPECT_EQ(entry->referenceCount(), 1);
    }
    // This runs after the store is gone, so whatever it writes on save or on destruction must
    // equal the input.
    EXPECT_EQ(historyBytes(), file);
}

// Records nested inside other elements are found. A lower-case type and a missing type attribute
// are both skipped.
TEST_F(HistoryTest, EveryInsertionElementIsARecordWhereverItStandsAndTypesMatchWithCase)
{
    writeHistory(kDeclaration + "<HistoryRoot><Group><Insertion InsertionType=\"ProductInsertion\"><name>nested</name>"
                                "</Insertion></Group><Insertion InsertionType=\"productinsertion\"><name>case</name>"
                                "</Insertion><Insertion><name>untyped</name></Insertion><Deep><er>"
                                "<Insertion InsertionType=\"ProductInsertion\"><name>deeper</name></Insertion>"
                                "</er></Deep></HistoryRoot>");
    CTovAffiliateHistoryMgr store;
    QStringList names;
    for (CTovAffiliateInsertionIF* entry : store.insertions())
        names << entry->getName();
    EXPECT_EQ(names, QStringList({"nested", "deeper"}));
    store.save(nullptr, nullptr);
    // The deeper record had no insertdate, yet it is written with an empty one and stands last,
    // directly under the root: nested records come back flat.
    EXPECT_TRUE(historyBytes().endsWith("<insertdate></insertdate></Insertion></HistoryRoot>"));
    EXPECT_EQ(historyBytes().count("<Insertion "), 2);
}

// Integers go into one scratch number in the order format, image, large image, name, description,
// and a missing child keeps the previous value. Case three: "-2x" reads as -2, so image and large
// image take -2; then "abc" reads as 0, and description takes that 0.
TEST_F(HistoryTest, AMissingIntegerTakesTheNumberLastRead)
{
    struct Case {
        const char* children;
        int format, image, large, name, description;
    } cases[] = {
        {"<productFormat>1</productFormat>", 1, 1, 1, 1, 1},
        {"<customLargeImage>1</customLargeImage><customName>0</customName>", 0, 0, 1, 0, 0},
        {"<productFormat>-2x</productFormat><customName>abc</customName>", -2, -2, -2, 0, 0},
        {"", 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        writeHistory(kDeclaration + "<HistoryRoot><Insertion InsertionType=\"ProductInsertion\">" + c.children
                     + "</Insertion></HistoryRoot>");
        CTovAffiliateHistoryMgr store;
        ASSERT_EQ(store.insertions().size(), 1) << c.children;
        const CTovAffiliateProductInsertion* entry = product(store.insertions()[0]);
        EXPECT_EQ(QList<int>({entry->m_nProductFormat, entry->m_bIncludeImage, entry->m_bUseLargeImage,
                              entry->m_bIncludeName, entry->m_bIncludeDescription}),
                  QList<int>({c.format, c.image, c.large, c.name, c.description}))
            << c.children;
    }
}

TEST_F(HistoryTest, AFileThatCannotBeReadWholeIsKeptBeforeItIsOverwritten)
{
    // Three damaged files: one truncated, one not XML, one with another root.
    const QByteArray cases[] = {
        kDeclaration + "<HistoryRoot>" + kOneProduct.left(200),
        QByteArray("\x00\x01\xff\xfe binary", 11),
        "<Other/>",
    };
    for (const QByteArray& damaged : cases) {
        // Backups left by the earlier case are removed, so each case must leave exactly one.
        for (const QString& old : backups())
            QFile::remove(root.file("user/Aff/" + old));
        writeHistory(damaged);
        {
            CTovAffiliateHistoryMgr store;
            // Left alone until the list changes.
            EXPECT_TRUE(backups().isEmpty());
            EXPECT_EQ(historyBytes(), damaged);
            auto* insertion = new CTovAffiliateProductInsertion;
            // Adding the entry is the first change to the list, so only now are the damaged bytes
            // copied to a backup and the file rewritten.
            store.addInsertion(insertion);
            // This drops the creator's reference; the store keeps its own until it is destroyed.
            releaseInsertion(insertion);
        }
        const QStringList kept = backups();
        ASSERT_EQ(kept.size(), 1) << damaged.toStdString();
        EXPECT_EQ(tovtest::readAll(root.file("user/Aff/" + kept[0])), damaged);
        EXPECT_TRUE(historyBytes().startsWith(kDeclaration + "<HistoryRoot"));
    }
    // A whole file is not backed up.
    for (const QString& old : backups())
        QFile::remove(root.file("user/Aff/" + old));
    {
        CTovAffiliateHistoryMgr store;
        store.removeAll();
    }
    EXPECT_TRUE(backups().isEmpty());
}

TEST_F(HistoryTest, TheFileIsWrittenWheneverTheListChanges)
{
    // This is the context's shared store, so each change lands in the fixture's history file at
    // once.
    CTovAffiliateHistoryMgr& store = getAffiliateContext()->m_history;
    auto* insertion = new CTovAffiliateProductInsertion;
    insertion->m_strName = "first";
    store.addInsertion(insertion);
    EXPECT_TRUE(historyBytes().contains("<name>first</name>"));
    store.removeInsertion(insertion);
    EXPECT_FALSE(historyBytes().contains("<name>first</name>"));
    // Removal lets go of the store's reference, and the creator's one reference remains.
    EXPECT_EQ(insertion->referenceCount(), 1);
    store.addInsertion(insertion);
    store.removeAll();
    EXPECT_FALSE(historyBytes().contains("<Insertion"));
    releaseInsertion(insertion);
}

TEST_F(HistoryTest, DeletingAnEntryAnotherHolderKeepsLeavesItAlive)
{
    CTovAffiliateHistoryMgr store;
    auto* insertion = new CTovAffiliateProductInsertion;
    store.addInsertion(insertion);
    // addInsertion takes a reference of its own, so the count goes from 1 to 2.
    EXPECT_EQ(insertion->referenceCount(), 2);
    store.removeInsertion(insertion);
    store.removeInsertion(insertion); // no longer listed: nothing changes
    // isLive reports whether the object still exists; the creator's reference keeps it alive after
    // both removals.
    ASSERT_TRUE(CParamEngineer::getInstance()->isLive(insertion));
    EXPECT_EQ(insertion->referenceCount(), 1);
    releaseInsertion(insertion);
    // Releasing the last reference destroys the entry.
    EXPECT_FALSE(CParamEngineer::getInstance()->isLive(insertion));
}

// A record written by one store and read by a fresh one keeps its fields, the tab and all 20000
// characters included. The plain-link flag, set to 0 here, reads back as 1, and the name flag,
// never set, reads back as 1.
TEST_F(HistoryTest, ARecordWrittenAndReadBackIsTheSameWithAPlainLink)
{
    {
        CTovAffiliateHistoryMgr store;
        auto* insertion = new CTovAffiliateProductInsertion;
        insertion->m_nProductFormat = 1;
        insertion->m_bIncludeImage = 0;
        insertion->m_bUseLargeImage = 1;
        insertion->m_bIncludeDescription = 1;
        insertion->m_bPlainLink = 0;
        insertion->m_strName = "a\tb";
        insertion->m_strDescription = QString(20000, QChar(0x3042));
        insertion->m_strLink = "http://l/";
        insertion->m_strInsertTime = "t";
        store.addInsertion(insertion);
        releaseInsertion(insertion);
    }
    CTovAffiliateHistoryMgr store;
    ASSERT_EQ(store.insertions().size(), 1);
    const CTovAffiliateProductInsertion* entry = product(store.insertions()[0]);
    EXPECT_EQ(QList<int>({entry->m_nProductFormat, entry->m_bIncludeImage, entry->m_bUseLargeImage,
                          entry->m_bIncludeName, entry->m_bIncludeDescription, entry->m_bPlainLink}),
              QList<int>({1, 0, 1, 1, 1, 1}));
    EXPECT_EQ(entry->m_strName, "a\tb");
    EXPECT_EQ(entry->m_strDescription, QString(20000, QChar(0x3042)));
    EXPECT_EQ(entry->m_strLink, "http://l/");
    EXPECT_EQ(entry->m_strInsertTime, "t");
}

// save and load return 0 when the element or the document is null. createInsertion returns nullptr
// for a type name it does not know.
TEST_F(HistoryTest, SaveAndLoadOfARecordRefuseNullArguments)
{
    CTovAffiliateProductInsertion insertion;
    Document document("d");
    Element* element = document.createElement("Insertion");
    document.appendChild(element);
    EXPECT_EQ(insertion.save(nullptr, &document), 0);
    EXPECT_EQ(insertion.save(element, nullptr), 0);
    EXPECT_EQ(insertion.load(nullptr, &document), 0);
    EXPECT_EQ(insertion.load(element, nullptr), 0);
    EXPECT_EQ(CTovAffiliateHistoryMgr::createInsertion("Other"), nullptr);
    CTovAffiliateInsertionIF* made = CTovAffiliateHistoryMgr::createInsertion("ProductInsertion");
    EXPECT_NE(dynamic_cast<CTovAffiliateProductInsertion*>(made), nullptr);
    // The made object is reference counted, so it is released rather than deleted.
    releaseInsertion(made);
}

} // namespace

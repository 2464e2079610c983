/*
 * Checks the affiliate account store inside a temporary root. A file is loaded into a list and
 * written back when the list is released. Canonical files must come back byte for byte, unusable
 * entries must be dropped, and damaged files must be backed up before they are rewritten. A
 * damaged file that cannot be backed up must be left alone. Each case builds a fresh Fixture, so
 * no file or backup carries over between cases.
 */
#include "AffiliateAccountList.h"
#include "AffiliateApiHost.h"
#include "CTovAffiliateRakutenUser.h"
#include "CTovXMLParser.h"
#include "TempRoot.h"
#include "Unprivileged.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// This is the form the store writes: CRLF line ends, two spaces before each account, four before
// its children and its closing tag, and no final line break. The escaped ampersand and the UTF-8
// name check that both survive the round trip.
const QByteArray kCanonical =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
    "<accounts>\r\n"
    "  <account ServerName=\"api.rakuten.co.jp\">\r\n"
    "    <name>shop</name>\r\n"
    "    <developerId>dev-1</developerId>\r\n"
    "    <affiliateId>aff.1</affiliateId>\r\n"
    "    </account>\r\n"
    "  <account ServerName=\"api.rakuten.co.jp\">\r\n"
    "    <name>\xE3\x81\x8A\xE5\xBA\x97 &amp; co</name>\r\n"
    "    <developerId>d2</developerId>\r\n"
    "    <affiliateId>a2</affiliateId>\r\n"
    "    </account>\r\n"
    "</accounts>";

struct Fixture {
    tovtest::TempRoot root;
    // The account file's path under the temporary root; tests write it directly and read it back
    // after the list is released.
    QString file() const { return root.file("user/Aff/AffiliateUser.XML"); }
    // Loads the file into a fresh list, saves it back, and returns the list.
    std::unique_ptr<AffiliateAccountList, void (*)(AffiliateAccountList*)> loadAndSave(int* loaded = nullptr)
    {
        // The raw list is handed to a unique_ptr whose deleter is releaseAccountList, so the
        // write-back happens when the returned pointer leaves scope.
        auto* list = new AffiliateAccountList;
        const int result = loadAccounts(list);
        if (loaded)
            *loaded = result;
        // Makes the release write the list back to the file.
        list->saveOnRelease = true;
        return {list, &releaseAccountList};
    }
};

TEST(AccountStore, LoadAndSaveKeepsTheFileByteForByte)
{
    Fixture f;
    ASSERT_TRUE(tovtest::writeAll(f.file(), kCanonical));
    int loaded = 0;
    {
        auto list = f.loadAndSave(&loaded);
        ASSERT_EQ(list->accounts.size(), 2);
        EXPECT_EQ(list->accounts[0]->getQueryString(), "developerId=dev-1&affiliateId=aff.1");
        EXPECT_EQ(list->accounts[1]->getName(), QString::fromUtf8("お店 & co"));
        // Removing the file before release proves that the bytes checked below come from the save,
        // not from the file left in place.
        QFile::remove(f.file());
    } // released: written back
    // A file read with its accounts root reports 1; missing or unreadable files report 0 in the
    // tests below.
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(tovtest::readAll(f.file()), kCanonical);
    // The file holds the service credentials: its owner alone may read it.
    EXPECT_EQ(QFileInfo(f.file()).permissions(),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser);
}

TEST(AccountStore, EntriesThatCannotBeUsedAreDroppedAndLayoutIsNotKept)
{
    Fixture f;
    // A capitalised root, a host in mixed case and two names that differ only by case are all
    // accepted. A foreign host, a missing developerId and an empty one are not, and the unknown
    // note element is skipped.
    ASSERT_TRUE(tovtest::writeAll(f.file(),
        "<ACCOUNTS>"
        "<account ServerName=\"API.Rakuten.co.jp\"><name>Shop</name><developerId>d</developerId><affiliateId>a</affiliateId></account>"
        "<account ServerName=\"api.rakuten.co.jp\"><name>SHOP</name><developerId>d2</developerId><affiliateId>a2</affiliateId></account>"
        "<account ServerName=\"other.example\"><name>x</name><developerId>d</developerId><affiliateId>a</affiliateId></account>"
        "<account ServerName=\"api.rakuten.co.jp\"><name>nodev</name><affiliateId>a</affiliateId></account>"
        "<account ServerName=\"api.rakuten.co.jp\"><name>empty</name><developerId></developerId><affiliateId>a</affiliateId></account>"
        "<note>ignored</note>"
        "</ACCOUNTS>"));
    {
        auto list = f.loadAndSave();
        // The two survivors are Shop and SHOP, in file order.
        ASSERT_EQ(list->accounts.size(), 2);
        // Names are found without regard to case, the first of equal names wins.
        EXPECT_EQ(findAccount(list.get(), "shop"), list->accounts[0]);
        EXPECT_EQ(findAccount(list.get(), "nodev"), nullptr);
    }
    const QByteArray saved = tovtest::readAll(f.file());
    // The save rewrites the file in the canonical layout, not in the compact one it read.
    EXPECT_TRUE(saved.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<accounts>\r\n  <account"));
    EXPECT_EQ(saved.count("<account "), 2);
    EXPECT_FALSE(saved.contains("nodev"));
    EXPECT_FALSE(saved.contains("other.example"));
}

TEST(AccountStore, MissingOrDamagedFilesStartEmptyAndDamagedOnesAreKeptAside)
{
    struct Case { const char* name; bool exists; QByteArray bytes; bool backup; };
    // backup says whether a .bak copy is expected: every existing file gets one, even an empty
    // one, and the missing file does not.
    const Case cases[] = {
        {"missing", false, "", false},
        {"empty", true, "", true},
        {"truncated", true, "<?xml version=\"1.0\"?>\r\n<acc", true},
        {"binary", true, QByteArray("\x89PNG\r\n\x1a\n\0\0", 10), true},
        {"other root", true, "<servers><server/></servers>", true},
    };
    for (const Case& c : cases) {
        Fixture f;
        if (c.exists) {
            ASSERT_TRUE(tovtest::writeAll(f.file(), c.bytes));
        }
        int loaded = -1;
        {
            auto list = f.loadAndSave(&loaded);
            EXPECT_TRUE(list->accounts.isEmpty()) << c.name;
        }
        // Every case reports 0, the missing file included.
        EXPECT_EQ(loaded, 0) << c.name;
        // A missing file is created with an empty accounts element.
        EXPECT_EQ(tovtest::readAll(f.file()),
                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<accounts>\r\n</accounts>") << c.name;
        // The middle of the backup name is matched by a wildcard.
        const QStringList backups = QDir(f.root.file("user/Aff")).entryList({"AffiliateUser.XML.*.bak"});
        ASSERT_EQ(backups.size(), c.backup ? 1 : 0) << c.name;
        if (c.backup) {
            EXPECT_EQ(tovtest::readAll(f.root.file("user/Aff/" + backups[0])), c.bytes) << c.name;
        }
    }
}

TEST(AccountStore, DamagedFilesWithTheirRootLoadWhatTheyCanAndAreBackedUpFirst)
{
    // head and tail wrap the second account's name, so each case below damages only that spot
    // while the first account stays whole.
    const QByteArray head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<accounts>\r\n"
                            "  <account ServerName=\"api.rakuten.co.jp\"><name>first</name>"
                            "<developerId>d1</developerId><affiliateId>a1</affiliateId></account>\r\n"
                            "  <account ServerName=\"api.rakuten.co.jp\"><name>";
    const QByteArray tail = "</name><developerId>d2</developerId><affiliateId>a2</affiliateId></account>\r\n"
                            "</accounts>";
    struct Case { const char* name; QByteArray bytes; bool backup; };
    // Only the intact file is left without a backup. A bad entity, a truncation, invalid UTF-8 or
    // content after the root each trigger one.
    const Case cases[] = {
        {"intact", head + "second" + tail, false},
        {"stray ampersand", head + "a & b" + tail, true},
        {"undefined entity", head + "a&nbsp;b" + tail, true},
        {"truncated value", head + "seco", true},
        {"bytes that are not UTF-8", head + "a\xFF" "b" + tail, true},
        {"content after the root", head + "second" + tail + "<accounts/>", true},
    };
    for (const Case& c : cases) {
        Fixture f;
        ASSERT_TRUE(tovtest::writeAll(f.file(), c.bytes));
        int loaded = 0;
        {
            auto list = f.loadAndSave(&loaded);
            // Accounts read before the damage are still kept.
            ASSERT_FALSE(list->accounts.isEmpty()) << c.name;
            EXPECT_EQ(list->accounts[0]->getName(), "first") << c.name;
        }
        EXPECT_EQ(loaded, 1) << c.name;
        const QStringList backups = QDir(f.root.file("user/Aff")).entryList({"AffiliateUser.XML.*.bak"});
        ASSERT_EQ(backups.size(), c.backup ? 1 : 0) << c.name;
        if (!c.backup)
            continue;
        const QString backup = f.root.file("user/Aff/" + backups[0]);
        EXPECT_EQ(tovtest::readAll(backup), c.bytes) << c.name;
        EXPECT_EQ(QFileInfo(backup).permissions(),
                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser)
            << c.name;
        // After the backup, the file is rewritten and holds the account that could be read.
        EXPECT_TRUE(tovtest::readAll(f.file()).contains("<name>first</name>")) << c.name;
    }
}

TEST(AccountStore, ADamagedFileThatCannotBeBackedUpIsNotOverwritten)
{
    Fixture f;
    const QByteArray damaged = "<accounts><account ServerName=\"api.rakuten.co.jp\"><name>a & b</name>";
    ASSERT_TRUE(tovtest::writeAll(f.file(), damaged));
    // Runs without privileges so that the folder's permission bits are enforced.
    tovtest::runUnprivileged(f.root.path(), [&] {
        // The file stays writable; its folder takes no new file, so no backup either.
        const QString folder = f.root.file("user/Aff");
        ASSERT_TRUE(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        f.loadAndSave();
        // With no backup possible, the save leaves the damaged bytes untouched and adds no file.
        EXPECT_EQ(tovtest::readAll(f.file()), damaged);
        EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{"AffiliateUser.XML"});
        // Gives the folder back its write permission, which removing its files afterwards needs.
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    });
}

TEST(AccountStore, AccountTexts)
{
    tovtest::TempRoot root;
    CTovAffiliateRakutenUser user;
    user.setName("shop");
    // The ampersand, equals sign, percent sign and space check that nothing is escaped in the
    // query.
    user.setDeveloperId("d&x=1");
    user.setAffiliateId("%2 a");
    EXPECT_EQ(user.getDisplayName(), QString::fromUtf8("楽天アフィリエイト (shop)"));
    // Identifiers go into the query exactly as stored.
    EXPECT_EQ(user.getQueryString(), "developerId=d&x=1&affiliateId=%2 a");
    EXPECT_EQ(user.getServerName(), affiliateApiHost());
    // The host matches the ServerName value that the load tests keep.
    EXPECT_EQ(affiliateApiHost(), "api.rakuten.co.jp");
}

} // namespace

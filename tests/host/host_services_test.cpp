#include "CFileEngineer.h"
#include "CRegistryBase.h"
#include "AfxMainWnd.h"
#include "CTqmCommon.h"
#include "TempRoot.h"
#include "Unprivileged.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

TEST(OptionsStore, AbsentValuesGiveTheCallersDefault)
{
    tovtest::TempRoot root;
    CRegistryBase reg(CTqmCommon::getHKCUTovpageOptions(), 0, 0);
    EXPECT_EQ(reg.GetValueDWORD("Missing", 7, 0), 7u);
    EXPECT_EQ(reg.GetValueString("Missing", "dflt", 0), "dflt");
}

TEST(OptionsStore, ValuesWrittenReadBackAndKeepTheirType)
{
    tovtest::TempRoot root;
    {
        CRegistryBase reg(CTqmCommon::getHKCUTovpageOptions(), 1, 1);
        EXPECT_TRUE(reg.SetValueDWORD("Hits", 0xFFFFFFFFu));
        EXPECT_TRUE(reg.SetValueString("Keyword", "時計 & 30"));
        EXPECT_TRUE(reg.SetValueString("Number", "12"));
    }
    CRegistryBase reg(CTqmCommon::getHKCUTovpageOptions(), 0, 0);
    EXPECT_EQ(int(reg.GetValueDWORD("Hits", 1, 0)), -1);
    EXPECT_EQ(reg.GetValueString("Keyword", "", 0), "時計 & 30");
    // A text is not a number and a number is not a text, as in the registry.
    EXPECT_EQ(reg.GetValueDWORD("Number", 5, 0), 5u);
    EXPECT_EQ(reg.GetValueString("Hits", "x", 0), "x");
}

TEST(OptionsStore, ReadOnlyKeyRefusesWritesAndRootsAreSeparate)
{
    {
        tovtest::TempRoot root;
        CRegistryBase reg(CTqmCommon::getHKCUTovpageOptions(), 0, 0);
        EXPECT_FALSE(reg.SetValueDWORD("A", 1));
        CRegistryBase writer(CTqmCommon::getHKCUTovpageOptions(), 1, 1);
        EXPECT_TRUE(writer.SetValueDWORD("A", 1));
    }
    tovtest::TempRoot other;
    CRegistryBase reg(CTqmCommon::getHKCUTovpageOptions(), 0, 0);
    EXPECT_EQ(reg.GetValueDWORD("A", 9, 0), 9u);
}

// A damaged store is moved aside whole, never written over, and the store starts afresh.
TEST(OptionsStore, ADamagedStoreIsKeptAsideAndTheProgramGoesOnWithDefaults)
{
    tovtest::TempRoot root;
    const QString store = CRegistryBase::storePath();
    ASSERT_EQ(store, root.file("options.ini"));
    bool damaged = true;
    EXPECT_EQ(CRegistryBase::setAsideDamagedStore(&damaged), QString());
    EXPECT_FALSE(damaged) << "an absent store is a new one";

    CRegistryBase(CTqmCommon::getHKCUTovpageOptions(), 1, 1).SetValueDWORD("Hits", 30);
    const QByteArray sound = tovtest::readAll(store);
    EXPECT_EQ(CRegistryBase::setAsideDamagedStore(&damaged), QString());
    EXPECT_FALSE(damaged);
    EXPECT_EQ(tovtest::readAll(store), sound);

    const QByteArray garbage = QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(3, '\0') + "\rIHDR and words";
    for (const char* kept : {"options.ini.damaged", "options.ini.damaged-2"}) {
        ASSERT_TRUE(tovtest::writeAll(store, garbage));
        EXPECT_EQ(CRegistryBase::setAsideDamagedStore(&damaged), root.file(kept));
        EXPECT_TRUE(damaged);
        EXPECT_EQ(tovtest::readAll(root.file(kept)), garbage);
        EXPECT_FALSE(QFile::exists(store));
        CRegistryBase reg(CTqmCommon::getHKCUTovpageOptions(), 0, 0);
        EXPECT_EQ(reg.GetValueDWORD("Hits", 7, 0), 7u);
    }
    {
        CRegistryBase reg(CTqmCommon::getHKCUTovpageOptions(), 1, 1);
        EXPECT_TRUE(reg.SetValueDWORD("Hits", 60));
    }
    EXPECT_EQ(CRegistryBase(CTqmCommon::getHKCUTovpageOptions()).GetValueDWORD("Hits", 7, 0), 60u);
}

// Root reads anything, so the unreadable store is tried by an ordinary user. A store
// that cannot be read is no damaged one: it stays where it is and is never written over,
// while the session goes on with defaults and keeps what it sets.
TEST(OptionsStore, AnUnreadableStoreIsLeftAloneAndTheSessionGoesOnWithDefaults)
{
    tovtest::TempRoot root;
    const QString store = root.file("options.ini");
    const QByteArray content = "[General]\nkey=\"dword:5\"\n";
    ASSERT_TRUE(tovtest::writeAll(store, content));
    tovtest::runUnprivileged(root.path(), [&] {
        ASSERT_TRUE(QFile::setPermissions(store, QFileDevice::WriteOwner));
        bool damaged = true;
        QString unreadable;
        EXPECT_EQ(CRegistryBase::setAsideDamagedStore(&damaged, &unreadable), QString());
        EXPECT_FALSE(damaged);
        EXPECT_FALSE(unreadable.isEmpty());
        EXPECT_TRUE(CRegistryBase::isSessionOnly());
        EXPECT_TRUE(QFile::exists(store));
        EXPECT_FALSE(QFile::exists(root.file("options.ini.damaged")));
        EXPECT_EQ(CRegistryBase(CTqmCommon::getHKCUTovpageOptions()).GetValueDWORD("Hits", 7, 0), 7u);
        EXPECT_TRUE(CRegistryBase(CTqmCommon::getHKCUTovpageOptions(), 1, 1).SetValueDWORD("Hits", 60));
        EXPECT_EQ(CRegistryBase(CTqmCommon::getHKCUTovpageOptions()).GetValueDWORD("Hits", 7, 0), 60u);
        // A later start that reads the store again uses it.
        ASSERT_TRUE(QFile::setPermissions(store, QFileDevice::WriteOwner | QFileDevice::ReadOwner));
        EXPECT_EQ(CRegistryBase::setAsideDamagedStore(&damaged, &unreadable), QString());
        EXPECT_TRUE(unreadable.isEmpty());
        EXPECT_FALSE(CRegistryBase::isSessionOnly());
    });
    EXPECT_EQ(tovtest::readAll(store), content);
}

TEST(ProductFolders, EveryKindLiesBelowTheRootInModuleForm)
{
    tovtest::TempRoot root;
    const QString moduleRoot = CTqmCommon::toModulePath(QDir(root.path()).absolutePath());
    for (int kind : {0, 8, 9}) {
        const QString folder = CTqmCommon::getProductFolder(kind, 0);
        EXPECT_TRUE(folder.startsWith(moduleRoot + "\\")) << kind << " " << folder.toStdString();
        EXPECT_TRUE(folder.endsWith("\\")) << kind;
        EXPECT_FALSE(folder.contains('/')) << kind;
    }
    EXPECT_NE(CTqmCommon::getProductFolder(0), CTqmCommon::getProductFolder(9));
    EXPECT_TRUE(CTqmCommon::getProductFolder(5).isEmpty());

    // Installed data: the shipped data folder, or ROOT/data when a test provides one.
    EXPECT_TRUE(QFileInfo(CTqmCommon::getNativePath(CTqmCommon::getProductFolder(16))).isDir());
    ASSERT_TRUE(QDir().mkpath(root.file("data")));
    EXPECT_EQ(CTqmCommon::getProductFolder(16), moduleRoot + "\\data\\");
}

// The programs of the build folder read the source tree's data; an installed one (or a
// copy elsewhere) only the data installed beside it, even when that is missing.
TEST(ProductFolders, ShippedDataIsTheSourceTreesOnlyForTheBuildsPrograms)
{
    const QString source = QStringLiteral(TOV_TEST_SOURCE_DATA);
    EXPECT_EQ(CTqmCommon::shippedDataFolderFor(QStringLiteral(TOV_TEST_BUILD_ROOT "/app")), source);
    EXPECT_EQ(CTqmCommon::getShippedDataFolder(), source);

    QTemporaryDir prefix(QDir::tempPath() + QStringLiteral("/tov prefix ページ-XXXXXX"));
    ASSERT_TRUE(prefix.isValid());
    ASSERT_TRUE(QDir().mkpath(prefix.filePath("bin")));
    EXPECT_EQ(CTqmCommon::shippedDataFolderFor(prefix.filePath("bin")), prefix.filePath("share/tovaffiliate"));
    // A folder whose name only begins like the build folder's is not inside it.
    EXPECT_NE(CTqmCommon::shippedDataFolderFor(QStringLiteral(TOV_TEST_BUILD_ROOT "-elsewhere/bin")), source);
}

TEST(NativePath, ExistingNamesMatchWithoutRegardToCase)
{
    tovtest::TempRoot root;
    ASSERT_TRUE(QDir().mkpath(root.file("user/aff")));
    ASSERT_TRUE(tovtest::writeAll(root.file("user/aff/AffHistory.xml"), "x"));
    // Names that differ only in case: the first in name order, whatever order the disk
    // lists them in.
    for (const char* name : {"user/aff/pic.JPG", "user/aff/Pic.jpg", "user/aff/PIC.jpg"})
        ASSERT_TRUE(tovtest::writeAll(root.file(name), "x"));
    const QString base = CTqmCommon::toModulePath(root.path());

    struct Case { QString module; QString native; };
    const Case cases[] = {
        {base + "\\user\\Aff\\AffHistory.xml", root.file("user/aff/AffHistory.xml")},
        {base + "\\USER\\AFF\\affhistory.XML", root.file("user/aff/AffHistory.xml")},
        {base + "\\user\\Aff\\New\\f.xml", root.file("user/aff/New/f.xml")}, // missing parts as written
        {base + "\\user\\aff\\", root.file("user/aff/")},
        {base + "\\user\\aff\\pic.jpg", root.file("user/aff/PIC.jpg")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CTqmCommon::getNativePath(c.module), c.native) << c.module.toStdString();
}

TEST(NativePath, RelativeNamesStayInsideTheirFolder)
{
    tovtest::TempRoot root;
    ASSERT_TRUE(QDir().mkpath(root.file("data/Aff")));
    ASSERT_TRUE(tovtest::writeAll(root.file("data/Aff/affiliateuser.xml"), "x"));
    ASSERT_TRUE(QDir().mkpath(root.file("outside")));
    const QString folder = CTqmCommon::toModulePath(root.file("data")) + "\\";
    const QString data = root.file("data");

    struct Case { const char* name; QString native; };
    const Case cases[] = {
        {"aff\\AffiliatePart.js", data + "/Aff/AffiliatePart.js"},       // folder matched without case
        {"Aff\\AffiliateUser.XML", data + "/Aff/affiliateuser.xml"},     // file too
        {"aff/sub\\deeper/f.js", data + "/Aff/sub/deeper/f.js"},         // either separator
        {"aff\\.\\x\\..\\AffiliatePart.js", data + "/Aff/AffiliatePart.js"}, // ".." inside the name
        {"", data},
        {"..\\outside\\f.js", QString()},
        {"aff\\..\\..\\outside\\f.js", QString()},
        {"..", QString()},
        {"\\etc\\passwd", QString()},
        {"/etc/passwd", QString()},
        {"C:\\Windows\\win.ini", QString()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CTqmCommon::getNativePathUnder(folder, c.name), c.native) << c.name;
        EXPECT_EQ(CTqmCommon::getFileUrlUnder(folder, c.name).isEmpty(), c.native.isEmpty()) << c.name;
    }
    // A native folder works as well as the module's form.
    EXPECT_EQ(CTqmCommon::getNativePathUnder(data, "AFF\\AffiliateUser.xml"), data + "/Aff/affiliateuser.xml");
}

TEST(NativePath, FileUrlsAreEncodedForABrowser)
{
    tovtest::TempRoot root;
    const QString folderName = QString::fromUtf8("my data/日本語 フォルダ");
    ASSERT_TRUE(QDir().mkpath(root.file(folderName + "/aff")));
    const QString folder = CTqmCommon::toModulePath(root.file(folderName)) + "\\";

    const QString url = CTqmCommon::getFileUrlUnder(folder, QString::fromUtf8("AFF\\商品 #1.js"));
    const QString native = root.file(folderName + QString::fromUtf8("/aff/商品 #1.js"));
    EXPECT_EQ(url, "file://" + QString::fromLatin1(QUrl::toPercentEncoding(native, "/")));
    EXPECT_TRUE(url.startsWith("file:///"));
    for (const char* raw : {" ", "#", "\\"})
        EXPECT_FALSE(url.contains(raw)) << raw;
    EXPECT_EQ(QUrl(url).toLocalFile(), native);
}

TEST(TextConversion, RoundTripWithAndWithoutByteOrderMark)
{
    const QString text = QString::fromUtf8("楽天アフィリエイト (shop) 😀 <&>\r\n");
    const QByteArray utf8 = CFileEngineer::converToUTF8(text, 1);
    EXPECT_EQ(utf8, text.toUtf8()); // no byte-order mark is written
    EXPECT_EQ(CFileEngineer::UTF8ToUnicode(utf8), text);
    EXPECT_EQ(CFileEngineer::UTF8ToUnicode(QByteArray("\xEF\xBB\xBF") + utf8), text);
    EXPECT_EQ(CFileEngineer::converToUTF8(text, 1, 4), QString::fromUtf8("楽天アフ").toUtf8());
    EXPECT_EQ(CFileEngineer::UTF8ToUnicode("abc\0def", -1), "abc");
    EXPECT_TRUE(CFileEngineer::UTF8ToUnicode(nullptr, 3).isEmpty());
    // Invalid bytes do not stop the decoding.
    EXPECT_EQ(CFileEngineer::UTF8ToUnicode(QByteArray("a\xFF" "b")).size(), 3);
}

TEST(MainWindow, RegisteredWindowWinsAndIsForgottenWhenItDies)
{
    tov::afxSetMainWnd(nullptr);
    EXPECT_EQ(tov::afxGetMainWnd(), QApplication::activeWindow()); // no main window at all

    QMainWindow fallback;
    EXPECT_EQ(tov::afxGetMainWnd(), &fallback);
    {
        QWidget registeredWindow;
        QWidget child(&registeredWindow);
        tov::afxSetMainWnd(&child); // a control stands for its top-level window
        EXPECT_EQ(tov::afxGetMainWnd(), &registeredWindow);
    }
    EXPECT_EQ(tov::afxGetMainWnd(), &fallback);
}

} // namespace

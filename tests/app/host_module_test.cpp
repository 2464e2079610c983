// Where the host looks for its module, and what it says of a library it cannot use.
#include "HostModule.h"
#include "TempRoot.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

namespace {

TEST(HostModuleTest, TheBuildsOwnProgramTakesTheBuildsModule)
{
    EXPECT_EQ(HostModule::defaultPath(QStringLiteral(TOV_TEST_PROGRAM_DIR)), QStringLiteral(TOV_TEST_BUILD_MODULE));
}

// Installed (or copied) anywhere else, the program looks only in the install folder
// relative to itself: not beside itself, not in the working folder, not in the build.
TEST(HostModuleTest, AnyOtherProgramLooksOnlyInTheInstallFolderBesideIt)
{
    QTemporaryDir prefix(QDir::tempPath() + QStringLiteral("/tov prefix ページ-XXXXXX"));
    ASSERT_TRUE(prefix.isValid());
    const QString bin = prefix.filePath(QStringLiteral("bin"));
    ASSERT_TRUE(QDir().mkpath(bin));
    // A module where a careless lookup would find one: the working folder, the program's folder.
    ASSERT_TRUE(QFile::copy(QStringLiteral(TOV_TEST_BUILD_MODULE), prefix.filePath(QStringLiteral("libtovaffiliateZ2a.so"))));
    ASSERT_TRUE(QFile::copy(QStringLiteral(TOV_TEST_BUILD_MODULE), QDir(bin).filePath(QStringLiteral("libtovaffiliateZ2a.so"))));
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(prefix.path()));

    const QString path = HostModule::defaultPath(bin);
    QDir::setCurrent(before);
    EXPECT_TRUE(path.startsWith(prefix.path() + QStringLiteral("/lib/"))) << path.toStdString();
    EXPECT_TRUE(path.endsWith(QStringLiteral("/tovpage/modules/libtovaffiliateZ2a.so"))) << path.toStdString();

    HostModule module(path);
    EXPECT_FALSE(module.load());
    EXPECT_TRUE(module.errorString().contains(QStringLiteral("見つかりません"))) << module.errorString().toStdString();
}

TEST(HostModuleTest, ALibraryItCannotUseEndsInAMessage)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString text = folder.filePath(QStringLiteral("notes.so"));
    ASSERT_TRUE(tovtest::writeAll(text, "not a library\n"));

    struct Case {
        const char* what;
        QString path;
        QString says;
    };
    const Case cases[] = {
        {"missing", folder.filePath(QStringLiteral("none.so")), QStringLiteral("が見つかりません")},
        {"not a library", text, QStringLiteral("を読み込めませんでした")},
        {"no entry point", QStringLiteral(TOV_TEST_MODULE_WITHOUT_ENTRY), QStringLiteral("にはアフィリエイト プラグインがありません")},
        {"another version", QStringLiteral(TOV_TEST_MODULE_OTHER_VERSION), QStringLiteral("別の版 (0.0-other)")},
    };
    for (const Case& c : cases) {
        HostModule module(c.path);
        EXPECT_FALSE(module.load()) << c.what;
        EXPECT_FALSE(module.isLoaded()) << c.what;
        EXPECT_TRUE(module.errorString().contains(c.says)) << c.what << ": " << module.errorString().toStdString();
        EXPECT_EQ(module.makePane(nullptr), nullptr) << c.what;
    }
}

// A bare name given to --module is the file in the working folder, never one the
// loader would find on its own search path.
TEST(HostModuleTest, ABareNameIsTheFileInTheWorkingFolder)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(folder.path()));
    HostModule module(QStringLiteral("libc.so.6"));
    const bool loaded = module.load();
    const QString error = module.errorString();
    QDir::setCurrent(before);
    EXPECT_FALSE(loaded);
    EXPECT_TRUE(error.contains(folder.path())) << error.toStdString();
}

// The demo's temporary folder goes with the program: the module's stores are released
// (the account list written) while the host runs, not at the end of the process after
// the folder was removed, which made it again and left it behind at every start.
TEST(HostModuleTest, TheDemoLeavesNothingInTheTemporaryFolder)
{
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const QString script = temp.filePath(QStringLiteral("quit.tov"));
    ASSERT_TRUE(tovtest::writeAll(script, "wait\n"));
    const QString tmp = temp.filePath(QStringLiteral("tmp"));
    ASSERT_TRUE(QDir().mkpath(tmp));

    QProcess host;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TMPDIR"), tmp);
    // Qt makes a runtime folder in the temporary folder when the environment names none.
    const QString runtime = temp.filePath(QStringLiteral("runtime"));
    ASSERT_TRUE(QDir().mkpath(runtime));
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("TOV_PRODUCT_ROOT"), temp.filePath(QStringLiteral("root")));
    host.setProcessEnvironment(env);
    host.start(QStringLiteral(TOV_TEST_PROGRAM_DIR "/tovhost"), {QStringLiteral("--demo"), QStringLiteral("--script"), script});
    ASSERT_TRUE(host.waitForFinished(60000));
    ASSERT_EQ(host.exitStatus(), QProcess::NormalExit);
    ASSERT_EQ(host.exitCode(), 0) << host.readAllStandardError().toStdString();
    EXPECT_EQ(QDir(tmp).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
}

} // namespace

/*
 * Checks that unloading the module library rewrites a loosely written account file. A child
 * process loads MODULE_LIBRARY, builds the account and server lists, and closes the library again.
 * The file must then hold an XML declaration, CRLF line breaks and two-space indents, with
 * developerId before affiliateId.
 */
#include "TempRoot.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace {

TEST(ModuleUnload, RewritesTheAccountFileInItsCanonicalShape)
{
    tovtest::TempRoot root;
    const QString file = root.file("user/aff/affiliateuser.xml"); // found without regard to case
    ASSERT_TRUE(tovtest::writeAll(file,
        "<accounts><account ServerName='api.rakuten.co.jp'><name>n</name>"
        "<affiliateId>a</affiliateId><developerId>d</developerId></account></accounts>"));

    QProcess child;
    child.start(UNLOAD_CHILD, {MODULE_LIBRARY});
    ASSERT_TRUE(child.waitForFinished(60000));
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0) << child.readAllStandardError().toStdString();
    EXPECT_EQ(child.readAllStandardOutput(), "unloaded\n");
    // Single attribute quotes come back as double quotes, the closing account tag keeps its
    // children's four-space indent, and no line break follows the closing root tag.
    EXPECT_EQ(tovtest::readAll(file),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<accounts>\r\n"
              "  <account ServerName=\"api.rakuten.co.jp\">\r\n    <name>n</name>\r\n"
              "    <developerId>d</developerId>\r\n    <affiliateId>a</affiliateId>\r\n    </account>\r\n"
              "</accounts>");
}

} // namespace

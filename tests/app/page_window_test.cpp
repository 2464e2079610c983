// The page window with its file: a file changed or deleted by another program while the
// page is open, and a page opened with bytes its encoding cannot read.
#include "CommandIds.h"
#include "HostMainWindow.h"
#include "MessageBox.h"
#include "QtPrinters.h"
#include "ScopedSeam.h"
#include "TempRoot.h"

#include <QFile>
#include <QThread>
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

#include "PageFile.h"
#include "QtPrinters.h"
#include "TempRoot.h"
#include "Unprivileged.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using Status = PageFile::Status;

TEST(PageFile, BadFilesAreRefusedWithAReason)
{
    QTemporaryDir dir;
    const QString png = dir.filePath("picture.html");
    ASSERT_TRUE(tovtest::writeAll(png, QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)));
    const QString text = dir.filePath("notes.html");
    ASSERT_TRUE(tovtest::writeAll(text, "shopping list: eggs, milk\n"));
    const QString empty = dir.filePath("empty.html");
    ASSERT_TRUE(tovtest::writeAll(empty, ""));

    struct Case {
        QString path;
        Status status;
    };
    const Case cases[] = {
        {dir.filePath("missing.html"), Status::Missing},
        {dir.path(), Status::Unreadable},
        {png, Status::NotHtml},
        {text, Status::NotHtml},
    };
    for (const Case& c : cases) {
        const PageFile::Loaded loaded = PageFile::load(c.path);
        EXPECT_EQ(loaded.status, c.status) << c.path.toStdString();
        EXPECT_EQ(loaded.document, nullptr);
        EXPECT_FALSE(PageFile::message(loaded.status, c.path, loaded.detail).isEmpty());
    }
    // An empty file is an empty page, not an error.
    const PageFile::Loaded loaded = PageFile::load(empty);
    EXPECT_EQ(loaded.status, Status::Ok);
    EXPECT_NE(loaded.document, nullptr);
}

TEST(PageFile, SavesWhatItLoadedAndNeverHalfWritesOrReplacesWhatItMayNot)
{
    QTemporaryDir dir;
    const QByteArray page = "<html><head><title>t</title></head><body><p>日本語 &amp; more</p></body></html>";
    const QString path = dir.filePath("page.html");
    ASSERT_TRUE(tovtest::writeAll(path, page));
    PageFile::Loaded loaded = PageFile::load(path);
    ASSERT_EQ(loaded.status, Status::Ok);
    EXPECT_EQ(PageFile::save(*loaded.document, dir.filePath("copy.html")), Status::Ok);
    EXPECT_EQ(tovtest::readAll(dir.filePath("copy.html")), page);

    // A folder that is not there: the save fails and says why.
    QString detail;
    EXPECT_EQ(PageFile::save(*loaded.document, dir.filePath("no/such/folder/page.html"), &detail), Status::WriteFailed);
    EXPECT_FALSE(detail.isEmpty());
}

TEST(PageFile, AReadOnlyPageIsNotReplacedForAnOrdinaryUser)
{
    tovtest::TempRoot root;
    const QString path = root.file("readonly.html");
    ASSERT_TRUE(tovtest::writeAll(path, "<p>original</p>"));
    tovtest::runUnprivileged(root.path(), [&] {
        ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner));
        std::unique_ptr<Document> page = PageFile::newPage();
        EXPECT_EQ(PageFile::save(*page, path), Status::ReadOnly);
        EXPECT_EQ(tovtest::readAll(path), "<p>original</p>");
    });
}

} // namespace

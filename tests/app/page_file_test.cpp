// The host program's page files: every way a page file fails reaches the user as the
// program's own message, and a failed save leaves the file as it was.
#include "PageFile.h"
#include "QtPrinters.h"
#include "TempRoot.h"
#include "Unprivileged.h"

#include <QFile>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

TEST(PageFile, BadFilesAreRefusedWithTheProgramsMessage)
{
    tovtest::TempRoot root;
    const QString png = root.file("picture.html");
    // The explicit length keeps the bytes after the embedded zero bytes, which a length-less
    // QByteArray constructor would drop at the first zero.
    ASSERT_TRUE(tovtest::writeAll(png, QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)));
    const QString text = root.file("notes.html");
    ASSERT_TRUE(tovtest::writeAll(text, "shopping list: eggs, milk\n"));
    const QString pipe = root.file("pipe.html");
    // A named pipe at an .html path must be reported as NotAFile rather than read as a page;
    // mkfifo returning 0 means it was created.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    // A page of one 20 MB line: the source view would lay the whole line out at once.
    const QString oneLine = root.file("one-line.html");
    {
        QByteArray page = "<html><body><table><tr>";
        // The loop stops at the first whole chunk that takes the size to 20 << 20 = 20,971,520
        // bytes or more, so the exact size depends on the chunk's length; the expected message
        // therefore matches only the leading "(20,971," of the number.
        while (page.size() < (20 << 20))
            page += "<td class=\"n\">123</td><td><a href=\"item/1.html\">item</a></td>";
        ASSERT_TRUE(tovtest::writeAll(oneLine, page + "</tr></table></body></html>"));
    }

    struct Case {
        QString path;
        HtmlPageFile::Status status;
        QString message;
    };
    // Each expected message is matched with contains, so a fragment is enough; the folder's row
    // gives only the text after its name, because the name comes first in the message.
    const Case cases[] = {
        {root.file("missing.html"), HtmlPageFile::NotFound, QStringLiteral("ファイル「missing.html」が見つかりません。")},
        {root.path(), HtmlPageFile::NotAFile, QStringLiteral("はフォルダーで、ページのファイルではありません。")},
        {pipe, HtmlPageFile::NotAFile, QStringLiteral("「pipe.html」は名前付きパイプで、ページのファイルではありません。")},
        {png, HtmlPageFile::NotText, QStringLiteral("ファイル「picture.html」は HTML ページではありません。")},
        {text, HtmlPageFile::NotText, QStringLiteral("ファイル「notes.html」は HTML ページではありません。")},
        {oneLine, HtmlPageFile::Unreadable,
         QStringLiteral("ファイル「one-line.html」を読み込めませんでした。\n(20,971,")},
    };
    for (const Case& c : cases) {
        const PageFile::Loaded loaded = PageFile::load(c.path);
        // The path is streamed so that a failing row says which case it was.
        EXPECT_EQ(loaded.result.status, c.status) << c.path.toStdString();
        // No failure may hand back a document, whatever its status.
        EXPECT_EQ(loaded.document, nullptr);
        // The message is built from the load result and the path, so the file name in it comes
        // from the path passed here.
        EXPECT_TRUE(PageFile::message(loaded.result, c.path).contains(c.message))
            << PageFile::message(loaded.result, c.path).toStdString();
    }
    // An empty file is an empty page, not an error.
    ASSERT_TRUE(tovtest::writeAll(root.file("empty.html"), ""));
    const PageFile::Loaded empty = PageFile::load(root.file("empty.html"));
    // A zero-byte file is accepted and still yields a document, unlike every row above.
    EXPECT_TRUE(empty.result.ok());
    EXPECT_NE(empty.document, nullptr);
}

TEST(PageFile, BytesThatAreNotTextInThePagesEncodingAreToldBeforeTheyCanBeLost)
{
    tovtest::TempRoot root;
    const QString clean = root.file("clean.html");
    ASSERT_TRUE(tovtest::writeAll(clean, "<meta charset=\"UTF-8\"><p>caf\xc3\xa9</p>"));
    const PageFile::Loaded read = PageFile::load(clean);
    ASSERT_TRUE(read.result.ok());
    // A page that decodes fully gives an empty warning, so an empty string means there is nothing
    // to tell.
    EXPECT_TRUE(PageFile::warning(read.result, clean).isEmpty());

    const QString damaged = root.file("damaged.html");
    ASSERT_TRUE(tovtest::writeAll(damaged, "<meta charset=\"UTF-8\"><p>caf\xff\xfe</p>"));
    const PageFile::Loaded loaded = PageFile::load(damaged);
    ASSERT_TRUE(loaded.result.ok());
    // The count is of bytes, not of runs: the two adjacent bytes after "caf" give 2, not 1.
    EXPECT_EQ(loaded.result.undecodable, 2);
    const QString warning = PageFile::warning(loaded.result, damaged);
    EXPECT_TRUE(warning.contains(QStringLiteral("ファイル「damaged.html」には UTF-8 として読めないバイトが 2 個")))
        << warning.toStdString();

    // The encoding is named as pages declare it, not by the name of the reader's table.
    const struct {
        const char* charset;
        const char* text; // one byte no table of the encoding reads
        // The same as charset in both rows, so the message must spell the encoding as the page's
        // meta declares it.
        const char* named;
    } japanese[] = {
        {"Shift_JIS", "\x82\xa0\xff", "Shift_JIS"},
        {"EUC-JP", "\xa4\xa2\xff", "EUC-JP"},
    };
    for (const auto& c : japanese) {
        // The file name is built from the charset so that each row writes its own file.
        const QString path = root.file(QStringLiteral("%1.html").arg(QLatin1String(c.charset)));
        ASSERT_TRUE(tovtest::writeAll(path, QByteArray("<meta charset=\"") + c.charset + "\"><p>" + c.text + "</p>"));
        const PageFile::Loaded page = PageFile::load(path);
        ASSERT_TRUE(page.result.ok()) << c.charset;
        const QString said = PageFile::warning(page.result, path);
        EXPECT_TRUE(said.contains(QStringLiteral("には %1 として読めないバイトが 1 個").arg(QLatin1String(c.named))))
            << said.toStdString();
    }
}

TEST(PageFile, ANewPageIsWrittenInUtf8)
{
    tovtest::TempRoot root;
    std::unique_ptr<Document> page = PageFile::newPage();
    const HtmlPageFile::Result saved = HtmlPageFile::save(page.get(), root.file("new.html"));
    ASSERT_TRUE(saved.ok());
    // The result reports the encoding the file was written in, and a new page is written as UTF-8.
    EXPECT_EQ(saved.encoding, "UTF-8");
    // The written file must open with the doctype and then a UTF-8 meta charset, so the page
    // declares the encoding it was saved in.
    EXPECT_TRUE(tovtest::readAll(root.file("new.html")).startsWith("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"UTF-8\">"));
}

TEST(PageFile, AReadOnlyPageIsNotReplacedAndTheUserIsToldToSaveAs)
{
    tovtest::TempRoot root;
    const QString path = root.file("readonly.html");
    ASSERT_TRUE(tovtest::writeAll(path, "<p>original</p>"));
    // The permission change and the save run inside runUnprivileged, given the root folder's path.
    tovtest::runUnprivileged(root.path(), [&] {
        // Read permission for the owner alone, with no write bit, makes the save fail.
        ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner));
        std::unique_ptr<Document> page = PageFile::newPage();
        const HtmlPageFile::Result saved = HtmlPageFile::save(page.get(), path);
        // The save must report ReadOnly, not a general failure, so that the message can point the
        // user to saving under another name.
        EXPECT_EQ(saved.status, HtmlPageFile::ReadOnly);
        EXPECT_EQ(PageFile::message(saved, path),
                  QStringLiteral("ファイル「readonly.html」は書き込みが禁止されているため保存できません。\n"
                                 "名前を付けて保存してください。"));
        // After the refused save, the file still holds its original bytes.
        EXPECT_EQ(tovtest::readAll(path), "<p>original</p>");
    });
}

} // namespace

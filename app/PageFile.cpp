/*
 * Builds page documents for the host and turns HtmlPageFile results into the text a user reads.
 * newPage parses a fixed UTF-8 skeleton. load reads through HtmlPageFile, then refuses a page with
 * an overlong line by rewriting its result as Unreadable, and drops the document on any failure.
 * message and warning each take a Result and the path; both show the file by its last path
 * component, and warning names the encoding through encodingName.
 */
#include "PageFile.h"

#include "DOM.h"
#include "PageBytes.h"

#include <QLocale>

#include <QDir>
#include <QFileInfo>

std::unique_ptr<Document> PageFile::newPage()
{
    std::unique_ptr<Document> page(DOM::getDOM()->createHTMLDocument());
    const QString skeleton = QStringLiteral("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"UTF-8\">\n"
                                            "<title></title>\n</head>\n<body>\n</body>\n</html>\n");
    page->createNodes(skeleton, int(skeleton.size()), nullptr, false);
    return page;
}

PageFile::Loaded PageFile::load(const QString& path)
{
    Loaded loaded;
    loaded.document.reset(DOM::getDOM()->createHTMLDocument());
    loaded.result = HtmlPageFile::load(loaded.document.get(), path);
    // Lengths are counted in UTF-16 units between line feeds, so a CR before LF counts toward its
    // line: for "ab\ncde" the lines are 2 and 3 long, and longest is 3. A final line feed ends the
    // loop, since from then equals the text's size.
    if (loaded.result.ok() && loaded.document->origin()) {
        const QString& text = loaded.document->origin()->text;
        qsizetype longest = 0;
        for (qsizetype from = 0; from < text.size();) {
            qsizetype end = text.indexOf(QLatin1Char('\n'), from);
            if (end < 0)
                end = text.size();
            longest = qMax(longest, end - from);
            from = end + 1;
        }
        // Strictly greater: a line of exactly LongestLine characters still opens.
        if (longest > LongestLine) {
            loaded.result.status = HtmlPageFile::Unreadable;
            loaded.result.detail = QStringLiteral("%1 文字の行があります。表示できる行の長さは %2 文字までです")
                                       .arg(QLocale(QLocale::Japanese).toString(longest),
                                            QLocale(QLocale::Japanese).toString(LongestLine));
        }
    }
    // This also covers the line-length refusal above, so a caller sees a null document whenever
    // the result is not ok.
    if (!loaded.result.ok())
        loaded.document.reset();
    return loaded;
}

namespace {

QString displayName(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    // A path ending in a separator has an empty file name; the whole path is shown then.
    return name.isEmpty() ? path : name;
}

} // namespace

QString PageFile::encodingName(const QByteArray& encoding)
{
    // Any other encoding name passes through unchanged as Latin-1.
    if (encoding == "CP932")
        return QStringLiteral("Shift_JIS");
    if (encoding == "EUC-JP-MS")
        return QStringLiteral("EUC-JP");
    return QString::fromLatin1(encoding);
}

QString PageFile::warning(const HtmlPageFile::Result& result, const QString& path)
{
    // Nothing to warn about after a failed read, or when every byte decoded.
    if (!result.ok() || result.undecodable <= 0)
        return {};
    return QStringLiteral("ファイル「%1」には %2 として読めないバイトが %3 個あります（「\uFFFD」で表示しています）。\n"
                          "保存しても、編集していない箇所のバイトは元のまま残ります。")
        .arg(displayName(path), encodingName(result.encoding))
        .arg(result.undecodable);
}

QString PageFile::message(const HtmlPageFile::Result& result, const QString& path)
{
    const QString name = displayName(path);
    QString text;
    bool withReason = false;
    // Each case sets only the first sentence; the backup note and the system's reason are appended
    // after the switch.
    switch (result.status) {
    case HtmlPageFile::Ok:
        return {};
    case HtmlPageFile::NotFound:
        text = QStringLiteral("ファイル「%1」が見つかりません。").arg(name);
        break;
    case HtmlPageFile::Unreadable:
        text = QStringLiteral("ファイル「%1」を読み込めませんでした。").arg(name);
        withReason = true;
        break;
    case HtmlPageFile::NotText:
        text = QStringLiteral("ファイル「%1」は HTML ページではありません。").arg(name);
        break;
    case HtmlPageFile::ReadOnly:
        text = QStringLiteral("ファイル「%1」は書き込みが禁止されているため保存できません。\n"
                              "名前を付けて保存してください。")
                   .arg(name);
        break;
    case HtmlPageFile::Unwritable:
        text = QStringLiteral("ファイル「%1」を保存できませんでした。ページは保存されていません。").arg(name);
        withReason = true;
        break;
    case HtmlPageFile::NotAFile:
        // The detail says what the path is instead, so it goes into the sentence and withReason
        // stays false.
        text = QStringLiteral("「%1」は%2で、ページのファイルではありません。").arg(name, result.detail);
        break;
    case HtmlPageFile::FolderUnwritable:
        text = QStringLiteral("フォルダー「%1」には新しいファイルを作れないため、「%2」を保存できませんでした。\n"
                              "別のフォルダーを選んで保存してください。")
                   .arg(QDir::toNativeSeparators(QFileInfo(path).absolutePath()), name);
        withReason = true;
        break;
    case HtmlPageFile::DiskFull:
        text = QStringLiteral("ディスクに空きがない（またはファイルの大きさの上限を超える）ため、「%1」を保存できませんでした。")
                   .arg(name);
        // With a backup, the note appended after the switch names where the original content is
        // kept instead.
        if (result.backup.isEmpty())
            text += QStringLiteral("\n元のファイルは変わっていません。");
        withReason = true;
        break;
    }
    // This applies to any failing status whose result carries a backup path.
    if (!result.backup.isEmpty())
        text += QStringLiteral("\n元の内容は「%1」に残してあります。").arg(QDir::toNativeSeparators(result.backup));
    // The system's reason helps only where the message itself cannot say what happened.
    if (withReason && !result.detail.isEmpty())
        text += QStringLiteral("\n(%1)").arg(result.detail);
    return text;
}

#include "PageFile.h"

#include "DOM.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

namespace {

// Markup is a '<' followed by what can start a tag, a comment or a doctype.
bool hasMarkup(const QString& text)
{
    for (qsizetype i = text.indexOf(QLatin1Char('<')); i >= 0 && i + 1 < text.size();
         i = text.indexOf(QLatin1Char('<'), i + 1)) {
        const QChar next = text[i + 1];
        if (next.isLetter() || next == QLatin1Char('!') || next == QLatin1Char('/') || next == QLatin1Char('?'))
            return true;
    }
    return false;
}

} // namespace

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
    Loaded result;
    QFile file(path);
    if (!QFileInfo::exists(path)) {
        result.status = Status::Missing;
        return result;
    }
    if (QFileInfo(path).isDir() || !file.open(QIODevice::ReadOnly)) {
        result.status = Status::Unreadable;
        result.detail = file.errorString();
        return result;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        result.status = Status::Unreadable;
        result.detail = file.errorString();
        return result;
    }
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(bytes);
    if (bytes.contains('\0') || (!text.trimmed().isEmpty() && !hasMarkup(text))) {
        result.status = Status::NotHtml;
        return result;
    }
    result.document.reset(DOM::getDOM()->createHTMLDocument());
    result.document->createNodes(text, int(text.size()), nullptr, false);
    return result;
}

QString PageFile::source(const Document& page)
{
    return page.getChildSource();
}

PageFile::Status PageFile::save(const Document& page, const QString& path, QString* detail)
{
    const QFileInfo info(path);
    if (info.exists() && (!info.isFile() || !info.isWritable()))
        return Status::ReadOnly;
    QSaveFile file(path);
    const QByteArray bytes = source(page).toUtf8();
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (detail)
            *detail = file.errorString();
        return Status::WriteFailed;
    }
    return Status::Ok;
}

QString PageFile::message(Status status, const QString& path, const QString& detail)
{
    const QString name = QFileInfo(path).fileName().isEmpty() ? path : QFileInfo(path).fileName();
    QString text;
    switch (status) {
    case Status::Ok:
        return {};
    case Status::Missing:
        text = QStringLiteral("ファイル「%1」が見つかりません。").arg(name);
        break;
    case Status::Unreadable:
        text = QStringLiteral("ファイル「%1」を読み込めませんでした。").arg(name);
        break;
    case Status::NotHtml:
        text = QStringLiteral("ファイル「%1」は HTML ページではありません。").arg(name);
        break;
    case Status::ReadOnly:
        text = QStringLiteral("ファイル「%1」は書き込みが禁止されているため保存できません。\n"
                              "名前を付けて保存してください。")
                   .arg(name);
        break;
    case Status::WriteFailed:
        text = QStringLiteral("ファイル「%1」を保存できませんでした。ページは保存されていません。").arg(name);
        break;
    }
    if (!detail.isEmpty())
        text += QStringLiteral("\n(%1)").arg(detail);
    return text;
}

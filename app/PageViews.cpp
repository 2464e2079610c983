#include "PageViews.h"

#include "CTovHttp.h"
#include "CTqmCommon.h"

#include <QDragEnterEvent>
#include <QKeyEvent>
#include <QFile>
#include <QFontDatabase>
#include <QMimeData>
#include <QPlainTextDocumentLayout>
#include <QPointer>
#include <QScrollBar>

#include <iterator>

namespace {

// The text view breaks lines at a carriage return and would give a CR LF back as LF
// alone, and it turns a paragraph separator (U+2029) into a line break of its own: each
// is shown as a symbol for it, so that offsets in the view are offsets in the page and
// every character comes back as it was. A page that holds a symbol itself gets a
// noncharacter in its place, which no page of text holds (from U+FDD2 on: the text
// document takes U+FDD0 and U+FDD1 for frame marks of its own).
struct Stand {
    char16_t real;
    char16_t symbol;
};
constexpr Stand kStands[] = {{u'\r', 0x240D}, {0x2029, 0x204B}};
const char* const kStandProperty = "tovShownFor";

// The symbols for a page, in the order of kStands.
QString symbolsFor(const QString& page)
{
    QString symbols;
    char16_t spare = 0xFDD2;
    for (const Stand& s : kStands) {
        char16_t symbol = s.symbol;
        while (page.contains(QChar(symbol)) && spare <= 0xFDEF)
            symbol = spare++;
        symbols += QChar(symbol);
    }
    return symbols;
}

QString shownWith(const QString& page, const QString& symbols)
{
    QString shown = page;
    for (size_t i = 0; i < std::size(kStands); ++i)
        shown.replace(QChar(kStands[i].real), symbols[qsizetype(i)]);
    return shown;
}

// The symbols the document of a view stands in with.
QString symbolsOf(const QTextDocument* document)
{
    const QString symbols = document->property(kStandProperty).toString();
    return symbols.size() == qsizetype(std::size(kStands)) ? symbols : symbolsFor(QString());
}

} // namespace

SourceView::SourceView(QWidget* parent)
    : QPlainTextEdit(parent)
{
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setTabChangesFocus(false);
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    connect(this, &QPlainTextEdit::cursorPositionChanged, this, [this] {
        if (!m_quiet)
            emit caretMoved(textCursor().anchor(), textCursor().position());
    });
    connect(this, &QPlainTextEdit::selectionChanged, this, [this] {
        if (!m_quiet)
            emit caretMoved(textCursor().anchor(), textCursor().position());
    });
    document()->setParent(this);
    watchDocument();
}

void SourceView::replaceSource(int start, int end, const QString& markup, int caret)
{
    m_quiet = true;
    QTextCursor edit(document());
    edit.setPosition(start);
    edit.setPosition(end, QTextCursor::KeepAnchor);
    edit.insertText(shownWith(markup, symbolsOf(document())));
    QTextCursor cursor = textCursor();
    cursor.setPosition(qBound(0, caret, int(document()->characterCount() - 1)));
    setTextCursor(cursor);
    ensureCursorVisible();
    m_quiet = false;
}

std::unique_ptr<QTextDocument> SourceView::makeDocument(const QString& page, const QFont& font)
{
    auto shown = std::make_unique<QTextDocument>();
    shown->setDocumentLayout(new QPlainTextDocumentLayout(shown.get()));
    shown->setDefaultFont(font);
    const QString symbols = symbolsFor(page);
    shown->setProperty(kStandProperty, symbols);
    shown->setPlainText(shownWith(page, symbols));
    return shown;
}

void SourceView::adoptDocument(std::unique_ptr<QTextDocument> shown, int caret)
{
    m_quiet = true;
    // The text control deletes a document it owns itself; one this view owns goes here.
    QPointer<QTextDocument> old = document();
    shown->setParent(this);
    setDocument(shown.release());
    if (old && old->parent() == this)
        delete old.data();
    watchDocument();
    QTextCursor cursor = textCursor();
    cursor.setPosition(qBound(0, caret, int(document()->characterCount() - 1)));
    setTextCursor(cursor);
    ensureCursorVisible();
    m_quiet = false;
}

void SourceView::watchDocument()
{
    connect(document(), &QTextDocument::contentsChange, this, [this](int position, int removed, int added) {
        if (!m_quiet)
            emit edited(position, removed, added);
    });
}

QString SourceView::pageText() const
{
    // The raw text keeps no-break spaces, which the plain text turns into spaces.
    QString text = document()->toRawText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    const QString symbols = symbolsOf(document());
    for (size_t i = 0; i < std::size(kStands); ++i)
        text.replace(symbols[qsizetype(i)], QChar(kStands[i].real));
    return text;
}

void SourceView::showSource(const QString& page, int caret, bool asEdit)
{
    m_quiet = true;
    const int scroll = verticalScrollBar()->value();
    QString symbols = symbolsOf(document());
    if (!asEdit)
        symbols = symbolsFor(page);
    const QString text = shownWith(page, symbols);
    QString shown = document()->toRawText();
    shown.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    if (!asEdit) {
        if (shown != text || symbols != symbolsOf(document())) {
            setPlainText(text);
            document()->setProperty(kStandProperty, symbols);
        }
    } else if (shown != text) {
        // Only the stretch that differs is replaced: the rest keeps its layout, and undo
        // takes the change back as one step.
        qsizetype head = 0;
        const qsizetype common = qMin(shown.size(), text.size());
        while (head < common && shown[head] == text[head])
            ++head;
        qsizetype tail = 0;
        while (tail < common - head && shown[shown.size() - 1 - tail] == text[text.size() - 1 - tail])
            ++tail;
        QTextCursor edit(document());
        edit.setPosition(int(head));
        edit.setPosition(int(shown.size() - tail), QTextCursor::KeepAnchor);
        edit.insertText(text.mid(head, text.size() - tail - head));
    }
    QTextCursor cursor = textCursor();
    cursor.setPosition(qBound(0, caret, int(document()->characterCount() - 1)));
    setTextCursor(cursor);
    verticalScrollBar()->setValue(scroll);
    ensureCursorVisible();
    m_quiet = false;
}

void SourceView::setCaret(int position, int anchor)
{
    const int last = int(document()->characterCount() - 1);
    QTextCursor cursor = textCursor();
    cursor.setPosition(qBound(0, anchor < 0 ? position : anchor, last));
    cursor.setPosition(qBound(0, position, last), QTextCursor::KeepAnchor);
    setTextCursor(cursor);
}

void SourceView::keyPressEvent(QKeyEvent* event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && (event->modifiers() & Qt::ShiftModifier)
        && !isReadOnly()) {
        insertPlainText(QStringLiteral("\n"));
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

bool SourceView::accepts(const QMimeData* data) const
{
    return data && !m_format.isEmpty() && data->hasFormat(m_format);
}

void SourceView::dragEnterEvent(QDragEnterEvent* event)
{
    if (accepts(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void SourceView::dragMoveEvent(QDragMoveEvent* event)
{
    if (accepts(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void SourceView::dropEvent(QDropEvent* event)
{
    if (!accepts(event->mimeData())) {
        event->ignore();
        return;
    }
    setCaret(cursorForPosition(event->position().toPoint()).position());
    event->acceptProposedAction();
    emit objectDropped(event->mimeData());
}

PreviewView::PreviewView(QWidget* parent)
    : QTextBrowser(parent)
{
    setOpenLinks(false);
}

QVariant PreviewView::loadResource(int type, const QUrl& name)
{
    const QString scheme = name.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return QTextBrowser::loadResource(type, name);
    if (type != QTextDocument::ImageResource)
        return {};
    const QString cache = CTovHttp::getCachePath(name.toString(), false);
    QFile file(cache.isEmpty() ? QString() : CTqmCommon::getNativePath(cache));
    return file.open(QIODevice::ReadOnly) ? QVariant(file.readAll()) : QVariant();
}

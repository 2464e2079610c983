#include "PageViews.h"

#include "CTovHttp.h"
#include "CTqmCommon.h"

#include <QDragEnterEvent>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QFile>
#include <QFontDatabase>
#include <QMimeData>
#include <QPlainTextDocumentLayout>
#include <QPointer>
#include <QResizeEvent>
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

QString pageTextOf(QString text, const QTextDocument* document);

// The symbols the document of a view stands in with.
QString symbolsOf(const QTextDocument* document)
{
    const QString symbols = document->property(kStandProperty).toString();
    return symbols.size() == qsizetype(std::size(kStands)) ? symbols : symbolsFor(QString());
}

// A step of showing a big page's text takes about this long, in stretches of this many
// characters; a document of this many characters and more is freed off the window's thread.
constexpr qint64 kFillStepMs = 6;
constexpr qsizetype kFillChunk = 192 * 1024;
constexpr int kFreeOnWindowThread = 256 * 1024;
// A document of more lines than this is not laid out again for a new width of the view.
constexpr int kRelayoutLines = 20000;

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
    m_fillTimer = new QTimer(this);
    m_fillTimer->setSingleShot(true);
    m_fillTimer->setInterval(0);
    connect(m_fillTimer, &QTimer::timeout, this, &SourceView::fillStep);
}

SourceView::~SourceView()
{
    // A document being taken apart goes before the view.
    m_disposer.reset();
}

namespace {

// Replaces shown (the document's text from start on) with text, only the stretch that
// differs: the rest keeps its layout, and undo takes back only what changed, as one step.
// Undoing a rewrite of a whole element would otherwise give back every character of it as
// typed, to be saved encoded afresh rather than as the bytes the file held.
void replaceChanged(QTextDocument* document, int start, QStringView shown, QStringView text)
{
    qsizetype head = 0;
    const qsizetype common = qMin(shown.size(), text.size());
    while (head < common && shown[head] == text[head])
        ++head;
    qsizetype tail = 0;
    while (tail < common - head && shown[shown.size() - 1 - tail] == text[text.size() - 1 - tail])
        ++tail;
    if (head == shown.size() && head == text.size())
        return;
    QTextCursor edit(document);
    edit.setPosition(start + int(head));
    edit.setPosition(start + int(shown.size() - tail), QTextCursor::KeepAnchor);
    edit.insertText(text.mid(head, text.size() - tail - head).toString());
}

} // namespace

void SourceView::replaceSource(int start, int end, const QString& markup, int caret)
{
    finishFilling();
    m_quiet = true;
    QTextCursor old(document());
    old.setPosition(start);
    old.setPosition(end, QTextCursor::KeepAnchor);
    QString shown = old.selectedText();
    shown.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    replaceChanged(document(), start, shown, shownWith(markup, symbolsOf(document())));
    setCaret(caret);
    ensureCursorVisible();
    m_quiet = false;
}

void SourceView::replaceDocument()
{
    QPointer<QTextDocument> old = document();
    auto* fresh = new QTextDocument(this);
    fresh->setDocumentLayout(new QPlainTextDocumentLayout(fresh));
    fresh->setDefaultFont(font());
    QTextOption option = fresh->defaultTextOption();
    option.setWrapMode(QTextOption::NoWrap);
    fresh->setDefaultTextOption(option);
    setDocument(fresh);
    watchDocument();
    // The text control deletes a document it owns itself; one this view owns goes here.
    if (!old || old->parent() != this)
        return;
    if (old->characterCount() < kFreeOnWindowThread) {
        delete old.data();
        return;
    }
    // Nothing of the window's may hear from it while another thread takes it apart.
    disconnect(old.data(), nullptr, this, nullptr);
    old->setParent(nullptr);
    old->moveToThread(nullptr);
    m_disposer.reset(); // the one before
    m_disposer = std::make_unique<std::jthread>([old = std::unique_ptr<QTextDocument>(old.data())]() mutable { old.reset(); });
}

void SourceView::showSourceInSteps(const QString& text, int caret)
{
    finishFilling();
    m_quiet = true;
    replaceDocument();
    document()->setProperty(kStandProperty, symbolsFor(text));
    // The undo history starts with the whole text, and nothing may be typed before it.
    document()->setUndoRedoEnabled(false);
    setReadOnly(true);
    m_quiet = false;
    m_fill = {true, text, 0, caret};
    m_fillTimer->start();
}

void SourceView::fillStep()
{
    if (!m_fill.active)
        return;
    QElapsedTimer clock;
    clock.start();
    m_quiet = true;
    const QString symbols = symbolsOf(document());
    QTextCursor end(document());
    end.movePosition(QTextCursor::End);
    // A stretch at a time, each ending at a line break, until the step's time is spent:
    // a step lays out only the blocks it adds.
    while (m_fill.done < m_fill.text.size() && clock.elapsed() < kFillStepMs) {
        qsizetype stop = qMin(m_fill.text.size(), m_fill.done + kFillChunk);
        if (stop < m_fill.text.size()) {
            // A line goes in whole: laying out a long line again for each stretch of it
            // would take time by the square of its length.
            const qsizetype lineEnd = m_fill.text.indexOf(QLatin1Char('\n'), stop);
            stop = lineEnd < 0 ? m_fill.text.size() : lineEnd + 1;
        }
        end.insertText(shownWith(m_fill.text.mid(m_fill.done, stop - m_fill.done), symbols));
        m_fill.done = stop;
    }
    m_quiet = false;
    if (m_fill.done < m_fill.text.size()) {
        m_fillTimer->start();
        return;
    }
    finishFilling();
}

void SourceView::finishFilling()
{
    if (!m_fill.active)
        return;
    m_fillTimer->stop();
    m_quiet = true;
    if (m_fill.done < m_fill.text.size()) {
        QTextCursor end(document());
        end.movePosition(QTextCursor::End);
        end.insertText(shownWith(m_fill.text.mid(m_fill.done), symbolsOf(document())));
    }
    const int caret = m_fill.caret;
    m_fill = {};
    document()->setUndoRedoEnabled(true);
    setReadOnly(false);
    setCaret(caret);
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

QString SourceView::pageText(int from, int to) const
{
    QTextCursor part(document());
    part.setPosition(from);
    part.setPosition(to, QTextCursor::KeepAnchor);
    return pageTextOf(part.selectedText(), document());
}

QString SourceView::pageText() const
{
    const_cast<SourceView*>(this)->finishFilling();
    // The raw text keeps no-break spaces, which the plain text turns into spaces.
    return pageTextOf(document()->toRawText(), document());
}

namespace {

QString pageTextOf(QString text, const QTextDocument* document)
{
    // One pass over the text rather than one for each character put back: the whole of a
    // big page's text is taken on the window's thread before every reading of it whole.
    const QString symbols = symbolsOf(document);
    char16_t lowest = QChar::ParagraphSeparator;
    for (QChar symbol : symbols)
        lowest = qMin(lowest, symbol.unicode());
    for (char16_t *c = reinterpret_cast<char16_t*>(text.data()), *end = c + text.size(); c != end; ++c) {
        if (*c < lowest)
            continue;
        if (*c == QChar::ParagraphSeparator) {
            *c = u'\n';
            continue;
        }
        for (size_t i = 0; i < std::size(kStands); ++i) {
            if (*c == symbols[qsizetype(i)].unicode()) {
                *c = kStands[i].real;
                break;
            }
        }
    }
    return text;
}

} // namespace

void SourceView::showSource(const QString& page, int caret, bool asEdit)
{
    finishFilling();
    m_quiet = true;
    // A new page in place of a big one: a new document, rather than the big one's blocks
    // freed here.
    if (!asEdit && document()->characterCount() >= kFreeOnWindowThread)
        replaceDocument();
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
        replaceChanged(document(), 0, shown, text);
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
    finishFilling();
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

void SourceView::resizeEvent(QResizeEvent* event)
{
    // Lines never wrap here, so a new width moves no line; yet the text control lays every
    // line out again for it, which gives each line a layout of its own (about a third of a
    // kilobyte a line: 50 MB for a 20 MB page) and holds the window up on every change of
    // width. A big page keeps the width its lines were laid out for (the only trace: after
    // the view narrows, the horizontal scroll bar may reach as far as the old width).
    if (lineWrapMode() == NoWrap && event->oldSize().width() != event->size().width()
        && document()->blockCount() > kRelayoutLines) {
        QResizeEvent sameWidth(event->size(), QSize(event->size().width(), event->oldSize().height()));
        QPlainTextEdit::resizeEvent(&sameWidth);
        return;
    }
    QPlainTextEdit::resizeEvent(event);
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

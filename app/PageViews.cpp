#include "PageViews.h"

#include "CTovHttp.h"
#include "CTqmCommon.h"

#include <QDragEnterEvent>
#include <QFile>
#include <QFontDatabase>
#include <QMimeData>
#include <QPlainTextDocumentLayout>
#include <QPointer>
#include <QScrollBar>

namespace {

// The text view breaks lines at a carriage return, and would give a CR LF back as LF
// alone: each CR is shown as the symbol for it, so that offsets in the view are offsets
// in the page and every line keeps its own line break.
constexpr char16_t kShownCarriageReturn = 0x240D;

QString shownText(const QString& page)
{
    QString shown = page;
    shown.replace(QLatin1Char('\r'), QChar(kShownCarriageReturn));
    return shown;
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
    edit.insertText(shownText(markup));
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
    shown->setPlainText(shownText(page));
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
    text.replace(QChar(kShownCarriageReturn), QLatin1Char('\r'));
    return text;
}

void SourceView::showSource(const QString& page, int caret, bool asEdit)
{
    m_quiet = true;
    const int scroll = verticalScrollBar()->value();
    const QString text = shownText(page);
    QString shown = document()->toRawText();
    shown.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    if (!asEdit) {
        if (shown != text)
            setPlainText(text);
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

#include "PageViews.h"

#include <QDragEnterEvent>
#include <QFontDatabase>
#include <QMimeData>
#include <QScrollBar>

SourceView::SourceView(QWidget* parent)
    : QPlainTextEdit(parent)
{
    setReadOnly(true);
    // Read-only text normally hides its caret; the caret is where insertions go.
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setLineWrapMode(QPlainTextEdit::NoWrap);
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
}

void SourceView::showSource(const QString& text, int caret)
{
    m_quiet = true;
    const int scroll = verticalScrollBar()->value();
    if (toPlainText() != text)
        setPlainText(text);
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

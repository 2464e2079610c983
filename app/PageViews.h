#pragma once
// The two views of a page in the host window: its source, where the user sets the caret
// and the selection, and a rendered preview. Each tells which kind of view it is, so the
// pane can tell whether something may be inserted into it.
#include "CHisView.h"

#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextBrowser>

#include <memory>

// The page's source text, edited as text (typing, deleting, cut, copy, paste, undo and
// redo with the usual keys), with the caret and selection insertions go to. Changes of
// the page made elsewhere (an insertion) come in as one edit of the text, which undo
// takes back like any other. Drops of the host's insertion format move the caret to the
// drop point and are handed on through objectDropped.
class SourceView : public QPlainTextEdit, public CHisView {
    Q_OBJECT
public:
    explicit SourceView(QWidget* parent = nullptr);
    // This host edits through its source text: it is the view insertions go into, the
    // part the editor's design view plays.
    int getViewKind() const override { return DesignView; }

    // The format dragged insertion objects travel under; drops of anything else are refused.
    void setAcceptedFormat(const QString& mimeType) { m_format = mimeType; }
    // Shows new source text with the caret at offset, without reporting a caret move or
    // an edit: a new page (its own undo history) or, with asEdit, the page's text after
    // a change made elsewhere, as one edit of the stretch that changed.
    void showSource(const QString& text, int caret, bool asEdit = false);
    // Replaces the page text from start to end with markup (a change made elsewhere), as
    // one edit, and puts the caret at offset; reports neither.
    void replaceSource(int start, int end, const QString& markup, int caret);
    // A document holding the shown form of a page's text, made (on any thread) for a
    // view to adopt: a big page's text laid into blocks off the window's thread.
    static std::unique_ptr<QTextDocument> makeDocument(const QString& page, const QFont& font);
    // Shows such a document (moved to this thread) in place of the current one, with the
    // caret at offset, reporting neither.
    void adoptDocument(std::unique_ptr<QTextDocument> shown, int caret);
    // The page's text as the view holds it now, typing included.
    QString pageText() const;
    // Moves the caret (and with anchor >= 0 the selection) as the user would.
    void setCaret(int position, int anchor = -1);

signals:
    // The user moved the caret or changed the selection (anchor == position: none).
    void caretMoved(int anchor, int position);
    // Something of the accepted format was dropped; the caret is already at the drop point.
    void objectDropped(const QMimeData* data);
    // The user changed the text: removed characters at position became added ones.
    void edited(int position, int removed, int added);

protected:
    // Shift+Enter makes a line break like Enter: the text control would put in a line
    // separator (U+2028), which a page keeps as a character.
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    bool accepts(const QMimeData* data) const;

    QString m_format;
    bool m_quiet = false;
    void watchDocument();
};

class PreviewView : public QTextBrowser, public CHisView {
    Q_OBJECT
public:
    explicit PreviewView(QWidget* parent = nullptr);
    int getViewKind() const override { return CHisView::PreviewView; }

protected:
    // Pictures with web addresses come from the host's web cache (where insertions put
    // them), never from the network; others as the base class finds them.
    QVariant loadResource(int type, const QUrl& name) override;
};

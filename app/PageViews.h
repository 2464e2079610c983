#pragma once
// The two views of a page in the host window: its source, where the user sets the caret
// and the selection, and a rendered preview. Each tells which kind of view it is, so the
// pane can tell whether something may be inserted into it.
#include "CHisView.h"

#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextBrowser>
#include <QTimer>

#include <memory>
#include <thread>

// The page's source text, edited as text (typing, deleting, cut, copy, paste, undo and
// redo with the usual keys), with the caret and selection insertions go to. Changes of
// the page made elsewhere (an insertion) come in as one edit of the text, which undo
// takes back like any other. Drops of the host's insertion format move the caret to the
// drop point and are handed on through objectDropped.
class SourceView : public QPlainTextEdit, public CHisView {
    Q_OBJECT
public:
    explicit SourceView(QWidget* parent = nullptr);
    ~SourceView() override;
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
    // Shows a big page's text without holding the window up: the text goes into a new
    // document a stretch at a time from the event loop, the view read-only meanwhile. Any
    // call below that reads or changes the text first puts the rest in at once. The
    // caret goes to offset once the whole text is in.
    void showSourceInSteps(const QString& text, int caret);
    // The text is still going in.
    bool isFilling() const { return m_fill.active; }
    // The page's text as the view holds it now, typing included.
    QString pageText() const;
    // The page's text from `from` to `to` as the view holds it now.
    QString pageText(int from, int to) const;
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
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    bool accepts(const QMimeData* data) const;
    void watchDocument();
    // A new empty document in place of the current one, which is taken apart off the
    // window's thread when it is big (freeing a big text's blocks takes as long as
    // making them).
    void replaceDocument();
    void fillStep();
    void finishFilling();

    QString m_format;
    bool m_quiet = false;
    struct Fill {
        bool active = false;
        QString text;       // the page's text, shared with its owner
        qsizetype done = 0; // characters of it in the document
        int caret = 0;
    } m_fill;
    QTimer* m_fillTimer = nullptr; // owned by the view
    std::unique_ptr<std::jthread> m_disposer; // frees a replaced big document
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

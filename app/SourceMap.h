#pragma once
// Where each node of a page lies in the page's source text, so that a click or a
// selection in the source view becomes a caret or selection of the document, and the
// document's caret can be shown again after an edit.
//
// The map is laid out by walking the tree in document order over the source that the
// document's writer produced, so it follows whatever form the writer gives tags, entities
// and raw text; it never writes markup itself.
#include "Document.h"

#include <QHash>
#include <QString>

class SourceMap {
public:
    // Lays out the nodes of document over source (the document's own markup).
    SourceMap(const Document& document, const QString& source);

    // The document position for a caret before source character offset: inside a text
    // node's text when the offset lies in it, otherwise between the children of the
    // node around it (an offset inside a tag counts as before or after that element).
    DomPosition positionAt(int offset) const;
    // The source offset that shows a document position; -1 for a node not in the map.
    int offsetOf(const DomPosition& position) const;

private:
    // For elements, content is the region of the children; for text, the text itself.
    struct Span {
        int start = 0;
        int end = 0;
        int contentStart = 0;
        int contentEnd = 0;
    };

    void layoutChildren(const Node* parent);
    void layout(const Node* node);
    int skipToTag(int from) const;
    int tagEnd(int from) const;
    // Source offset reached after matching count characters of a text node from start.
    int advanceText(int start, const QString& value, int count) const;
    // Characters of a text node's value that lie before source offset.
    int charsBefore(const Node* text, int offset) const;
    DomPosition positionIn(const Node* container, int offset) const;
    bool isRawText(const Node* text) const;

    const Document& m_document;
    QString m_source;
    QHash<const Node*, Span> m_spans;
    int m_cursor = 0;
};

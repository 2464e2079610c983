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

#include <vector>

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

    // The innermost element whose content (between a start tag and an end tag, both in
    // the source) holds the source from `from` to `to` and is read as markup (not the
    // raw text of a script or a style); null when none does.
    const Element* enclosingElement(int from, int to) const;
    // The children of parent whose markup touches the source from `from` to `to` (a
    // child that ends at `from` or starts at `to` included), from *first to *last, and
    // where their markup starts and ends; false when no child does.
    bool childrenAround(const Node* parent, int from, int to, const Node** first, const Node** last, int* start,
                        int* end) const;
    // The children of parent from first to last now stand, laid out from start, for the
    // markup that was from start to end: the source takes markup in its place.
    void replaceChildren(const Node* parent, const Node* first, const Node* last, int start, int end,
                         const QString& markup);
    // Where a node's markup starts and ends in the source; false for a node not in it.
    bool extentOf(const Node* node, int* start, int* end) const;
    // The markup of node (in the map) was rewritten as markup: the source takes it in
    // place of the old, the node's subtree is laid out again and everything after it
    // moves. The rest of the map is not walked: its offsets move when they are read.
    bool replace(const Node* node, const QString& markup);
    // Replacements whose moves are applied as offsets are read. However many pile up, a
    // node laid out with the map is read in time that grows with their logarithm only
    // (see m_shifts); a caller may still lay the map out afresh when that is cheap.
    int pendingMoves() const { return int(m_moves.size()); }
    const QString& source() const { return m_source; }

private:
    // For elements, content is the region of the children; for text, the text itself.
    // Offsets are those of the source when the span was laid out (its generation).
    struct Span {
        int start = 0;
        int end = 0;
        int contentStart = 0;
        int contentEnd = 0;
        int generation = 0;
    };
    // A span as kept, one for each node of a page (two million for a 20 MB table page):
    // where it starts and ends, and the lengths of its start and end tags, which are
    // short; a tag too long to count in 16 bits is kept aside (m_longTags). Its
    // generation is kept apart, once there is one other than the first (m_generations).
    struct Stored {
        int start = 0;
        int end = 0;
        quint16 open = 0;
        quint16 close = 0;
    };
    static constexpr quint16 kLongTag = 0xFFFF;
    // From generation on, offsets from `at` on moved by delta.
    struct Move {
        int at;
        int delta;
        int generation;
    };
    Span spanOf(const Node* node) const;

    void layoutChildren(const Node* parent);
    void layout(const Node* node);
    // How long the markup of a node the writer copies as it was read is; -1 for others.
    int asReadLength(const Node* node) const;
    int skipToTag(int from) const;
    int tagEnd(int from) const;
    // Source offset reached after matching count characters of a text node from start.
    int advanceText(int start, QStringView value, int count) const;
    // Characters of a text node's value that lie before source offset.
    int charsBefore(const Node* text, int offset) const;
    DomPosition positionIn(const Node* container, int offset) const;
    bool isRawText(const Node* text) const;

    // The first child of container whose markup ends at or after offset (null for none),
    // and its index among the children: found by halving for containers of many children
    // (the rows of a big table), whose children are listed once they are first asked for.
    const Node* firstChildReaching(const Node* container, int offset, int* index) const;
    struct ChildIndex {
        int generation = -1; // of the container's layout: a container laid out again lists anew
        std::vector<const Node*> children;
    };
    mutable QHash<const Node*, ChildIndex> m_childIndex;

    const Document& m_document;
    QString m_source;
    // The spans in the order they were laid out, with their nodes; a node's viewSlot
    // is its place here.
    std::vector<Stored> m_spans;
    std::vector<const Node*> m_nodes;
    // The generation of each span, empty while every span is of the first layout.
    std::vector<int> m_generations;
    // The start and end tag lengths of spans whose tags are too long for Stored, by slot.
    QHash<int, std::pair<int, int>> m_longTags;
    bool contains(const Node* node) const
    {
        const int slot = node->viewSlot();
        return slot >= 0 && size_t(slot) < m_nodes.size() && m_nodes[size_t(slot)] == node;
    }
    int generationAt(size_t slot) const { return slot < m_generations.size() ? m_generations[slot] : 0; }
    // The span at slot as it was laid out, moves not applied.
    Span storedSpan(size_t slot) const;
    void store(const Node* node, const Span& span);
    std::vector<Move> m_moves;
    // The moves before m_folded composed into one: an offset of a span laid out with the
    // map (generation 0) at or after a shift's `from` moves by its delta (that of the last
    // such shift), so that most spans of a big page are read with one search rather than
    // one step a move. The last move stays out, as typing on in one place changes it.
    struct Shift {
        int from;
        int delta;
    };
    std::vector<Shift> m_shifts;
    size_t m_folded = 0;
    void fold();
    int m_generation = 0;
    int m_cursor = 0;
    const Node* m_lastReplaced = nullptr;
};

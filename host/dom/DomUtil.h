#pragma once
// Insertion into a page at its caret or selection.
#include "DomUtBase.h"

class DomUtil : public DomUtBase {
public:
    using DomUtBase::DomUtBase;

    // Parses markup (its first length characters; all of it when length < 0) as HTML and
    // inserts the nodes at the caret, splitting a text node there. The caret moves
    // after the inserted nodes and the selection is cleared. Returns the first
    // inserted node, or null when the markup yields none. Without a caret the nodes go
    // to the end of the body.
    // The host interface's choices: where the caret goes, whether the inserted nodes
    // are selected, whether markup is taken as plain text. This host does only what
    // the defaults choose, which is what every caller asks for; position is unused too.
    Node* insertSubTree(const QString& markup, int length, int position = -1, bool caretAfterInsertion = true,
                        bool selectInsertion = false, bool markupAsPlainText = false);
    // Wraps the selection in element (the selected nodes become its children); with no
    // selection the element is inserted at the caret.
    bool insertTag2Selection(Element* element, bool flag = true);

private:
    // The container and child index where a position lies, after splitting a text node
    // it points into.
    DomPosition containerPosition(const DomPosition& position);
};

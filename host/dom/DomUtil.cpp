/*
 * Inserts parsed markup or an element at a page's caret, or wraps the selected nodes in an
 * element. Both paths use containerPosition, which turns a caret or selection end into a container
 * and child index, splitting a text node when the point falls inside it. Afterwards the selection
 * is cleared and the caret placed after what was inserted.
 */
#include "DomUtil.h"

#include "PageSource.h"

#include <memory>

DomPosition DomUtil::containerPosition(const DomPosition& position)
{
    Node* node = position.node;
    // A null position, one from another document or one in a detached node falls back to the end
    // of the body, which is created when missing.
    if (!node || node->getOwnerDocument() != m_document || (node != m_document && !m_document->isAncestorOf(node))) {
        Element* body = m_document->getBODYElement(nullptr, true);
        return {body, body->childCount()};
    }
    if (node->getNodeType() != Node::TEXT_NODE)
        return {node, qBound(0, position.offset, node->childCount())};

    Node* parent = node->getParentNode();
    const int index = node->childIndex();
    // Offset 0 lies before the text node and an offset at or past its length lies after it;
    // otherwise the node is split at the offset and the position becomes index + 1.
    if (position.offset <= 0)
        return {parent, index};
    if (position.offset >= node->getNodeValue().size())
        return {parent, index + 1};
    PageSource::splitText(node, position.offset);
    return {parent, index + 1};
}

Node* DomUtil::insertSubTree(const QString& markup, int length, int, bool, bool, bool)
{
    if (!m_document)
        return nullptr;
    // The fragment shell is deleted on return, after its children have moved into the page.
    std::unique_ptr<DocumentFragment> fragment(
        m_document->parseFragment(length >= 0 ? markup.left(length) : markup));
    Node* first = fragment->getFirstChild();
    Node* last = fragment->getLastChild();
    if (!first)
        return nullptr;
    const DomPosition at = containerPosition(m_document->caret());
    at.node->insertBefore(fragment.get(), at.node->childAt(at.offset));
    m_document->clearSelection();
    // last was read before the insertion because the fragment is empty afterwards.
    m_document->setCaret({at.node, last->childIndex() + 1});
    return first;
}

bool DomUtil::insertTag2Selection(Element* element, bool)
{
    if (!m_document || !element || element->getOwnerDocument() != m_document)
        return false;
    if (!m_document->hasSelection()) {
        const DomPosition at = containerPosition(m_document->caret());
        at.node->insertBefore(element, at.node->childAt(at.offset));
        m_document->setCaret({at.node, element->childIndex() + 1});
        return true;
    }
    // Split the end first: splitting the start afterwards leaves the end's nodes alone.
    // The node after the end boundary stays the same node when the start is split.
    const DomPosition end = containerPosition(m_document->selectionEnd());
    Node* endAfter = end.node->childAt(end.offset);
    const DomPosition start = containerPosition(m_document->selectionStart());
    Node* startAt = start.node->childAt(start.offset);

    // Climb both boundaries to children of their common container; a partly selected
    // child is wrapped whole.
    Node* container = start.node;
    // Climbs from the start's container until it also contains the end's container.
    while (container && !container->isAncestorOf(end.node))
        container = container->getParentNode();
    if (!container)
        return false;
    auto childOf = [container](Node* n) {
        while (n && n->getParentNode() != container)
            n = n->getParentNode();
        return n;
    };
    Node* from = start.node == container ? startAt : childOf(start.node);
    // When the end lies in the container itself, the last wrapped node is the one before endAfter,
    // or the last child when the end is at the very end.
    Node* to = end.node != container ? childOf(end.node)
             : endAfter             ? endAfter->getPreviousSibling()
                                    : container->getLastChild();
    if (!from || !to || from->childIndex() > to->childIndex()) {
        // An empty or reversed selection wraps nothing: the element goes where it starts.
        container->insertBefore(element, startAt && startAt->getParentNode() == container ? startAt : nullptr);
    } else {
        Node* after = to->getNextSibling();
        for (Node* n = from; n != after;) {
            // Saves the sibling first, because appendChild moves n out of the container.
            Node* next = n->getNextSibling();
            element->appendChild(n);
            n = next;
        }
        container->insertBefore(element, after);
    }
    m_document->clearSelection();
    m_document->setCaret({container, element->childIndex() + 1});
    return true;
}

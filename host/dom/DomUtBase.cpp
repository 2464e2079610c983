/*
 * Maps the three host tag ids to tag names, and uses that map to create elements and collect
 * elements by id. It also removes page elements and reports where the selection starts; each
 * method does nothing useful when no page is bound.
 */
#include "DomUtBase.h"

// An unknown id yields an empty name, which callers treat as unknown.
QString DomUtBase::tagNameOf(int id)
{
    switch (id) {
    case TagImg: return QStringLiteral("img");
    case TagScript: return QStringLiteral("script");
    case TagSpan: return QStringLiteral("span");
    default: return {};
    }
}

bool DomUtBase::removeElement(Element* element)
{
    // Only an element of this page that has a parent is taken out and deleted; otherwise nothing
    // happens.
    if (!element || !m_document || element->getOwnerDocument() != m_document || !element->getParentNode())
        return false;
    delete element->getParentNode()->removeChild(element);
    return true;
}

Element* DomUtBase::createElementbyId(int id)
{
    const QString name = tagNameOf(id);
    return (m_document && !name.isEmpty()) ? m_document->createElement(name) : nullptr;
}

bool DomUtBase::isSelection(Node** node, int* offset) const
{
    // A selection needs both ends set; only its start is reported.
    if (!m_document || !m_document->hasSelection())
        return false;
    if (node)
        *node = m_document->selectionStart().node;
    if (offset)
        *offset = m_document->selectionStart().offset;
    return true;
}

int DomUtBase::getElementByTagId(NodeList& list, int id, bool, Node* node) const
{
    const QString name = tagNameOf(id);
    if (!node || name.isEmpty())
        return 0;
    int added = 0;
    // node is matched first, under the document's case rule, so it precedes its descendants in the
    // list.
    if (node->getNodeType() == Node::ELEMENT_NODE && node->namesMatch(node->getNodeName(), name)) {
        list.append(static_cast<Element*>(node));
        ++added;
    }
    const NodeList found = node->getElementsByTagName(name);
    for (Element* e : found.items()) {
        list.append(e);
        ++added;
    }
    return added;
}

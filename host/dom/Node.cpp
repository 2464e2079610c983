/*
 * Implements the node tree's links, value access and searches. Each parent keeps its children as a
 * doubly linked list (first and last child, next and previous sibling). insertBefore, removeChild
 * and unlink keep that list consistent, and tell the owning document through noteChange and
 * forgetPositionsIn. A node's value is found by its ValueKeeper tag: Plain nodes hold a QString or
 * undecoded length-prefixed UTF-8, Parsed nodes are asked through ParsedData, and the rest have
 * none. Subtree walks and deletion follow the links without recursion, and markup comes from
 * MarkupWriter.
 */
#include "Node.h"

#include "Document.h"
#include "DomParsers.h"
#include "MarkupWriter.h"
#include "PageSource.h"

#include <cstdint>
#include <cstring>


Node::~Node()
{
    deleteChildren();
}

// m_pooled is read before the destructor runs, since the object may not be touched afterwards;
// pooled memory is left for the pool to free.
void Node::operator delete(Node* node, std::destroying_delete_t)
{
    const bool pooled = node->m_pooled;
    node->~Node();
    if (!pooled)
        ::operator delete(node);
}

static_assert(sizeof(void*) != 8 || sizeof(Node) == 64, "a page's nodes: see the note on Node's fields");
static_assert(sizeof(void*) != 8 || sizeof(Text) == 96, "an XML text: its value, or its bytes until read");

// memcpy reads the int32 length whatever the pointer's alignment; clearing m_utf8 afterwards makes
// later reads return m_value as it stands.
void CharacterData::decodeValue() const
{
    std::int32_t length;
    std::memcpy(&length, m_utf8, sizeof length);
    m_value = DomParsers::textFromUtf8(m_utf8 + sizeof length, length);
    m_utf8 = nullptr;
}

// Plain values are handled inline by getNodeValue; for None keepers a shared static empty string
// lets a reference be returned with no storage.
const QString& Node::valueKeptElsewhere() const
{
    if (m_valueKeeper == ValueKeeper::Parsed)
        return static_cast<const ParsedData*>(this)->value();
    static const QString none;
    return none;
}

// Only a Plain value still undecoded is viewed in place; every other value is converted into made,
// which must outlive the returned view.
QByteArrayView Node::valueUtf8(QByteArray& made) const
{
    if (m_valueKeeper == ValueKeeper::Plain) {
        const auto* data = static_cast<const CharacterData*>(this);
        if (data->m_utf8) {
            std::int32_t length;
            std::memcpy(&length, data->m_utf8, sizeof length);
            return QByteArrayView(data->m_utf8 + sizeof length, length);
        }
    }
    made = getNodeValue().toUtf8();
    return made;
}

// A Plain value with pending bytes is decoded by this check.
bool Node::valueIsEmpty() const
{
    if (m_valueKeeper == ValueKeeper::Parsed)
        return static_cast<const ParsedData*>(this)->valueIsEmpty();
    return getNodeValue().isEmpty();
}

QStringView Node::valueView(QString& made) const
{
    if (m_valueKeeper == ValueKeeper::Parsed)
        return static_cast<const ParsedData*>(this)->valueView(made);
    return getNodeValue();
}

void Node::deleteChildren()
{
    // Deleted without recursion and without a work list: a node's children are spliced
    // in front of its next sibling before it goes, so a deep tree (a damaged file may
    // nest tens of thousands of levels) never exhausts the stack.
    Node* n = m_firstChild;
    m_firstChild = m_lastChild = nullptr;
    while (n) {
        Node* next = n->m_next;
        // With children A (holding a1, a2) and B, A's children are spliced before B, so the walk
        // goes A, a1, a2, B.
        if (n->m_firstChild) {
            n->m_lastChild->m_next = next;
            next = n->m_firstChild;
            // Cleared so that the child's own destructor, which calls deleteChildren, finds
            // nothing left to free.
            n->m_firstChild = n->m_lastChild = nullptr;
        }
        delete n;
        n = next;
    }
}

// Any type other than text or comment gets an empty name here unless a subclass overrides this.
QString Node::getNodeName() const
{
    switch (m_type) {
    case TEXT_NODE:
        return QStringLiteral("#text");
    case COMMENT_NODE:
        return QStringLiteral("#comment");
    default:
        return {};
    }
}

QString NamedData::getNodeName() const
{
    return m_name.isEmpty() ? Node::getNodeName() : m_name;
}

// Counts from the parent's first child, so the cost grows with the position.
int Node::childIndex() const
{
    if (!m_parent)
        return -1;
    int i = 0;
    for (Node* c = m_parent->m_firstChild; c != this; c = c->m_next)
        ++i;
    return i;
}

// An index past the end also gives null: with two children, index 2 steps twice and c becomes
// null.
Node* Node::childAt(int index) const
{
    if (index < 0)
        return nullptr;
    Node* c = m_firstChild;
    while (c && index-- > 0)
        c = c->m_next;
    return c;
}

int Node::childCount() const
{
    int n = 0;
    for (Node* c = m_firstChild; c; c = c->m_next)
        ++n;
    return n;
}

// True also when node is this node itself.
bool Node::isAncestorOf(const Node* node) const
{
    for (; node; node = node->m_parent)
        if (node == this)
            return true;
    return false;
}

// Does not notify the document; callers that need it do so.
void Node::unlink(Node* child)
{
    if (child->m_previous)
        child->m_previous->m_next = child->m_next;
    else
        m_firstChild = child->m_next;
    if (child->m_next)
        child->m_next->m_previous = child->m_previous;
    else
        m_lastChild = child->m_previous;
    child->m_parent = child->m_next = child->m_previous = nullptr;
}

void Node::setNodeValue(const QString& value)
{
    if (m_valueKeeper == ValueKeeper::Plain) {
        auto* data = static_cast<CharacterData*>(this);
        // m_utf8 is cleared too, or value() would decode the old bytes over the new value.
        data->m_value = value;
        data->m_utf8 = nullptr;
    } else if (m_valueKeeper == ValueKeeper::Parsed) {
        static_cast<ParsedData*>(this)->setValue(value);
    } else {
        return;
    }
    if (m_owner)
        m_owner->noteChange(this);
}

Node* Node::appendChild(Node* child)
{
    return insertBefore(child, nullptr);
}

Node* Node::insertBefore(Node* child, Node* ref)
{
    // Also null when child is a document node or ref is not a child of this node; a child with
    // children is refused when it is this node or an ancestor.
    if (!child || child == ref || child->m_owner != m_owner || (child->m_firstChild && child->isAncestorOf(this)))
        return nullptr;
    if (child->m_type == DOCUMENT_NODE)
        return nullptr;
    if (ref && ref->m_parent != this)
        return nullptr;
    if (child->m_type == DOCUMENT_FRAGMENT_NODE) {
        // A fragment hands over its children and stays empty.
        Node* first = child->m_firstChild;
        while (Node* c = child->m_firstChild) {
            child->unlink(c);
            insertBefore(c, ref);
        }
        return first;
    }
    // Going through removeChild lets the old parent's document hear of the move before the links
    // are rewritten.
    if (child->m_parent)
        child->m_parent->removeChild(child);
    child->m_parent = this;
    child->m_next = ref;
    child->m_previous = ref ? ref->m_previous : m_lastChild;
    if (child->m_previous)
        child->m_previous->m_next = child;
    else
        m_firstChild = child;
    if (ref)
        ref->m_previous = child;
    else
        m_lastChild = child;
    if (m_owner)
        m_owner->noteChange(this);
    return child;
}

Node* Node::removeChild(Node* child)
{
    if (!child || child->m_parent != this)
        return nullptr;
    // The document is told while child still sits in the tree.
    if (m_owner) {
        m_owner->forgetPositionsIn(child);
        m_owner->noteChange(this);
    }
    unlink(child);
    return child;
}

bool Node::namesMatch(const QString& a, const QString& b) const
{
    // Nodes without an owner compare exactly.
    if (m_owner && m_owner->isHtml())
        return a.compare(b, Qt::CaseInsensitive) == 0;
    return a == b;
}

Element* Node::getChildNodeByTagName(const QString& name, int index) const
{
    if (index < 1)
        return nullptr;
    for (Node* c = m_firstChild; c; c = c->m_next) {
        // index counts only matching elements: index 2 returns the second match.
        if (c->m_type == ELEMENT_NODE && namesMatch(static_cast<const Element*>(c)->getTagName(), name) && --index == 0)
            return static_cast<Element*>(c);
    }
    return nullptr;
}

// The first descendant, in document order, for which found is true; walked without
// recursion.
template <typename Found>
const Node* Node::findDescendant(Found found) const
{
    const Node* n = m_firstChild;
    while (n) {
        if (found(n))
            return n;
        if (n->m_firstChild) {
            n = n->m_firstChild;
            continue;
        }
        // After a leaf, climb until a node has a next sibling, stopping at this node so the walk
        // never leaves the subtree.
        while (n && n != this && !n->m_next)
            n = n->m_parent;
        n = (n && n != this) ? n->m_next : nullptr;
    }
    return nullptr;
}

// Visits every descendant in document order.
template <typename Visit>
void Node::forEachDescendant(Visit visit) const
{
    findDescendant([&](const Node* n) {
        visit(n);
        // Returning false keeps the walk going to the last descendant.
        return false;
    });
}

Element* Node::getFirstElementByTagName(const QString& name) const
{
    const Node* first = findDescendant([&](const Node* n) {
        return n->m_type == ELEMENT_NODE && namesMatch(static_cast<const Element*>(n)->getTagName(), name);
    });
    // The search runs on const nodes, but the caller gets a mutable element; a null result passes
    // through.
    return const_cast<Element*>(static_cast<const Element*>(first));
}

NodeList Node::getElementsByTagName(const QString& name) const
{
    NodeList list;
    forEachDescendant([&](const Node* n) {
        if (n->m_type == ELEMENT_NODE && namesMatch(static_cast<const Element*>(n)->getTagName(), name))
            list.append(const_cast<Element*>(static_cast<const Element*>(n)));
    });
    return list;
}

QString Node::getTextContent() const
{
    if (m_type == TEXT_NODE)
        return getNodeValue();
    QString text;
    QString made;
    // Only text descendants count, so comments are left out; made is scratch reused by each
    // valueView, whose view is appended before the next call overwrites it.
    forEachDescendant([&](const Node* n) {
        if (n->m_type == TEXT_NODE)
            text += n->valueView(made);
    });
    return text;
}

QString Node::getChildSource() const
{
    return MarkupWriter::write(this, false);
}

QString Node::getSource() const
{
    return MarkupWriter::write(this, true);
}

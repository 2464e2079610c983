#pragma once
// The host's document model: a small owned node tree. Every node belongs to one
// document; a parent owns its children (deleting a node deletes its subtree).
//
// Names are compared with case in XML documents and without case in HTML pages, the
// way the host's parsers produce them.
#include <QByteArrayView>
#include <QString>

#include <cstdint>
#include <new>

class Document;
class Element;
class NodeList;

class Node {
public:
    enum NodeType {
        ELEMENT_NODE = 1,
        TEXT_NODE = 3,
        PROCESSING_INSTRUCTION_NODE = 7,
        COMMENT_NODE = 8,
        DOCUMENT_NODE = 9,
        DOCUMENT_TYPE_NODE = 10,
        DOCUMENT_FRAGMENT_NODE = 11,
    };

    virtual ~Node();
    // Runs the destructor, then frees the memory, unless the node lives in its document's
    // pool (Document::createInPool), which frees it with the document.
    void operator delete(Node* node, std::destroying_delete_t);
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    NodeType getNodeType() const { return m_type; }
    // The element's tag as written, "#text", "#comment", "#document", the target of a
    // processing instruction, or the doctype's name.
    virtual QString getNodeName() const;
    // The data of a text, comment, processing instruction or doctype; empty otherwise.
    // A text read from XML is kept as its UTF-8 bytes, and one read from a page as the
    // stretch of the page's text it was read from, until this first reads it, so a
    // document is read by one thread at a time.
    const QString& getNodeValue() const;
    // The value as UTF-8: the bytes kept while it has not been read as text, which stays
    // unread; otherwise made holds the text's conversion and the view points into it.
    // For a reader that takes many values once each and decodes few of them.
    QByteArrayView valueUtf8(QByteArray& made) const;
    // The value without making it: a text of a page not read yet is seen where the page
    // holds it (or decoded into made), any other value as it stands. For readers that
    // walk every text of a big page once; the view lasts until the node changes.
    QStringView valueView(QString& made) const;
    // Whether the value is empty, without making it.
    bool valueIsEmpty() const;
    // Sets the value of a node that carries one (see getNodeValue); others ignore it.
    void setNodeValue(const QString& value);

    Document* getOwnerDocument() const { return m_owner; }
    Node* getParentNode() const { return m_parent; }
    Node* getFirstChild() const { return m_firstChild; }
    Node* getLastChild() const { return m_lastChild; }
    Node* getNextSibling() const { return m_next; }
    Node* getPreviousSibling() const { return m_previous; }
    bool hasChildNodes() const { return m_firstChild != nullptr; }
    int childIndex() const;   // position among the parent's children, -1 without parent
    Node* childAt(int index) const;
    int childCount() const;

    // Takes ownership of child, moving it from its old parent. Returns child, or null
    // when child is null, belongs to another document or is this node or an ancestor.
    Node* appendChild(Node* child);
    // Appends a node that this node's document has just made and that has no parent
    // and no children yet: a reader's way, without appendChild's checks.
    void appendNew(Node* child)
    {
        child->m_parent = this;
        child->m_previous = m_lastChild;
        if (m_lastChild)
            m_lastChild->m_next = child;
        else
            m_firstChild = child;
        m_lastChild = child;
    }
    // Inserts child before ref (a child of this node); a null ref appends.
    Node* insertBefore(Node* child, Node* ref);
    // Detaches child; the caller owns it afterwards. Null when it is not a child.
    Node* removeChild(Node* child);

    // The index-th (1-based) direct child element whose name matches; null if none.
    Element* getChildNodeByTagName(const QString& name, int index = 1) const;
    // Every descendant element whose name matches, in document order.
    NodeList getElementsByTagName(const QString& name) const;
    // The first of them, without walking on past it; null if none.
    Element* getFirstElementByTagName(const QString& name) const;

    // Markup of the node's children, and of the node itself.
    QString getChildSource() const;
    QString getSource() const;
    // The text of every descendant text node, concatenated.
    QString getTextContent() const;

    bool namesMatch(const QString& a, const QString& b) const;

    // A number a view keeps in the node for finding what it knows of it (its place in the
    // view's own table) without a lookup by address; -1 until a view sets it. One view at
    // a time uses it, and checks what it finds.
    int viewSlot() const { return m_viewSlot; }
    void setViewSlot(int slot) const { m_viewSlot = slot; }
    bool isAncestorOf(const Node* node) const;

protected:
    // Where a node keeps its value: none (elements, documents), a CharacterData, or a
    // ParsedData, which reads it from the page when first asked.
    enum class ValueKeeper : std::uint8_t { None, Plain, Parsed };
    Node(NodeType type, Document* owner, ValueKeeper keeper = ValueKeeper::None)
        : m_type(type), m_valueKeeper(keeper), m_owner(owner) {}
    void setOwner(Document* owner) { m_owner = owner; }

private:
    friend class Document;
    void unlink(Node* child);
    void deleteChildren();
    template <typename Found> const Node* findDescendant(Found found) const;
    template <typename Visit> void forEachDescendant(Visit visit) const;
    const QString& valueKeptElsewhere() const;

    // A page has a million nodes or more: Node is kept to 64 bytes on 64-bit systems
    // (the vtable, these four bytes and the view slot, the owner, five links), and the
    // subclasses keep their flags in m_bits rather than in fields of their own.
    NodeType m_type : 8;
    bool m_pooled = false;
    ValueKeeper m_valueKeeper;
protected:
    // Flags of the subclass (Element, ParsedElement, ParsedData), in the padding beside
    // the type.
    mutable std::uint8_t m_bits = 0;
private:
    mutable std::int32_t m_viewSlot = -1;
    Document* m_owner;
    Node* m_parent = nullptr;
    Node* m_firstChild = nullptr;
    Node* m_lastChild = nullptr;
    Node* m_next = nullptr;
    Node* m_previous = nullptr;
};

// Comments, processing instructions, the doctype and texts made by a program or read
// from XML carry their value.
class CharacterData : public Node {
public:
    CharacterData(NodeType type, Document* owner, QString value)
        : Node(type, owner, ValueKeeper::Plain), m_value(std::move(value)) {}

private:
    friend class Node;
    friend class Document;
    const QString& value() const
    {
        if (m_utf8)
            decodeValue();
        return m_value;
    }
    void decodeValue() const;

    mutable QString m_value;
    // A value not read yet: its length in bytes (an int32), then its UTF-8 bytes, kept
    // by the document (Document::createTextInPool).
    mutable const char* m_utf8 = nullptr;
};

// A text node: its value alone.
class Text : public CharacterData {
public:
    Text(Document* owner, QString value) : CharacterData(TEXT_NODE, owner, std::move(value)) {}
};

// A processing instruction (its target) or doctype made by a program, with its name.
class NamedData : public CharacterData {
public:
    NamedData(NodeType type, Document* owner, QString value, QString name)
        : CharacterData(type, owner, std::move(value)), m_name(std::move(name)) {}
    QString getNodeName() const override;

private:
    QString m_name;
};

inline const QString& Node::getNodeValue() const
{
    if (m_valueKeeper == ValueKeeper::Plain)
        return static_cast<const CharacterData*>(this)->value();
    return valueKeptElsewhere();
}

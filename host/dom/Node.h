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
    // A text read from XML is kept as its UTF-8 bytes until this first reads it, so a
    // document is read by one thread at a time.
    const QString& getNodeValue() const
    {
        if (m_utf8)
            decodeValue();
        return m_value;
    }
    // The value as UTF-8: the bytes kept while it has not been read as text, which stays
    // unread; otherwise made holds the text's conversion and the view points into it.
    // For a reader that takes many values once each and decodes few of them.
    QByteArrayView valueUtf8(QByteArray& made) const;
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
    Node(NodeType type, Document* owner, QString value = QString())
        : m_type(type), m_owner(owner), m_value(std::move(value)) {}
    void setOwner(Document* owner) { m_owner = owner; }
    // The value as UTF-8 bytes kept by the document (Document::createTextInPool).
    void setPooledUtf8Value(const char* bytes) { m_utf8 = bytes; }

private:
    friend class Document;
    void unlink(Node* child);
    void deleteChildren();
    template <typename Found> const Node* findDescendant(Found found) const;
    template <typename Visit> void forEachDescendant(Visit visit) const;
    void decodeValue() const;

    NodeType m_type : 8;
    bool m_pooled = false;
protected:
    // An element's attributes were set or removed since the reader made it (in the
    // padding beside the type; Element keeps it).
    bool m_attributesEdited = false;
private:
    mutable std::int32_t m_viewSlot = -1;
    Document* m_owner;
    mutable QString m_value;
    // A value not read yet: its length in bytes (an int32), then its UTF-8 bytes.
    mutable const char* m_utf8 = nullptr;
    Node* m_parent = nullptr;
    Node* m_firstChild = nullptr;
    Node* m_lastChild = nullptr;
    Node* m_next = nullptr;
    Node* m_previous = nullptr;
};

// A text node: its value alone.
class Text : public Node {
public:
    Text(Document* owner, QString value) : Node(TEXT_NODE, owner, std::move(value)) {}
};

// Comments, processing instructions and the doctype carry their value and a name.
class CharacterData : public Node {
public:
    CharacterData(NodeType type, Document* owner, QString value, const QString& name = QString())
        : Node(type, owner, std::move(value)), m_name(name) {}
    QString getNodeName() const override;

private:
    QString m_name; // target of a processing instruction, name of a doctype
};

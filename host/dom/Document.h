#pragma once
// A document of the host's model: a scratch XML document of the module (names compared
// with case) or an HTML page (names without case) with a caret, an optional selection
// and the views that show it.
#include "Element.h"
#include "NodeList.h"
#include "NodePool.h"

#include <functional>
#include <memory>
#include <unordered_set>
#include <vector>

struct PageOrigin;

// A point in a document: inside a text node (offset in characters) or between the
// children of any other node (offset = index of the child that follows).
struct DomPosition {
    Node* node = nullptr;
    int offset = 0;
    bool isNull() const { return node == nullptr; }
};

class DocumentFragment : public Node {
public:
    explicit DocumentFragment(Document* owner) : Node(DOCUMENT_FRAGMENT_NODE, owner) {}
    QString getNodeName() const override { return QStringLiteral("#document-fragment"); }

protected:
    DocumentFragment(NodeType type, Document* owner) : Node(type, owner) {}
};

class Document : public DocumentFragment {
public:
    enum Kind { Xml, Html };
    using ViewListener = std::function<void(void* view, long hint, void* object)>;

    explicit Document(const QString& name, Kind kind = Xml);
    ~Document() override;

    QString getNodeName() const override { return QStringLiteral("#document"); }
    const QString& getName() const { return m_name; }
    Kind kind() const { return m_kind; }
    bool isHtml() const { return m_kind == Html; }

    Element* createElement(const QString& tagName);
    Node* createTextNode(const QString& text);
    Node* createComment(const QString& text);
    Node* createProcessingInstruction(const QString& target, const QString& data);
    DocumentFragment* createDocumentFragment();
    // For the markup readers, which make thousands of nodes at once: the node's memory
    // comes from the document's pool and returns to the system only with the document
    // (deleting the node runs its destructor). No node of the pool may outlive the document.
    template <typename T, typename... Args>
    T* createInPool(Args&&... args)
    {
        T* node = new (m_pool.allocate(sizeof(T), alignof(T))) T(std::forward<Args>(args)...);
        node->m_pooled = true;
        return node;
    }
    // A text node whose value is utf8 (valid UTF-8), kept in the pool and made text only
    // when first read.
    Node* createTextInPool(QByteArrayView utf8);
    // Keeps a name until the document goes, for the elements and attributes that share
    // it: the same for every call with that name.
    const QString* keepName(const QString& name);

    // Parses markup and appends the nodes it yields to parent (the document when null).
    // XML documents use the XML reader, pages the HTML parser. Malformed input yields the
    // nodes read before the fault. Returns the number of top-level nodes added.
    int createNodes(const QString& text, int length, Node* parent, bool flag);
    // Whether the last createNodes read its markup to the end without a fault (always
    // true for pages, whose parser mends what it meets).
    bool parsedToTheEnd() const { return m_parsedToTheEnd; }
    // Same as createNodes for a file's or an answer's UTF-8 bytes, read as
    // CFileEngineer::UTF8ToUnicode would convert them (a leading byte-order mark skipped,
    // bad sequences replaced), but without converting valid text to UTF-16 and back
    // before the parser sees it.
    int createNodesFromUtf8(const QByteArray& bytes, Node* parent = nullptr);
    // Same, for a page: parses an HTML fragment into a new fragment owned by the caller.
    DocumentFragment* parseFragment(const QString& markup);

    // The character encoding a page file is written in (an iconv name such as "CP932");
    // empty for UTF-8. HtmlPageFile sets it to the encoding the file was read in.
    const QByteArray& encoding() const { return m_encoding; }
    void setEncoding(const QByteArray& encoding) { m_encoding = encoding; }
    // The file text the page was read from and which of it its nodes still share, so that
    // saving copies the file's own bytes for everything not edited; null for a page
    // made in memory.
    const std::shared_ptr<const PageOrigin>& origin() const { return m_origin; }
    void setOrigin(std::shared_ptr<const PageOrigin> origin) { m_origin = std::move(origin); }

    // Edit recording (undo) is the editor's; scratch documents switch it off.
    void enableRecord(bool enable) { m_recording = enable; }
    bool isRecording() const { return m_recording; }

    // The first top-level element.
    Element* getDocumentElement() const;
    // The page's body; created (with html) when asked to and missing.
    Element* getBODYElement(Element* from = nullptr, bool create = false);
    // The page's head; created when asked to and missing.
    Element* getHeadElement(bool create);

    // Caret and selection of a page. An unset caret means the end of the body.
    DomPosition caret() const { return m_caret; }
    void setCaret(const DomPosition& position) { m_caret = position; }
    bool hasSelection() const { return !m_selectionStart.isNull() && !m_selectionEnd.isNull(); }
    DomPosition selectionStart() const { return m_selectionStart; }
    DomPosition selectionEnd() const { return m_selectionEnd; }
    void setSelection(const DomPosition& start, const DomPosition& end);
    void clearSelection();

    // Where the tree changed, for views that redraw only that: while tracking is on,
    // every change to a node in the document (children, value, attributes) is noted,
    // and takeChangedRoot gives the node whose subtree holds all of them since the last
    // call (null for none), forgetting them. Off by default: readers building a whole
    // page need no record.
    void trackChanges(bool on);
    Node* takeChangedRoot();
    void noteChange(Node* node)
    {
        if (m_tracking)
            noteTrackedChange(node);
    }

    // Views of the page: updateAllViews calls every listener.
    int addViewListener(ViewListener listener);
    void removeViewListener(int id);
    void notifyViews(void* view, long hint, void* object);

private:
    friend class Node;
    // A subtree is leaving the document: positions inside it move to where it stood.
    void forgetPositionsIn(Node* subtree);
    void noteTrackedChange(Node* node);

    QString m_name;
    Kind m_kind;
    QByteArray m_encoding;
    std::shared_ptr<const PageOrigin> m_origin;
    bool m_recording = true;
    bool m_parsedToTheEnd = true;
    bool m_tracking = false;
    Node* m_changed = nullptr;
    DomPosition m_caret;
    DomPosition m_selectionStart;
    DomPosition m_selectionEnd;
    std::vector<std::pair<int, ViewListener>> m_views;
    int m_nextViewId = 1;
    NodePool m_pool;
    std::unordered_set<QString> m_keptNames; // nodes of the set stay where they are
};

/*
 * Implements the document. It makes nodes on the heap or in the document's pool, and parses markup
 * into a parent chosen by createNodes or createNodesFromUtf8. It finds or creates html, head and
 * body, and keeps the caret and selection. It also holds the view listener list and a change
 * tracker that narrows every noted change to one common ancestor. Pooled nodes and kept names live
 * as long as the document, so the destructor must remove the children before the members go.
 */
#include "Document.h"

#include "CFileEngineer.h"
#include "DomParsers.h"

#include <cstdint>
#include <cstring>
#include <utility>

Document::Document(const QString& name, Kind kind)
    : DocumentFragment(DOCUMENT_NODE, nullptr), m_name(name), m_kind(kind)
{
    // The base is built with no owner, so the document is made its own owner here; createNodes
    // relies on this when it checks that the parent's owner is this document.
    setOwner(this);
}

Document::~Document()
{
    // The Node base destructor runs only after m_pool and m_keptNames are destroyed, so the
    // children must be deleted here.
    deleteChildren(); // while the pool that may hold them is still there
}

const QString* Document::keepName(const QString& name)
{
    // For a name already kept, insert returns the existing entry, so every call with equal text
    // yields the same pointer.
    return &*m_keptNames.insert(name).first;
}

Element* Document::createElement(const QString& tagName)
{
    return new Element(this, tagName);
}

Node* Document::createTextNode(const QString& text)
{
    return new Text(this, text);
}

Node* Document::createTextInPool(QByteArrayView utf8)
{
    // A long text would not fit a block (and would waste most of one): made text at once.
    if (utf8.size() > qsizetype(NodePool::kBlockSize / 8))
        return createInPool<Text>(this, DomParsers::textFromUtf8(utf8.data(), utf8.size()));
    // Pool layout: a 32-bit length followed by the bytes, aligned to 1, so the length is copied
    // with memcpy rather than stored through an int pointer; "abc" takes 7 bytes, the length 3 and
    // then a, b, c.
    const auto length = std::int32_t(utf8.size());
    auto* bytes = static_cast<char*>(m_pool.allocate(sizeof length + size_t(length), 1));
    std::memcpy(bytes, &length, sizeof length);
    std::memcpy(bytes + sizeof length, utf8.data(), size_t(length));
    // The node starts with an empty value; its text comes from m_utf8 when first read.
    Text* node = createInPool<Text>(this, QString());
    node->m_utf8 = bytes;
    return node;
}

Node* Document::createComment(const QString& text)
{
    return new CharacterData(COMMENT_NODE, this, text);
}

Node* Document::createProcessingInstruction(const QString& target, const QString& data)
{
    return new NamedData(PROCESSING_INSTRUCTION_NODE, this, data, target);
}

DocumentFragment* Document::createDocumentFragment()
{
    return new DocumentFragment(this);
}

int Document::createNodes(const QString& text, int length, Node* parent, bool)
{
    // A parent belonging to another document is refused, and no nodes are added.
    if (parent && parent->getOwnerDocument() != this)
        return 0;
    if (!parent)
        parent = this;
    // A negative length, or one past the end, means the whole text; length 3 on "<a/>x" parses
    // "<a/".
    const QString markup = (length >= 0 && length < text.size()) ? text.left(length) : text;
    // Reset before each parse: the HTML path never clears it, and the XML reader writes through
    // the pointer.
    m_parsedToTheEnd = true;
    return isHtml() ? DomParsers::parseHtml(this, parent, markup)
                    : DomParsers::parseXml(this, parent, markup, &m_parsedToTheEnd);
}

int Document::createNodesFromUtf8(const QByteArray& bytes, Node* parent)
{
    if (parent && parent->getOwnerDocument() != this)
        return 0;
    if (!parent)
        parent = this;
    // The conversion skips one byte-order mark and QString::fromUtf8 a second one; valid
    // text after them comes back from UTF-16 byte for byte, so the parser can read it as
    // it stands. Anything else takes the conversion, which replaces bad sequences.
    QByteArrayView text(bytes);
    // Skips at most two marks: EF BB BF EF BB BF 3C leaves the view starting at '<'.
    for (int i = 0; i < 2 && text.startsWith("\xEF\xBB\xBF"); ++i)
        text = text.sliced(3);
    // Pages and invalid XML bytes, such as a lone 0xFF, take the full bytes through the conversion
    // and createNodes instead of the sliced view.
    if (isHtml() || !text.isValidUtf8()) {
        const QString converted = CFileEngineer::UTF8ToUnicode(bytes);
        return createNodes(converted, int(converted.size()), parent, false);
    }
    m_parsedToTheEnd = true;
    return DomParsers::parseXmlUtf8(this, parent, text, &m_parsedToTheEnd);
}

DocumentFragment* Document::parseFragment(const QString& markup)
{
    DocumentFragment* fragment = createDocumentFragment();
    // Length -1 parses all of markup; the fragment belongs to this document, so createNodes
    // accepts it, and it comes back empty when nothing parses.
    createNodes(markup, -1, fragment, false);
    return fragment;
}

Element* Document::getDocumentElement() const
{
    // Comments and processing instructions before the root are skipped.
    for (Node* c = getFirstChild(); c; c = c->getNextSibling())
        if (c->getNodeType() == ELEMENT_NODE)
            return static_cast<Element*>(c);
    return nullptr;
}

Element* Document::getBODYElement(Element* from, bool create)
{
    // With from given, only its subtree is searched for a body.
    Node* scope = from ? static_cast<Node*>(from) : this;
    if (Element* body = scope->getFirstElementByTagName(QStringLiteral("body")))
        return body;
    if (!create)
        return nullptr;
    Element* html = getDocumentElement();
    // When the first top-level element is not html under this document's case rule, a new html is
    // appended after the existing children rather than reused.
    if (!html || !namesMatch(html->getTagName(), QStringLiteral("html")))
        html = static_cast<Element*>(appendChild(createElement(QStringLiteral("html"))));
    return static_cast<Element*>(html->appendChild(createElement(QStringLiteral("body"))));
}

Element* Document::getHeadElement(bool create)
{
    if (Element* head = getFirstElementByTagName(QStringLiteral("head")))
        return head;
    if (!create)
        return nullptr;
    Element* html = getDocumentElement();
    if (!html || !namesMatch(html->getTagName(), QStringLiteral("html")))
        html = static_cast<Element*>(appendChild(createElement(QStringLiteral("html"))));
    // head goes before html's current first child, so it precedes an existing body.
    return static_cast<Element*>(html->insertBefore(createElement(QStringLiteral("head")), html->getFirstChild()));
}

void Document::setSelection(const DomPosition& start, const DomPosition& end)
{
    // Stored as given: the order of start and end is not checked.
    m_selectionStart = start;
    m_selectionEnd = end;
}

void Document::clearSelection()
{
    m_selectionStart = m_selectionEnd = DomPosition();
}

void Document::forgetPositionsIn(Node* subtree)
{
    if (m_caret.isNull() && m_selectionStart.isNull() && m_selectionEnd.isNull())
        return; // scratch documents have no positions; skip the walk
    // The slot the subtree fills in its parent, read before it is removed.
    const DomPosition where{subtree->getParentNode(), subtree->childIndex()};
    // Positions inside the subtree collapse to that slot. Child-index positions in the same parent
    // past it shift down by one: with child 1 removed, {parent,3} becomes {parent,2} and
    // {parent,1} stays.
    auto fix = [&](DomPosition& p) {
        if (p.node && subtree->isAncestorOf(p.node))
            p = where;
        else if (p.node == where.node && p.node && p.node->getNodeType() != TEXT_NODE && p.offset > where.offset)
            --p.offset;
    };
    fix(m_caret);
    fix(m_selectionStart);
    fix(m_selectionEnd);
}

int Document::addViewListener(ViewListener listener)
{
    // Ids start at 1 and are never reused, so removing an unknown id does nothing.
    const int id = m_nextViewId++;
    m_views.emplace_back(id, std::move(listener));
    return id;
}

void Document::removeViewListener(int id)
{
    std::erase_if(m_views, [id](const auto& v) { return v.first == id; });
}

void Document::notifyViews(void* view, long hint, void* object)
{
    // Listeners added during the calls are not called this round, and removed ones still are.
    const auto views = m_views; // a listener may remove itself
    for (const auto& v : views)
        v.second(view, hint, object);
}

void Document::trackChanges(bool on)
{
    m_tracking = on;
    // Switching either way drops any pending changed root.
    m_changed = nullptr;
}

Node* Document::takeChangedRoot()
{
    return std::exchange(m_changed, nullptr);
}

// Computes the lowest common ancestor of the new node and m_changed by lifting the deeper one to
// equal depth and then climbing both together. A text node under body (depth 3) combined with head
// (depth 2) lifts the text to body, then body and head meet at html.
void Document::noteTrackedChange(Node* node)
{
    // Nodes outside the tree (a fragment being built) change nothing shown.
    int depth = 0;
    const Node* root = node;
    for (; root->getParentNode(); root = root->getParentNode())
        ++depth;
    // The walk ended at a root other than this document, so the node is detached.
    if (root != this)
        return;
    if (!m_changed) {
        m_changed = node;
        return;
    }
    int other = 0;
    for (const Node* n = m_changed; n->getParentNode(); n = n->getParentNode())
        ++other;
    Node* a = node;
    Node* b = m_changed;
    for (; depth > other; --depth)
        a = a->getParentNode();
    for (; other > depth; --other)
        b = b->getParentNode();
    while (a != b) {
        a = a->getParentNode();
        b = b->getParentNode();
    }
    m_changed = a;
}

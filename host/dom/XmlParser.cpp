#include "DomParsers.h"

#include "Document.h"

#include <QStringDecoder>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// XML is read with libxml2's SAX interface straight into the host's nodes: it reads the
// service's answers several times faster than a stream reader, which matters because
// every search waits for it. No tree of libxml2's own is built.

namespace {

QString fromUtf8(const char* bytes, qsizetype length)
{
    return DomParsers::textFromUtf8(bytes, length);
}

// Null (a processing instruction without data, say) gives the null text.
QString fromUtf8(const xmlChar* bytes)
{
    if (!bytes)
        return {};
    const auto* chars = reinterpret_cast<const char*>(bytes);
    return fromUtf8(chars, qsizetype(std::strlen(chars)));
}

// Element and attribute names repeat through a document: each distinct name is made
// once, kept by the document, and shared by every node that carries it. The parser hands
// every name out of its own dictionary, one address per distinct name for the whole
// parse, so the addresses are the key and no name is hashed or compared here.
class NameTable {
public:
    explicit NameTable(Document* document) : m_document(document), m_slots(64) {}

    const QString* get(const xmlChar* prefix, const xmlChar* local)
    {
        if (2 * (m_used + 1) > m_slots.size())
            grow();
        Slot& slot = find(prefix, local);
        if (!slot.local) {
            slot = {prefix, local,
                    m_document->keepName(prefix ? fromUtf8(prefix) + QLatin1Char(':') + fromUtf8(local)
                                                : fromUtf8(local))};
            ++m_used;
        }
        return slot.name;
    }

private:
    struct Slot {
        const xmlChar* prefix = nullptr;
        const xmlChar* local = nullptr; // null: the slot is free
        const QString* name = nullptr;
    };

    // Open addressing over a power-of-two table kept at most half full.
    Slot& find(const xmlChar* prefix, const xmlChar* local)
    {
        const size_t mask = m_slots.size() - 1;
        const auto key = (reinterpret_cast<uintptr_t>(local) ^ (reinterpret_cast<uintptr_t>(prefix) << 1))
            * uintptr_t(0x9E3779B97F4A7C15ull);
        for (size_t i = size_t(key >> 32) & mask;; i = (i + 1) & mask) {
            Slot& slot = m_slots[i];
            if (!slot.local || (slot.local == local && slot.prefix == prefix))
                return slot;
        }
    }

    void grow()
    {
        std::vector<Slot> old(m_slots.size() * 2);
        old.swap(m_slots);
        for (Slot& slot : old)
            if (slot.local)
                find(slot.prefix, slot.local) = std::move(slot);
    }

    Document* m_document;
    std::vector<Slot> m_slots;
    size_t m_used = 0;
};

struct Reader {
    Reader(Document* d, Node* parent) : document(d), root(parent), current(parent), names(d) {}

    Document* document;
    Node* const root; // where the nodes read go
    // The innermost open element (root when none is open). Every element enclosing it
    // holds an element, the open one, so only the innermost one needs the flag.
    Node* current;
    bool currentHasElement = true; // whitespace text in it is layout
    NameTable names;
    std::string text;         // character data not yet made into a node (UTF-8)
    bool skipWrapper = false; // a fragment's neutral wrapper element
    bool refused = false;     // stopped at a DTD
    int added = 0;

    void append(Node* node)
    {
        current->appendChild(node);
        if (current == root)
            ++added;
    }

    // XML's whitespace: space, tab, line feed, carriage return. Layout is mostly runs of
    // spaces, taken eight at a time.
    static bool blank(const char* chars, size_t length)
    {
        const char* const end = chars + length;
        while (chars < end) {
            std::uint64_t word;
            if (end - chars >= 8 && (std::memcpy(&word, chars, 8), word == 0x2020202020202020ull)) {
                chars += 8;
                continue;
            }
            const char c = *chars++;
            if (c != ' ' && c != '\t' && c != '\n' && c != '\r')
                return false;
        }
        return true;
    }

    static bool blank(const QString& text)
    {
        for (const QChar c : text)
            if (c != u' ' && c != u'\t' && c != u'\n' && c != u'\r')
                return false;
        return true;
    }

    // Makes the pending character data a text node. Whitespace alone is layout when it
    // stands next to an element: before a start tag, or anywhere in an element that
    // already holds elements.
    void flushText(bool beforeStartTag)
    {
        if (text.empty())
            return;
        if (!((beforeStartTag || currentHasElement) && blank(text.data(), text.size()))) {
            Node* last = current->getLastChild();
            if (last && last->getNodeType() == Node::TEXT_NODE)
                last->setNodeValue(last->getNodeValue() + fromUtf8(text.data(), qsizetype(text.size())));
            else
                append(document->createTextInPool(QByteArrayView(text.data(), qsizetype(text.size()))));
        }
        text.clear(); // keeps the buffer for the next run of character data
    }

    // Whitespace kept before the first child element (next to a comment, say) is
    // layout too once the element turns out to hold elements.
    static void dropLeadingLayoutWhitespace(Node* parent)
    {
        for (Node* c = parent->getFirstChild(); c && c->getNodeType() != Node::ELEMENT_NODE;) {
            Node* next = c->getNextSibling();
            if (c->getNodeType() == Node::TEXT_NODE && blank(c->getNodeValue()))
                delete parent->removeChild(c);
            c = next;
        }
    }

    static Reader& of(void* ctx) { return *static_cast<Reader*>(static_cast<xmlParserCtxtPtr>(ctx)->_private); }

    static void startElement(void* ctx, const xmlChar* local, const xmlChar* prefix, const xmlChar*,
                             int namespaceCount, const xmlChar** namespaces, int attributeCount, int,
                             const xmlChar** attributes)
    {
        Reader& r = of(ctx);
        r.flushText(true);
        if (r.skipWrapper) {
            r.skipWrapper = false;
            r.currentHasElement = false;
            return;
        }
        Element* e = r.document->createInPool<Element>(r.document, r.names.get(prefix, local));
        // Namespace declarations are attributes like any other: names are kept as
        // written and no namespace is resolved.
        for (int i = 0; i < namespaceCount; ++i) {
            const xmlChar* nsPrefix = namespaces[2 * i];
            const xmlChar* uri = namespaces[2 * i + 1];
            e->setAttribute(nsPrefix ? *r.names.get(reinterpret_cast<const xmlChar*>("xmlns"), nsPrefix)
                                     : QStringLiteral("xmlns"),
                            fromUtf8(uri));
        }
        for (int i = 0; i < attributeCount; ++i) {
            const xmlChar* const* a = attributes + 5 * i;
            const auto* value = reinterpret_cast<const char*>(a[3]);
            e->setAttribute(*r.names.get(a[1], a[0]), fromUtf8(value, a[4] - a[3]));
        }
        r.append(e);
        r.current = e;
        r.currentHasElement = false;
    }

    static void endElement(void* ctx, const xmlChar*, const xmlChar*, const xmlChar*)
    {
        Reader& r = of(ctx);
        r.flushText(false);
        if (r.current != r.root)
            r.close();
    }

    // Ends the innermost open element.
    void close()
    {
        if (currentHasElement)
            dropLeadingLayoutWhitespace(current);
        current = current->getParentNode();
        currentHasElement = true;
    }

    static void characters(void* ctx, const xmlChar* chars, int length)
    {
        of(ctx).text.append(reinterpret_cast<const char*>(chars), size_t(length));
    }

    static void comment(void* ctx, const xmlChar* value)
    {
        Reader& r = of(ctx);
        r.flushText(false);
        r.append(r.document->createComment(fromUtf8(value)));
    }

    static void processingInstruction(void* ctx, const xmlChar* target, const xmlChar* data)
    {
        Reader& r = of(ctx);
        r.flushText(false);
        r.append(r.document->createProcessingInstruction(
            fromUtf8(target),
            fromUtf8(data)));
    }

    // Documents with a DTD are not read: its entities could expand without bound or
    // name outside files.
    static void internalSubset(void* ctx, const xmlChar*, const xmlChar*, const xmlChar*)
    {
        of(ctx).refused = true;
        xmlStopParser(static_cast<xmlParserCtxtPtr>(ctx));
    }

    static void quiet(void*, xmlError*) {}
};

// The XML declaration as written, kept as a node so that a document saved again starts
// with it. Its pseudo-attributes are not interpreted: every file is read as UTF-8.
void keepDeclaration(Reader& reader, QByteArrayView utf8)
{
    if (!utf8.startsWith("<?xml") || utf8.size() < 6 || !std::strchr(" \t\r\n", utf8[5]))
        return;
    const qsizetype end = utf8.indexOf("?>");
    if (end < 0)
        return;
    reader.append(reader.document->createProcessingInstruction(
        QStringLiteral("xml"), QString::fromUtf8(utf8.sliced(5, end - 5)).trimmed()));
}

} // namespace

QString DomParsers::textFromUtf8(const char* bytes, qsizetype length)
{
    // QString::fromUtf8 drops a byte-order mark at the start (one may even begin a name).
    if (length >= 3 && std::memcmp(bytes, "\xEF\xBB\xBF", 3) == 0) {
        QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
        return decoder.decode(QByteArrayView(bytes, length));
    }
    return QString::fromUtf8(bytes, length);
}

int DomParsers::parseXml(Document* document, Node* parent, const QString& text, bool* complete)
{
    return parseXmlUtf8(document, parent, text.toUtf8(), complete);
}

int DomParsers::parseXmlUtf8(Document* document, Node* parent, QByteArrayView text, bool* complete)
{
    if (complete)
        *complete = false;
    const bool topLevel = parent == document;
    // A fragment may hold several top-level nodes; a neutral wrapper makes it one
    // document for the parser. The wrapper itself is never kept.
    QByteArray wrapped;
    if (!topLevel)
        wrapped = "<_fragment_>" + text.toByteArray() + "</_fragment_>";
    const QByteArrayView utf8 = topLevel ? text : QByteArrayView(wrapped);
    if (utf8.isEmpty())
        return 0;

    // The parser's global state must be set up once before threads share it: answers
    // are read on worker threads, and the first two reads may run at once.
    static const bool initialized = (xmlInitParser(), true);
    (void)initialized;

    Reader reader(document, parent);
    reader.skipWrapper = !topLevel;
    if (topLevel)
        keepDeclaration(reader, utf8);

    xmlSAXHandler handler;
    std::memset(&handler, 0, sizeof handler);
    handler.initialized = XML_SAX2_MAGIC;
    handler.startElementNs = &Reader::startElement;
    handler.endElementNs = &Reader::endElement;
    handler.characters = &Reader::characters;
    handler.ignorableWhitespace = &Reader::characters;
    handler.cdataBlock = &Reader::characters;
    handler.comment = &Reader::comment;
    handler.processingInstruction = &Reader::processingInstruction;
    handler.internalSubset = &Reader::internalSubset;
    handler.serror = &Reader::quiet;

    xmlParserCtxtPtr context = xmlCreateMemoryParserCtxt(utf8.constData(), int(utf8.size()));
    if (!context)
        return reader.added;
    std::memcpy(context->sax, &handler, sizeof handler);
    context->_private = &reader;
    context->userData = context; // callbacks get the context and find the reader in it
    // No network and no DTD loading. References are replaced in attribute values as in
    // text (only the predefined entities and character references can occur: a DTD
    // stops the parse). The declared encoding is ignored: the text is UTF-8 already.
    xmlCtxtUseOptions(context,
                      XML_PARSE_NONET | XML_PARSE_NOENT | XML_PARSE_IGNORE_ENC | XML_PARSE_NOERROR
                          | XML_PARSE_NOWARNING);
    // The bytes are UTF-8 whatever they begin with: no guessing from the first bytes
    // (four NULs would otherwise be taken for UCS-4).
    context->encoding = xmlStrdup(reinterpret_cast<const xmlChar*>("UTF-8"));
    xmlParseDocument(context);
    if (complete)
        *complete = context->wellFormed && !reader.refused;
    // Elements a damaged document left open end here, as their end tags would have.
    reader.flushText(false);
    while (reader.current != reader.root)
        reader.close();
    if (context->myDoc)
        xmlFreeDoc(context->myDoc);
    xmlFreeParserCtxt(context);
    return reader.added;
}

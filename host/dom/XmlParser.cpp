#include "DomParsers.h"

#include "Document.h"

#include <QHash>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <cstring>
#include <vector>

// XML is read with libxml2's SAX interface straight into the host's nodes: it reads the
// service's answers several times faster than a stream reader, which matters because
// every search waits for it. No tree of libxml2's own is built.

namespace {

// Element and attribute names repeat through a document: each distinct name is made
// once and shared by every node that carries it.
class NameTable {
public:
    QString get(const xmlChar* prefix, const xmlChar* local)
    {
        m_key.clear();
        if (prefix) {
            m_key += reinterpret_cast<const char*>(prefix);
            m_key += ':';
        }
        m_key += reinterpret_cast<const char*>(local);
        auto it = m_names.constFind(m_key);
        if (it != m_names.cend())
            return it.value();
        const QString made = QString::fromUtf8(m_key);
        m_names.insert(m_key, made);
        return made;
    }

private:
    QByteArray m_key;
    QHash<QByteArray, QString> m_names;
};

struct Reader {
    struct Open {
        Node* node;
        bool hasElement; // holds an element child: whitespace text in it is layout
    };

    Document* document;
    std::vector<Open> open;
    NameTable names;
    QByteArray text;          // character data not yet made into a node (UTF-8)
    bool skipWrapper = false; // a fragment's neutral wrapper element
    bool refused = false;     // stopped at a DTD
    int added = 0;

    void append(Node* node)
    {
        open.back().node->appendChild(node);
        if (open.size() == 1)
            ++added;
    }

    static bool blank(const QByteArray& bytes)
    {
        for (const char c : bytes)
            if (c != ' ' && c != '\t' && c != '\n' && c != '\r')
                return false;
        return true;
    }

    // Makes the pending character data a text node. Whitespace alone is layout when it
    // stands next to an element: before a start tag, or anywhere in an element that
    // already holds elements.
    void flushText(bool beforeStartTag)
    {
        if (text.isEmpty())
            return;
        if (!(blank(text) && (beforeStartTag || open.back().hasElement))) {
            Node* last = open.back().node->getLastChild();
            if (last && last->getNodeType() == Node::TEXT_NODE)
                last->setNodeValue(last->getNodeValue() + QString::fromUtf8(text));
            else
                append(document->createTextNode(QString::fromUtf8(text)));
        }
        text.clear();
    }

    // Whitespace kept before the first child element (next to a comment, say) is
    // layout too once the element turns out to hold elements.
    static void dropLeadingLayoutWhitespace(Node* parent)
    {
        for (Node* c = parent->getFirstChild(); c && c->getNodeType() != Node::ELEMENT_NODE;) {
            Node* next = c->getNextSibling();
            if (c->getNodeType() == Node::TEXT_NODE && c->getNodeValue().trimmed().isEmpty())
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
            r.open.back().hasElement = false;
            return;
        }
        Element* e = r.document->createElement(r.names.get(prefix, local));
        // Namespace declarations are attributes like any other: names are kept as
        // written and no namespace is resolved.
        for (int i = 0; i < namespaceCount; ++i) {
            const xmlChar* nsPrefix = namespaces[2 * i];
            const xmlChar* uri = namespaces[2 * i + 1];
            e->setAttribute(nsPrefix ? r.names.get(reinterpret_cast<const xmlChar*>("xmlns"), nsPrefix)
                                     : QStringLiteral("xmlns"),
                            QString::fromUtf8(reinterpret_cast<const char*>(uri)));
        }
        for (int i = 0; i < attributeCount; ++i) {
            const xmlChar* const* a = attributes + 5 * i;
            const auto* value = reinterpret_cast<const char*>(a[3]);
            e->setAttribute(r.names.get(a[1], a[0]), QString::fromUtf8(value, a[4] - a[3]));
        }
        r.append(e);
        r.open.back().hasElement = true;
        r.open.push_back({e, false});
    }

    static void endElement(void* ctx, const xmlChar*, const xmlChar*, const xmlChar*)
    {
        Reader& r = of(ctx);
        r.flushText(false);
        if (r.open.size() > 1) {
            if (r.open.back().hasElement)
                dropLeadingLayoutWhitespace(r.open.back().node);
            r.open.pop_back();
        }
    }

    static void characters(void* ctx, const xmlChar* chars, int length)
    {
        of(ctx).text.append(reinterpret_cast<const char*>(chars), length);
    }

    static void comment(void* ctx, const xmlChar* value)
    {
        Reader& r = of(ctx);
        r.flushText(false);
        r.append(r.document->createComment(QString::fromUtf8(reinterpret_cast<const char*>(value))));
    }

    static void processingInstruction(void* ctx, const xmlChar* target, const xmlChar* data)
    {
        Reader& r = of(ctx);
        r.flushText(false);
        r.append(r.document->createProcessingInstruction(
            QString::fromUtf8(reinterpret_cast<const char*>(target)),
            QString::fromUtf8(reinterpret_cast<const char*>(data))));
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
void keepDeclaration(Reader& reader, const QByteArray& utf8)
{
    if (!utf8.startsWith("<?xml") || utf8.size() < 6 || !std::strchr(" \t\r\n", utf8[5]))
        return;
    const qsizetype end = utf8.indexOf("?>");
    if (end < 0)
        return;
    reader.append(reader.document->createProcessingInstruction(
        QStringLiteral("xml"), QString::fromUtf8(utf8.mid(5, end - 5)).trimmed()));
}

} // namespace

int DomParsers::parseXml(Document* document, Node* parent, const QString& text, bool* complete)
{
    if (complete)
        *complete = false;
    const bool topLevel = parent == document;
    // A fragment may hold several top-level nodes; a neutral wrapper makes it one
    // document for the parser. The wrapper itself is never kept.
    const QByteArray utf8 = topLevel ? text.toUtf8() : "<_fragment_>" + text.toUtf8() + "</_fragment_>";
    if (utf8.isEmpty())
        return 0;

    Reader reader;
    reader.document = document;
    reader.open.push_back({parent, true});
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
    while (reader.open.size() > 1) {
        if (reader.open.back().hasElement)
            Reader::dropLeadingLayoutWhitespace(reader.open.back().node);
        reader.open.pop_back();
    }
    if (context->myDoc)
        xmlFreeDoc(context->myDoc);
    xmlFreeParserCtxt(context);
    return reader.added;
}

#include "DomParsers.h"

#include "Document.h"

#include <libxml/HTMLparser.h>
#include <libxml/tree.h>

namespace {

QString fromXml(const xmlChar* s)
{
    return s ? QString::fromUtf8(reinterpret_cast<const char*>(s)) : QString();
}

QString doctypeSource(const xmlDtd* dtd)
{
    QString s = QStringLiteral("<!DOCTYPE ") + fromXml(dtd->name);
    if (dtd->ExternalID) {
        s += QStringLiteral(" PUBLIC \"") + fromXml(dtd->ExternalID) + QLatin1Char('"');
        if (dtd->SystemID)
            s += QStringLiteral(" \"") + fromXml(dtd->SystemID) + QLatin1Char('"');
    } else if (dtd->SystemID) {
        s += QStringLiteral(" SYSTEM \"") + fromXml(dtd->SystemID) + QLatin1Char('"');
    }
    return s + QLatin1Char('>');
}

// Copies one libxml2 node and its subtree; null for kinds the model does not keep.
// libxml2 limits the depth of what it builds, so the recursion here is bounded.
Node* copyNode(Document* doc, const xmlNode* x)
{
    switch (x->type) {
    case XML_ELEMENT_NODE: {
        Element* e = doc->createElement(fromXml(x->name));
        for (const xmlAttr* a = x->properties; a; a = a->next) {
            xmlChar* value = xmlNodeListGetString(x->doc, a->children, 1);
            e->setAttribute(fromXml(a->name), fromXml(value));
            xmlFree(value);
        }
        for (const xmlNode* c = x->children; c; c = c->next)
            if (Node* child = copyNode(doc, c))
                e->appendChild(child);
        return e;
    }
    case XML_TEXT_NODE:
    case XML_CDATA_SECTION_NODE:
        return doc->createTextNode(fromXml(x->content));
    case XML_COMMENT_NODE:
        return doc->createComment(fromXml(x->content));
    case XML_PI_NODE:
        return doc->createProcessingInstruction(fromXml(x->name), fromXml(x->content));
    case XML_DTD_NODE:
        return new CharacterData(Node::DOCUMENT_TYPE_NODE, doc, doctypeSource(reinterpret_cast<const xmlDtd*>(x)),
                                 fromXml(x->name));
    default:
        return nullptr;
    }
}

int copyChildren(Document* doc, Node* parent, const xmlNode* first)
{
    int added = 0;
    for (const xmlNode* x = first; x; x = x->next) {
        if (Node* node = copyNode(doc, x)) {
            parent->appendChild(node);
            ++added;
        }
    }
    return added;
}

const xmlNode* findElement(const xmlNode* first, const char* name)
{
    for (const xmlNode* x = first; x; x = x->next) {
        if (x->type == XML_ELEMENT_NODE && xmlStrcasecmp(x->name, reinterpret_cast<const xmlChar*>(name)) == 0)
            return x;
        if (const xmlNode* inner = findElement(x->children, name))
            return inner;
    }
    return nullptr;
}

} // namespace

int DomParsers::parseHtml(Document* document, Node* parent, const QString& text)
{
    const bool wholePage = parent == document;
    // A fragment is read inside an open body so that it stays where it was written
    // (a script at its start is not moved to a head).
    const QByteArray utf8 = wholePage ? text.toUtf8()
                                      : QByteArray("<html><body>") + text.toUtf8() + QByteArray("</body></html>");
    if (utf8.isEmpty())
        return 0;
    const int options = HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET
        | HTML_PARSE_NODEFDTD;
    htmlDocPtr doc = htmlReadMemory(utf8.constData(), int(utf8.size()), nullptr, "UTF-8", options);
    if (!doc)
        return 0;
    int added = 0;
    if (wholePage)
        added = copyChildren(document, document, doc->children);
    else if (const xmlNode* body = findElement(doc->children, "body"))
        added = copyChildren(document, parent, body->children);
    xmlFreeDoc(doc);
    return added;
}

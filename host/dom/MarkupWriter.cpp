#include "MarkupWriter.h"

#include "Document.h"

namespace {

void appendEscaped(QString& out, const QString& text, bool attribute)
{
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&': out += QLatin1String("&amp;"); break;
        case '<': out += QLatin1String("&lt;"); break;
        case '>': out += QLatin1String("&gt;"); break;
        case '"':
            if (attribute) out += QLatin1String("&quot;"); else out += c;
            break;
        // Line breaks and tabs in attribute values would be normalised to spaces on the
        // next read; character references keep them.
        case '\n':
            if (attribute) out += QLatin1String("&#10;"); else out += c;
            break;
        case '\r':
            if (attribute) out += QLatin1String("&#13;"); else out += c;
            break;
        case '\t':
            if (attribute) out += QLatin1String("&#9;"); else out += c;
            break;
        default:
            out += c;
        }
    }
}

void openTag(QString& out, const Element* e, bool html)
{
    out += QLatin1Char('<');
    out += e->getTagName();
    for (const auto& a : e->attributes()) {
        out += QLatin1Char(' ');
        out += a.first;
        out += QLatin1String("=\"");
        appendEscaped(out, a.second, true);
        out += QLatin1Char('"');
    }
    if (!html && !e->hasChildNodes())
        out += QLatin1Char('/');
    out += QLatin1Char('>');
}

void closeTag(QString& out, const Element* e, bool html)
{
    if (html ? MarkupWriter::isVoidHtmlElement(e->getTagName()) : !e->hasChildNodes())
        return;
    out += QLatin1String("</");
    out += e->getTagName();
    out += QLatin1Char('>');
}

bool insideRawText(const Node* n)
{
    const Node* p = n->getParentNode();
    return p && p->getNodeType() == Node::ELEMENT_NODE
        && MarkupWriter::isRawTextHtmlElement(static_cast<const Element*>(p)->getTagName());
}

void writeLeaf(QString& out, const Node* n, bool html)
{
    switch (n->getNodeType()) {
    case Node::TEXT_NODE:
        if (html && insideRawText(n))
            out += n->getNodeValue();
        else
            appendEscaped(out, n->getNodeValue(), false);
        break;
    case Node::COMMENT_NODE:
        out += QLatin1String("<!--") + n->getNodeValue() + QLatin1String("-->");
        break;
    case Node::PROCESSING_INSTRUCTION_NODE:
        out += QLatin1String("<?") + n->getNodeName();
        if (!n->getNodeValue().isEmpty())
            out += QLatin1Char(' ') + n->getNodeValue();
        out += QLatin1String("?>");
        break;
    case Node::DOCUMENT_TYPE_NODE:
        out += n->getNodeValue();
        break;
    default:
        break;
    }
}

} // namespace

bool MarkupWriter::isVoidHtmlElement(const QString& name)
{
    static const char* const names[] = {"area", "base", "basefont", "br", "col", "embed", "frame", "hr",
                                        "img", "input", "isindex", "keygen", "link", "meta", "param",
                                        "source", "track", "wbr"};
    for (const char* v : names)
        if (name.compare(QLatin1String(v), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool MarkupWriter::isRawTextHtmlElement(const QString& name)
{
    return name.compare(QLatin1String("script"), Qt::CaseInsensitive) == 0
        || name.compare(QLatin1String("style"), Qt::CaseInsensitive) == 0;
}

QString MarkupWriter::escapeText(const QString& text)
{
    QString out;
    appendEscaped(out, text, false);
    return out;
}

QString MarkupWriter::escapeAttribute(const QString& value)
{
    QString out;
    appendEscaped(out, value, true);
    return out;
}

QString MarkupWriter::write(const Node* root, bool includeSelf)
{
    const bool html = root->getOwnerDocument() && root->getOwnerDocument()->isHtml();
    QString out;
    const Node* start = includeSelf ? root : root->getFirstChild();
    const Node* stop = includeSelf ? root : nullptr; // subtree boundary for the walk
    if (!start)
        return out;
    if (includeSelf && root->getNodeType() != Node::ELEMENT_NODE && root->getNodeType() != Node::DOCUMENT_NODE
        && root->getNodeType() != Node::DOCUMENT_FRAGMENT_NODE) {
        writeLeaf(out, root, html);
        return out;
    }

    // Iterative walk: enter a node (open tag or leaf), descend, then close tags on the
    // way back up. Deep trees must not exhaust the stack.
    const Node* n = start;
    for (;;) {
        if (n->getNodeType() == Node::ELEMENT_NODE)
            openTag(out, static_cast<const Element*>(n), html);
        else if (n->getNodeType() != Node::DOCUMENT_NODE && n->getNodeType() != Node::DOCUMENT_FRAGMENT_NODE)
            writeLeaf(out, n, html);
        if (n->getFirstChild()) {
            n = n->getFirstChild();
            continue;
        }
        for (;;) {
            if (n->getNodeType() == Node::ELEMENT_NODE)
                closeTag(out, static_cast<const Element*>(n), html);
            if (n == stop)
                return out;
            if (n->getNextSibling()) {
                n = n->getNextSibling();
                break;
            }
            n = n->getParentNode();
            if (!n || (!includeSelf && n == root))
                return out;
        }
    }
}

#include "MarkupWriter.h"

#include "Document.h"
#include "DomParsers.h"
#include "HtmlRules.h"
#include "PageSource.h"

namespace {

enum class Escape {
    HtmlText,
    HtmlAttribute,
    XmlText,      // a carriage return is kept by a character reference
    XmlLayout,    // whitespace the reader drops: line breaks stay as written
    XmlAttribute,
};

using DomParsers::isXmlChar;

// The markup being written, and which of it is copied from the page's text.
struct Out {
    QString text;
    MarkupWriter::CopyLog* copies = nullptr;

    template <typename T>
    Out& operator+=(T&& piece)
    {
        text += std::forward<T>(piece);
        return *this;
    }
    void copy(const SourceSpan& span)
    {
        if (copies && !span.isEmpty()) {
            MarkupWriter::CopiedSpan* last = copies->empty() ? nullptr : &copies->back();
            if (last && last->source == span.base() && last->at + last->size == text.size()
                && last->from + last->size == span.from())
                last->size += span.size();
            else
                copies->push_back({text.size(), span.size(), span.base(), span.from()});
        }
        text += span.view();
    }
};

void appendEscaped(QString& out, QStringView text, Escape mode)
{
    const bool attribute = mode == Escape::HtmlAttribute || mode == Escape::XmlAttribute;
    const bool xml = mode == Escape::XmlText || mode == Escape::XmlLayout || mode == Escape::XmlAttribute;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        switch (c.unicode()) {
        case '&': out += QLatin1String("&amp;"); break;
        case '<': out += QLatin1String("&lt;"); break;
        case '>': out += QLatin1String("&gt;"); break;
        case '"':
            if (attribute) out += QLatin1String("&quot;"); else out += c;
            break;
        // Line breaks and tabs in attribute values would be normalised to spaces on the
        // next read, and a carriage return anywhere to a line feed; character references
        // keep them.
        case '\n':
            if (attribute) out += QLatin1String("&#10;"); else out += c;
            break;
        case '\r':
            if (attribute || mode == Escape::XmlText) out += QLatin1String("&#13;"); else out += c;
            break;
        case '\t':
            if (attribute) out += QLatin1String("&#9;"); else out += c;
            break;
        default:
            if (!xml) {
                out += c;
            } else if (c.isHighSurrogate() && i + 1 < n && text.at(i + 1).isLowSurrogate()) {
                out += c;
                out += text.at(++i);
            } else if (c.isSurrogate() || !isXmlChar(c.unicode())) {
                out += QChar(QChar::ReplacementCharacter);
            } else {
                out += c;
            }
        }
    }
}

// Whitespace alone next to elements is layout: the XML reader drops it, so its line
// breaks are written as they stand (the module's files keep CR LF there). So is
// whitespace alone in the root element, which holds entries and never a value: an empty
// store still ends in CR LF.
bool isXmlLayout(const Node* textNode)
{
    const QString& value = textNode->getNodeValue();
    for (const QChar c : value)
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\n') && c != QLatin1Char('\r'))
            return false;
    const Node* parent = textNode->getParentNode();
    if (!parent || parent->getNodeType() != Node::ELEMENT_NODE)
        return true;
    const Node* grandparent = parent->getParentNode();
    if (!grandparent || grandparent->getNodeType() == Node::DOCUMENT_NODE)
        return true;
    for (const Node* c = parent->getFirstChild(); c; c = c->getNextSibling())
        if (c->getNodeType() == Node::ELEMENT_NODE)
            return true;
    return false;
}


const ParsedElement* parsed(const Element* e, bool html)
{
    return html ? dynamic_cast<const ParsedElement*>(e) : nullptr;
}

void appendAttribute(Out& out, const Element::Attribute& a, bool html)
{
    out += QLatin1Char(' ');
    out += a.first;
    out += QLatin1String("=\"");
    appendEscaped(out.text, a.second, html ? Escape::HtmlAttribute : Escape::XmlAttribute);
    out += QLatin1Char('"');
}

// A page's element is written as it was read while its attributes are; after an edit
// the attributes it still has keep their spelling ("nowrap", "width=10").
void openTag(Out& out, const Element* e, bool html)
{
    if (const ParsedElement* p = parsed(e, html)) {
        if (p->implied() && e->attributes().isEmpty())
            return;
        if (p->startTagCurrent()) {
            out.copy(p->startTag);
            return;
        }
        out += QLatin1Char('<');
        out += p->sourceName();
        QList<SourceSpan> spellings;
        const QList<Element::Attribute> asRead = p->readAttributes(&spellings);
        for (const auto& a : e->attributes()) {
            const qsizetype read = asRead.indexOf(a);
            if (read >= 0 && read < spellings.size()) {
                out += QLatin1Char(' ');
                out.copy(spellings[read]);
            } else {
                appendAttribute(out, a, true);
            }
        }
        out += p->selfClosing() && !PageSource::holdsMarkup(e) ? QLatin1String(" />") : QLatin1String(">");
        return;
    }
    out += QLatin1Char('<');
    out += e->getTagName();
    for (const auto& a : e->attributes())
        appendAttribute(out, a, html);
    if (!html && !e->hasChildNodes())
        out += QLatin1Char('/');
    out += QLatin1Char('>');
}

void closeTag(Out& out, const Element* e, bool html)
{
    if (html ? MarkupWriter::isVoidHtmlElement(e->getTagName()) : !e->hasChildNodes())
        return;
    if (const ParsedElement* p = parsed(e, html)) {
        if (const SourceSpan tag = p->endTag(); !tag.isEmpty()) {
            out.copy(tag);
            return;
        }
        if (p->implied() || ((p->selfClosing() || p->childless()) && !PageSource::holdsMarkup(e))
            || PageSource::endTagMayBeOmitted(p))
            return;
        out += QLatin1String("</") + p->sourceName() + QLatin1Char('>');
        return;
    }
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

void writeLeaf(Out& out, const Node* n, bool html)
{
    // Read from a page and unchanged: as written, references and all. Text is written
    // as read only where it was read (script text outside a script would need escaping).
    if (const auto* p = html ? dynamic_cast<const ParsedData*>(n) : nullptr; p && p->sourceCurrent()) {
        const bool raw = n->getNodeType() == Node::TEXT_NODE && insideRawText(n);
        if (n->getNodeType() != Node::TEXT_NODE || p->readValueIsEmpty() || p->decoded() != raw) {
            out.copy(p->source);
            return;
        }
    }
    switch (n->getNodeType()) {
    case Node::TEXT_NODE:
        if (html) {
            QString made;
            const QStringView value = n->valueView(made);
            if (insideRawText(n))
                out += value;
            else
                appendEscaped(out.text, value, Escape::HtmlText);
        } else if (n->getNodeValue().contains(QLatin1Char('\r')) && isXmlLayout(n))
            appendEscaped(out.text, n->getNodeValue(), Escape::XmlLayout);
        else
            appendEscaped(out.text, n->getNodeValue(), Escape::XmlText);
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
    return HtmlRules::isVoid(name.toLower());
}

bool MarkupWriter::isRawTextHtmlElement(const QString& name)
{
    const HtmlRules::Content content = HtmlRules::contentOf(name.toLower());
    return content == HtmlRules::Content::RawText || content == HtmlRules::Content::PlainText;
}

QString MarkupWriter::escapeText(const QString& text)
{
    QString out;
    appendEscaped(out, text, Escape::HtmlText);
    return out;
}

QString MarkupWriter::escapeAttribute(const QString& value)
{
    QString out;
    appendEscaped(out, value, Escape::HtmlAttribute);
    return out;
}

bool MarkupWriter::isXmlText(const QString& text)
{
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < n && text.at(i + 1).isLowSurrogate())
            ++i;
        else if (c.isSurrogate() || !isXmlChar(c.unicode()))
            return false;
    }
    return true;
}

QString MarkupWriter::write(const Node* root, bool includeSelf, CopyLog* copies)
{
    const bool html = root->getOwnerDocument() && root->getOwnerDocument()->isHtml();
    Out out;
    out.copies = copies;
    const Node* start = includeSelf ? root : root->getFirstChild();
    const Node* stop = includeSelf ? root : nullptr; // subtree boundary for the walk
    if (!start)
        return out.text;
    if (includeSelf && root->getNodeType() != Node::ELEMENT_NODE && root->getNodeType() != Node::DOCUMENT_NODE
        && root->getNodeType() != Node::DOCUMENT_FRAGMENT_NODE) {
        writeLeaf(out, root, html);
        return out.text;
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
                return out.text;
            if (n->getNextSibling()) {
                n = n->getNextSibling();
                break;
            }
            n = n->getParentNode();
            if (!n || (!includeSelf && n == root))
                return out.text;
        }
    }
}

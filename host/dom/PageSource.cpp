#include "PageSource.h"

#include "Document.h"
#include "DomParsers.h"
#include "HtmlRules.h"

#include <algorithm>

namespace {

bool silent(const Node* n);

// Empty texts (stray markup kept as written) stand for no token that could close an
// element, and neither does an implied element with nothing in it (the body a page
// without one gets after its head content), so the look-around below passes over them.
bool significant(const Node* n)
{
    if (n->getNodeType() == Node::TEXT_NODE)
        return !n->valueIsEmpty();
    if (!silent(n))
        return true;
    for (const Node* c = n->getFirstChild(); c; c = c->getNextSibling())
        if (significant(c))
            return true;
    return false;
}

const Node* nextSignificant(const Node* n)
{
    for (n = n->getNextSibling(); n && !significant(n); n = n->getNextSibling()) {}
    return n;
}

const Node* lastSignificantChild(const Node* n)
{
    const Node* c = n->getLastChild();
    for (; c && !significant(c); c = c->getPreviousSibling()) {}
    return c;
}

const Node* firstSignificantChild(const Node* n)
{
    const Node* c = n->getFirstChild();
    for (; c && !significant(c); c = c->getNextSibling()) {}
    return c;
}

// An element read without its end tag, still open where the next token comes.
const ParsedElement* unclosed(const Node* n)
{
    if (!n || n->getNodeType() != Node::ELEMENT_NODE)
        return nullptr;
    const auto* p = dynamic_cast<const ParsedElement*>(n);
    if (!p || !p->endTag().isEmpty() || p->selfClosing() || p->childless() || HtmlRules::isVoid(p->getTagName()))
        return nullptr;
    return p;
}

// An implied element that writes no tag of its own.
bool silent(const Node* n)
{
    const auto* p = n->getNodeType() == Node::ELEMENT_NODE ? dynamic_cast<const ParsedElement*>(n) : nullptr;
    return p && p->implied() && p->attributes().isEmpty();
}

} // namespace

static_assert(sizeof(void*) != 8 || sizeof(SourceSpan) == 16, "a page has a million or more spans");
static_assert(sizeof(void*) != 8 || sizeof(ParsedElement) == 104, "a page's elements: see the note on Node's fields");
static_assert(sizeof(void*) != 8 || sizeof(ParsedData) == 88, "a page's texts: see the note on Node's fields");

ParsedData::ParsedData(Document* owner, const SourceSpan& source, Reading reading)
    : Node(TEXT_NODE, owner, ValueKeeper::Parsed), source(source)
{
    m_bits = reading == Decoded ? kDecoded : reading == Stray ? kStray : 0;
}

ParsedData::ParsedData(NodeType type, Document* owner, const SourceSpan& source)
    : Node(type, owner, ValueKeeper::Parsed), source(source)
{
    m_bits = kMarkup;
}

QString ParsedData::readValue() const
{
    if (m_bits & kMarkup)
        return static_cast<const ParsedMarkup*>(this)->m_readValue;
    if (m_bits & kStray)
        return {};
    return decoded() ? HtmlRules::decodeReferences(source.view(), false) : source.view().toString();
}

bool ParsedData::readValueIsEmpty() const
{
    if (m_bits & kMarkup)
        return static_cast<const ParsedMarkup*>(this)->m_readValue.isEmpty();
    // A reference resolves to one character at least: a text's value is empty only
    // when its source is.
    return (m_bits & kStray) || source.isEmpty();
}

bool ParsedData::readsAs(QStringView value) const
{
    if (m_bits & (kMarkup | kStray | kDecoded))
        return value == readValue();
    return value == source.view();
}

QStringView ParsedData::valueView(QString& made) const
{
    if (m_value)
        return *m_value;
    if (!(m_bits & (kMarkup | kStray | kDecoded)))
        return source.view();
    made = readValue();
    return made;
}

void ParsedData::setValue(const QString& value)
{
    if (m_value)
        *m_value = value;
    else
        m_value = std::make_unique<QString>(value);
    m_bits = readsAs(value) ? m_bits & ~kChanged : m_bits | kChanged;
}

void ParsedElement::setEndTag(const SourceSpan& tag)
{
    Q_ASSERT(tag.isEmpty() || tag.base() == startTag.base());
    m_endFrom = std::int32_t(tag.from());
    m_endSize = std::int32_t(tag.size());
}

bool ParsedElement::startTagCurrent() const
{
    return !startTag.isEmpty() && (!attributesEdited() || attributes() == readAttributes())
        && !(selfClosing() && PageSource::holdsMarkup(this));
}

QList<Element::Attribute> ParsedElement::readAttributes(QList<SourceSpan>* spellings) const
{
    QList<Attribute> read;
    if (startTag.isEmpty())
        return read;
    for (const DomParsers::TagAttribute& a : DomParsers::startTagAttributes(startTag.view())) {
        bool again = false;
        for (const Attribute& r : read)
            again = again || r.first == a.name;
        if (again)
            continue; // the first of two equal names counts
        read.append({a.name, a.value});
        if (spellings)
            spellings->append(startTag.mid(a.from, a.size));
    }
    return read;
}

QString ParsedElement::sourceName() const
{
    const QStringView tag = startTag.view();
    qsizetype end = 1;
    while (end < tag.size() && tag[end] != u' ' && tag[end] != u'\t' && tag[end] != u'\n' && tag[end] != u'\r'
           && tag[end] != u'\f' && tag[end] != u'/' && tag[end] != u'>')
        ++end;
    return end > 1 ? tag.mid(1, end - 1).toString() : getTagName();
}

bool PageSource::holdsMarkup(const Node* element)
{
    return firstSignificantChild(element) != nullptr;
}

bool PageSource::endTagMayBeOmitted(const ParsedElement* element)
{
    // The element closes together with the ancestors it ends that lack their end tag
    // too; `top` is the outermost of them and `next` what follows it.
    const Node* top = element;
    const Node* next = nullptr;
    for (;;) {
        next = nextSignificant(top);
        const ParsedElement* parent = next ? nullptr : unclosed(top->getParentNode());
        if (!parent)
            break;
        top = parent;
    }

    HtmlRules::OpenElements open;
    for (const Node* a = top->getParentNode(); a && a->getNodeType() == Node::ELEMENT_NODE; a = a->getParentNode())
        if (!silent(a))
            open.push_back(static_cast<const Element*>(a)->getTagName());
    std::reverse(open.begin(), open.end());
    int chain = 0;
    for (const ParsedElement* p = unclosed(top); p; p = unclosed(lastSignificantChild(p))) {
        if (!p->implied()) {
            open.push_back(p->getTagName());
            ++chain;
        }
    }

    while (next && silent(next)) {
        const Node* child = firstSignificantChild(next);
        next = child ? child : nextSignificant(next);
    }
    if (next) {
        const int closed = next->getNodeType() == Node::ELEMENT_NODE
            ? HtmlRules::closedByStartTag(static_cast<const Element*>(next)->getTagName(), open)
            : 0;
        return closed == chain;
    }
    const Node* parent = top->getParentNode();
    if (!parent || parent->getNodeType() != Node::ELEMENT_NODE || silent(parent))
        return true; // the end of the markup closes everything
    return HtmlRules::closedByEndTag(static_cast<const Element*>(parent)->getTagName(), open) == chain + 1;
}

Node* PageSource::splitText(Node* text, int offset)
{
    if (!text || text->getNodeType() != Node::TEXT_NODE || !text->getParentNode())
        return nullptr;
    const QString value = text->getNodeValue();
    if (offset <= 0 || offset >= value.size())
        return nullptr;
    Document* doc = text->getOwnerDocument();
    Node* second = nullptr;
    auto* parsed = dynamic_cast<ParsedData*>(text);
    if (parsed && parsed->sourceCurrent()) {
        const bool decoded = parsed->decoded();
        const qsizetype at = decoded ? HtmlRules::markupOffset(parsed->source.view(), offset, false) : offset;
        if (at >= 0) {
            auto* rest = new ParsedData(doc, parsed->source.mid(at), decoded ? ParsedData::Decoded : ParsedData::AsWritten);
            parsed->source = parsed->source.left(at);
            parsed->setNodeValue(value.left(offset));
            // Both halves read as the whole did (a reference is never cut); were one
            // not to, it would be written from its value.
            if (rest->readValue() != QStringView(value).mid(offset))
                rest->setNodeValue(value.mid(offset));
            second = rest;
        }
    }
    if (!second) {
        text->setNodeValue(value.left(offset));
        second = doc->createTextNode(value.mid(offset));
    }
    text->getParentNode()->insertBefore(second, text->getNextSibling());
    return second;
}

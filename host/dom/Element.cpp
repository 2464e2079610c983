/*
 * Keeps an element's attributes and makes their list only when first needed. Until asked, a parsed
 * element's attributes stay in its start tag; attributes() reads them once, keeping the first of
 * any names that match. setAttribute and removeAttribute change that list, mark it edited and tell
 * the owning document.
 */
#include "Element.h"

#include "Document.h"
#include "PageSource.h"

// On 64-bit builds, compilation stops if Element grows beyond 80 bytes.
static_assert(sizeof(void*) != 8 || sizeof(Element) == 80, "a page's elements: see the note on Node's fields");

Element::Element(Document* owner, const QString& tagName)
    : Node(ELEMENT_NODE, owner), m_tagName(owner->keepName(tagName))
{
}

const QList<Element::Attribute>& Element::noAttributes()
{
    static const QList<Attribute> none;
    return none;
}

void Element::takeReadAttributes() const
{
    // Cleared before reading, so the start tag is read at most once, even when it yields no
    // attribute.
    m_bits &= ~kAttributesUnread;
    // Only a ParsedElement has the unread bit set, which makes this cast valid.
    QList<Attribute> read = static_cast<const ParsedElement*>(this)->readAttributes();
    // The first of two names that match counts, as it does for the parser.
    QList<Attribute> kept;
    for (Attribute& a : read) {
        bool again = false;
        for (const Attribute& k : kept)
            again = again || namesMatch(k.first, a.first);
        if (!again)
            kept.append(std::move(a));
    }
    // With nothing kept, m_attributes stays null and attributes() returns the shared empty list.
    if (!kept.isEmpty())
        m_attributes = std::make_unique<QList<Attribute>>(std::move(kept));
}

qsizetype Element::indexOf(const QString& name) const
{
    const QList<Attribute>& list = attributes();
    for (qsizetype i = 0; i < list.size(); ++i)
        if (namesMatch(list[i].first, name))
            return i;
    return -1;
}

QString Element::getAttribute(const QString& name) const
{
    const qsizetype i = indexOf(name);
    return i < 0 ? QString() : attributes()[i].second;
}

bool Element::hasAttribute(const QString& name) const
{
    return indexOf(name) >= 0;
}

void Element::setAttribute(const QString& name, const QString& value)
{
    const qsizetype i = indexOf(name);
    // indexOf found the name, so m_attributes already exists.
    if (i >= 0)
        (*m_attributes)[i].second = value;
    else if (m_attributes)
        m_attributes->append({name, value});
    else
        m_attributes = std::make_unique<QList<Attribute>>(QList<Attribute>{{name, value}});
    m_bits |= kAttributesEdited;
    if (Document* owner = getOwnerDocument())
        owner->noteChange(this);
}

void Element::removeAttribute(const QString& name)
{
    const qsizetype i = indexOf(name);
    if (i >= 0)
        m_attributes->removeAt(i);
    // Set even when no attribute of that name was found.
    m_bits |= kAttributesEdited;
    if (Document* owner = getOwnerDocument())
        owner->noteChange(this);
}

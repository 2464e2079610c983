#include "Element.h"

#include "Document.h"

qsizetype Element::indexOf(const QString& name) const
{
    for (qsizetype i = 0; i < m_attributes.size(); ++i)
        if (namesMatch(m_attributes[i].first, name))
            return i;
    return -1;
}

QString Element::getAttribute(const QString& name) const
{
    const qsizetype i = indexOf(name);
    return i < 0 ? QString() : m_attributes[i].second;
}

bool Element::hasAttribute(const QString& name) const
{
    return indexOf(name) >= 0;
}

void Element::setAttribute(const QString& name, const QString& value)
{
    const qsizetype i = indexOf(name);
    if (i < 0)
        m_attributes.append({name, value});
    else
        m_attributes[i].second = value;
    m_attributesEdited = true;
    if (Document* owner = getOwnerDocument())
        owner->noteChange(this);
}

void Element::removeAttribute(const QString& name)
{
    const qsizetype i = indexOf(name);
    if (i >= 0)
        m_attributes.removeAt(i);
    m_attributesEdited = true;
    if (Document* owner = getOwnerDocument())
        owner->noteChange(this);
}

/*
 * Reference counting and field lookup for a product record. release destroys the record when the
 * last holder lets go, and reads decode only the UTF-8 piece that a field points to.
 */
#include "ProductItem.h"

#include "DomParsers.h"

void ProductItem::release(ProductItem* item)
{
    // fetch_sub returns the count before the drop, so 1 means this call removed the last
    // reference.
    if (item && item->m_nRef.fetch_sub(1) == 1)
        delete item;
}

QString ProductItem::field(const QString& name) const
{
    // From the last field back: the later of a repeated name wins.
    for (auto it = m_fields.rbegin(); it != m_fields.rend(); ++it) {
        if (it->name == name)
            return DomParsers::textFromUtf8(m_utf8.constData() + it->start, it->length);
    }
    return QString();
}

int ProductItem::fieldCount() const
{
    int count = 0;
    for (size_t i = 0; i < m_fields.size(); ++i) {
        bool repeated = false;
        // A name counts only at its last occurrence: fields a, b, a give 2.
        for (size_t j = i + 1; j < m_fields.size() && !repeated; ++j)
            repeated = m_fields[j].name == m_fields[i].name;
        count += repeated ? 0 : 1;
    }
    return count;
}

void ProductItem::setFields(QByteArray utf8, std::vector<Field> fields)
{
    m_utf8 = std::move(utf8);
    m_fields = std::move(fields);
}

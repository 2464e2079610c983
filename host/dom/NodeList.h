/*
 * Holds Element pointers collected in order, without owning them, and gives null for an index
 * outside the list.
 */
#pragma once
#include <QList>

class Element;

// A snapshot of elements in document order.
class NodeList {
public:
    NodeList() = default;
    explicit NodeList(QList<Element*> items) : m_items(std::move(items)) {}
    int length() const { return int(m_items.size()); }
    Element* item(int index) const { return index >= 0 && index < m_items.size() ? m_items[index] : nullptr; }
    void append(Element* element) { m_items.append(element); }
    const QList<Element*>& items() const { return m_items; }

private:
    QList<Element*> m_items;
};

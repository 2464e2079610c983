#pragma once
// One product of a search answer: every child element of the answer's Item, by name.
// Shared by reference count: each holder releases its reference and the record goes
// when the last one does.
#include <QHash>
#include <QString>
#include <atomic>

class ProductItem {
public:
    ProductItem() = default;
    ProductItem(const ProductItem&) = delete;
    ProductItem& operator=(const ProductItem&) = delete;

    void addRef() { m_nRef.fetch_add(1); }
    // Drops one reference; the record is destroyed with the last. Null is ignored.
    static void release(ProductItem* item);
    int refCount() const { return m_nRef.load(); }

    // The text of a field; empty when the answer did not have it.
    QString field(const QString& name) const { return m_fields.value(name); }
    void setField(const QString& name, const QString& text) { m_fields.insert(name, text); }
    // Room for count fields, so that filling them never grows the table.
    void reserveFields(int count) { m_fields.reserve(count); }
    const QHash<QString, QString>& fields() const { return m_fields; }

private:
    ~ProductItem() = default;

    std::atomic<int> m_nRef{1};
    QHash<QString, QString> m_fields;
};
